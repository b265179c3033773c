// The "Sprites" page: sprite types, default sprite properties and sprite-type files.
#include <functional>

#include "GridEdit.h"
#include "PropertiesTest.h"
#include "SendEvents.h"
#include "persistence/YarbMapFile.h"
#include "sprites/SpriteTypeDialog.h"

namespace {

// Index of the Sprites page as passed to showPage; reshowPage leaves it for page 0 and comes back
// to it.
constexpr size_t spritesPage = 7;
using Values = std::map<std::wstring, std::wstring>;

// Fixture that opens the Sprites page before each test and reads the page's type list back in
// three forms (names, stored type pointers, selected rows), so tests can compare the widget with
// the document.
class SpritesTabTest : public PropertiesTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because it creates the frames that showPage switches.
        PropertiesTest::SetUp();
        showPage(spritesPage);
    }
    wxListCtrl* list() { return spritesTab().spriteTypeList; }
    wxGrid* grid() { return spritesTab().spritePropGrid; }

    // Adds the type straight to the document, not through the page's dialog, so the list shows it
    // only after reshowPage.
    SpriteType* addType(const std::wstring& name)
    {
        SpriteType* type = doc().spriteTypeList.addType();
        type->name = name;
        return type;
    }
    // Leaving the page and showing it again makes the page rebuild its list and grid from the
    // document and settings; tests call this after changing either directly.
    void reshowPage()
    {
        showPage(0);
        showPage(spritesPage);
    }
    std::vector<std::wstring> listNames()
    {
        std::vector<std::wstring> names;
        // Names come from column 0, the only column (the first test checks the count).
        for (long i = 0; i < list()->GetItemCount(); ++i) names.push_back(list()->GetItemText(i).ToStdWstring());
        return names;
    }
    // Each item's data holds the address of its SpriteType, so this checks identity, not just
    // matching names.
    std::vector<const SpriteType*> listTypes()
    {
        std::vector<const SpriteType*> types;
        for (long i = 0; i < list()->GetItemCount(); ++i)
            types.push_back(reinterpret_cast<const SpriteType*>(list()->GetItemData(i)));
        return types;
    }
    std::vector<long> listSelection()
    {
        std::vector<long> rows;
        // Every row is checked, so a test can see both several selected rows and none.
        for (long i = 0; i < list()->GetItemCount(); ++i)
            if (list()->GetItemState(i, wxLIST_STATE_SELECTED)) rows.push_back(i);
        return rows;
    }
    // The next sprite type dialog: `fill` acts on its controls, then OK is clicked (or Cancel).
    void answerDialog(std::function<void(SpriteTypeDialog&)> fill, bool ok = true)
    {
        // The prompter runs queued answers in order, one for each modal dialog it is asked to
        // show, and uses the returned id as the dialog's result.
        prompter().dialogAnswers.push_back([fill, ok](wxDialog& dialog) {
            // dynamic_cast on a reference throws std::bad_cast if the next dialog is of another
            // type, so the test fails instead of acting on the wrong controls.
            auto& dlg = dynamic_cast<SpriteTypeDialog&>(dialog);
            fill(dlg);
            if (!ok) return int(wxID_CANCEL);
            // The dialog is shown so that, after the OK click, IsShown tells whether the OK
            // handler accepted and ended it. If validation refused, it stays shown and the answer
            // reports Cancel.
            dlg.Show();
            send::click(dlg.okButton);
            const bool ended = !dlg.IsShown();
            // Hidden again so no dialog stays visible after the answer.
            dlg.Hide();
            return ended ? int(wxID_OK) : int(wxID_CANCEL);
        });
    }
    // The sprites of every layer as (type name, x) pairs, in order.
    std::vector<std::pair<std::wstring, int>> sprites()
    {
        std::vector<std::pair<std::wstring, int>> all;
        for (const auto& layer : doc().layerList.layers)
            for (const Sprite& s : layer->spriteList.sprites) all.emplace_back(s.type->name, s.pxX);
        return all;
    }
};

}  // namespace

// Reshowing lists the types in document order and highlights the document's selected type (Coin,
// row 1) without raising a selection event; a row chosen afterwards becomes the selected type.
TEST_F(SpritesTabTest, PageListsTheTypesAndShowsTheSelectedOneWithoutASelectionEvent)
{
    EXPECT_EQ(list()->GetColumnCount(), 1);
    SpriteType* enemy = addType(L"Enemy");
    SpriteType* coin = addType(L"Coin");
    document().setSelectedSpriteType(coin);
    int selectionEvents = 0;
    // The handler only counts; Skip lets the page's own selection handler run as well.
    list()->Bind(wxEVT_LIST_ITEM_SELECTED, [&](wxListEvent& e) {
        ++selectionEvents;
        e.Skip();
    });
    reshowPage();
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Enemy", L"Coin"}));
    EXPECT_EQ(listTypes(), (std::vector<const SpriteType*>{enemy, coin}));
    EXPECT_EQ(listSelection(), std::vector<long>{1});
    EXPECT_EQ(selectionEvents, 0);

    // A row chosen by the user is the type the sprite tool places.
    list()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Setting the state from code does raise the event once here, and the page's handler copies
    // the row's type into the document.
    EXPECT_EQ(selectionEvents, 1);
    EXPECT_EQ(document().selectedSpriteType(), enemy);
    // Deselection keeps it.
    list()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(document().selectedSpriteType(), enemy);
}

// Only a confirmed dialog adds a type; it is appended after Coin, which stays selected.
TEST_F(SpritesTabTest, AddAppendsTheConfirmedTypeWithItsImage)
{
    const std::wstring strip = tileset(L"enemy.png", 16, 4);
    SpriteType* coin = addType(L"Coin");
    document().setSelectedSpriteType(coin);
    reshowPage();

    // The dialog is filled and then cancelled: the count stays at the single Coin.
    answerDialog([](SpriteTypeDialog& dlg) { send::type(dlg.spriteClass, "Ghost"); }, false);
    click(spritesTab().spriteTypeAddButton);
    EXPECT_EQ(doc().spriteTypeList.types.size(), 1u);

    // OK without a name keeps the dialog open: it is then cancelled.
    answerDialog([](SpriteTypeDialog&) {});
    click(spritesTab().spriteTypeAddButton);
    // The empty name is refused with a warning; the dialog stays shown, so answerDialog returns
    // Cancel and nothing is added.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Name can't be empty"});
    EXPECT_EQ(doc().spriteTypeList.types.size(), 1u);

    answerDialog([&](SpriteTypeDialog& dlg) {
        // A fresh dialog starts empty: text typed into the earlier dialogs does not carry over.
        EXPECT_TRUE(dlg.spriteClass->IsEmpty());
        EXPECT_EQ(dlg.GetParent(), &frame());
        send::type(dlg.spriteClass, "Enemy");
        // The focus loss comes before OK, and the create code checked below follows the class name
        // typed here.
        send::killFocus(dlg.spriteClass);
        dlg.tileIndex->SetValue(2);
        send::type(dlg.previewTileset->GetTextCtrl(), strip);
    });
    click(spritesTab().spriteTypeAddButton);
    // Three Add clicks asked three dialogs, all with the same title.
    EXPECT_EQ(prompter().dialogTitles, std::vector<wxString>(3, "Edit Sprite/Entity"));
    ASSERT_EQ(doc().spriteTypeList.types.size(), 2u);
    const SpriteType& enemy = doc().spriteTypeList.types.back();
    EXPECT_EQ(enemy.name, L"Enemy");
    EXPECT_EQ(enemy.createCode, L"%OBJ% = new Enemy(%X%, %Y%);");
    EXPECT_EQ(enemy.imgPath.path, strip);
    EXPECT_EQ(enemy.tileIndex, 2);
    // The image is one 16 x 16 tile cut from the strip at index 2, not the whole strip.
    EXPECT_EQ(sizeOf(enemy.image), wxSize(16, 16));
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Coin", L"Enemy"}));
    EXPECT_EQ(document().selectedSpriteType(), coin);
    EXPECT_EQ(listSelection(), std::vector<long>{0});
}

// Modify edits the selected SpriteType object itself, so sprites already placed keep pointing at
// it.
TEST_F(SpritesTabTest, ModifyChangesTheSelectedTypeInPlace)
{
    click(spritesTab().spriteTypeModifyButton);
    // With no type selected, Modify only warns.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"No sprite type selected!"});

    log.clear();
    SpriteType* coin = addType(L"Coin");
    coin->createCode = L"%OBJ% = new Coin(%X%, %Y%);";
    Layer* layer = addLayer(L"main");
    layer->addSprite(coin, 5, 5);
    document().setSelectedSpriteType(coin);
    reshowPage();

    // Cancelled: the typed name is dropped and the type keeps L"Coin".
    answerDialog([](SpriteTypeDialog& dlg) { send::type(dlg.spriteClass, "Changed"); }, false);
    click(spritesTab().spriteTypeModifyButton);
    EXPECT_EQ(coin->name, L"Coin");

    answerDialog([](SpriteTypeDialog& dlg) {
        // The dialog opens with the type's current name and create code.
        EXPECT_EQ(dlg.spriteClass->GetValue(), "Coin");
        EXPECT_EQ(dlg.createCode->GetValue(), "%OBJ% = new Coin(%X%, %Y%);");
        send::type(dlg.spriteClass, "Gold");
    });
    click(spritesTab().spriteTypeModifyButton);
    EXPECT_EQ(doc().spriteTypeList.types.size(), 1u);
    EXPECT_EQ(coin->name, L"Gold");
    EXPECT_EQ(coin->createCode, L"%OBJ% = new Coin(%X%, %Y%);");
    // The sprite placed earlier still points at the same, now renamed, object.
    EXPECT_EQ(layer->spriteList.sprites.front().type, coin);
    EXPECT_EQ(document().selectedSpriteType(), coin);
    EXPECT_EQ(listNames(), std::vector<std::wstring>{L"Gold"});
    EXPECT_EQ(listSelection(), std::vector<long>{0});
    // The successful edit logs nothing.
    EXPECT_TRUE(log.records.empty());
}

// Remove asks first, with No as the default, and only on Yes erases the type and every sprite of
// it across layers.
TEST_F(SpritesTabTest, RemoveDeletesTheTypeAndItsSpritesAfterConfirmation)
{
    // Without a selection there is a warning and no question.
    click(spritesTab().spriteTypeRemoveButton);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"No sprite type selected!"});
    EXPECT_TRUE(prompter().yesNoQuestions.empty());

    SpriteType* enemy = addType(L"Enemy");
    SpriteType* coin = addType(L"Coin");
    Layer* a = addLayer(L"a");
    Layer* b = addLayer(L"b");
    // Odd i go to layer a and even i to b: five Enemy sprites on each, at x 0 to 9.
    for (int i = 0; i < 10; ++i) (i % 2 ? a : b)->addSprite(enemy, i, 0);
    a->addSprite(coin, 100, 0);
    b->addSprite(coin, 200, 0);
    document().setSelectedSpriteType(enemy);
    reshowPage();

    prompter().answerNo();
    click(spritesTab().spriteTypeRemoveButton);
    const auto& asked = prompter().yesNoQuestions.back();
    EXPECT_EQ(asked.message, "This action will erase all Sprites of the selected type Enemy, are you sure you want "
                             "to continue?");
    EXPECT_FALSE(asked.defaultYes);
    EXPECT_EQ(asked.parent, &frame());
    // 12 = 10 Enemy sprites + 2 Coin sprites; answering No removed none.
    EXPECT_EQ(sprites().size(), 12u);
    EXPECT_EQ(doc().spriteTypeList.types.size(), 2u);
    EXPECT_EQ(document().selectedSpriteType(), enemy);

    prompter().answerYes();
    click(spritesTab().spriteTypeRemoveButton);
    // Only the two Coin sprites remain, in layer order a (x 100), then b (x 200).
    EXPECT_EQ(sprites(), (std::vector<std::pair<std::wstring, int>>{{L"Coin", 100}, {L"Coin", 200}}));
    EXPECT_EQ(doc().spriteTypeList.types.size(), 1u);
    // The removed type was the selected one, so the document selects nothing and the list has no
    // highlighted row.
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    EXPECT_EQ(listNames(), std::vector<std::wstring>{L"Coin"});
    EXPECT_TRUE(listSelection().empty());
}

TEST_F(SpritesTabTest, PropertyGridKeepsOneRowPerNameAndGrows)
{
    // Row count with an empty property map: 5.
    ASSERT_EQ(grid()->GetNumberRows(), 5);  // refreshed with no properties
    editCell(grid(), 0, 0, "speed");
    editCell(grid(), 0, 1, "3");
    editCell(grid(), 3, 1, "5");
    // Row 3 now has the name already used by row 0. Row 3 wins with value 5, and row 0 is emptied,
    // so the map keeps one entry per name.
    editCell(grid(), 3, 0, "speed");
    EXPECT_EQ(editorSettings().defaultSpriteProperties, (Values{{L"speed", L"5"}}));
    EXPECT_EQ(grid()->GetCellValue(0, 0), "");
    EXPECT_EQ(grid()->GetCellValue(0, 1), "");
    EXPECT_EQ(grid()->GetNumberRows(), 5);

    // A name with no value counts; a value with no name does not.
    editCell(grid(), 1, 0, "Speed");
    editCell(grid(), 2, 1, "\"red\"");
    EXPECT_EQ(editorSettings().defaultSpriteProperties, (Values{{L"Speed", L""}, {L"speed", L"5"}}));

    // Naming the last row appends one.
    editCell(grid(), 4, 0, "colour");
    EXPECT_EQ(grid()->GetNumberRows(), 6);
    EXPECT_EQ(editorSettings().defaultSpriteProperties.size(), 3u);
}

// Rows are the entries in name order followed by two empty rows, with a minimum of five. For
// example, 3 entries give max(3 + 2, 5) = 5 rows and 4 entries give 6.
TEST_F(SpritesTabTest, PageShowsThePropertiesOnTwoMoreRowsThanEntriesAndAtLeastFive)
{
    editorSettings().defaultSpriteProperties = {{L"b", L"2"}, {L"a", L"1"}, {L"c", L""}};
    reshowPage();
    EXPECT_EQ(gridRows(grid()), (std::vector<std::pair<wxString, wxString>>{
                                    {"a", "1"}, {"b", "2"}, {"c", ""}, {"", ""}, {"", ""}}));
    editorSettings().defaultSpriteProperties[L"d"] = L"4";
    reshowPage();
    EXPECT_EQ(grid()->GetNumberRows(), 6);

    // With no names at all the grid keeps its rows.
    editorSettings().defaultSpriteProperties.clear();
    reshowPage();
    // A value without a name adds no entry and no row.
    editCell(grid(), 2, 1, "lonely value");
    EXPECT_EQ(grid()->GetNumberRows(), 5);
    EXPECT_TRUE(editorSettings().defaultSpriteProperties.empty());
}

TEST_F(SpritesTabTest, ClearValuesKeepsTheNamesAndClearAllEmptiesTheGrid)
{
    editorSettings().defaultSpriteProperties = {{L"speed", L"3"}, {L"life", L"10"}};
    reshowPage();
    // Clear Values empties each value but keeps the names; row 0 holds L"life" because the map
    // sorts it before L"speed".
    click(spritesTab().spritePropClearValuesButton);
    EXPECT_EQ(editorSettings().defaultSpriteProperties, (Values{{L"life", L""}, {L"speed", L""}}));
    EXPECT_EQ(grid()->GetCellValue(0, 0), "life");
    EXPECT_EQ(grid()->GetCellValue(0, 1), "");

    click(spritesTab().spritePropClearAllButton);
    EXPECT_TRUE(editorSettings().defaultSpriteProperties.empty());
    for (const auto& [name, value] : gridRows(grid())) EXPECT_TRUE(name.empty() && value.empty());
}

// The checkbox writes alignToGrid into the canvas settings. The two overlapping sprites and a main
// layer are set up so that clicks on the disabled buttons would have something to act on; the
// counts show they do nothing.
TEST_F(SpritesTabTest, AlignToGridIsReadByTheCanvasAndTheTwoDisabledButtonsDoNothing)
{
    EXPECT_FALSE(spritesTab().alignToGridCheck->GetValue());
    EXPECT_FALSE(editorSettings().canvas().alignToGrid);
    check(spritesTab().alignToGridCheck, true);
    EXPECT_TRUE(editorSettings().canvas().alignToGrid);

    SpriteType* coin = addType(L"Coin");
    Layer* a = addLayer(L"a");
    addLayer(L"b")->isMain = true;
    a->addSprite(coin, 1, 1);
    a->addSprite(coin, 1, 1);
    // Button enabled states are computed during UI updates, so they are run before being read.
    updateUI();
    for (wxButton* button : {spritesTab().findOverlappingButton, spritesTab().moveToMainLayerButton}) {
        EXPECT_FALSE(button->IsEnabled());
        click(button);
    }
    // Both sprites at (1, 1) are still on layer a, and nothing was logged.
    EXPECT_EQ(a->spriteList.sprites.size(), 2u);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SpritesTabTest, TheTypeListFollowsANewOrLoadedDocument)
{
    addType(L"Saved");
    const std::wstring path = dir.file(L"level.yarb");
    // Saved while the file holds only L"Saved"; L"Unsaved" is added afterwards.
    ASSERT_TRUE(saveMap(doc(), path));
    document().setSelectedSpriteType(addType(L"Unsaved"));
    reshowPage();
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Saved", L"Unsaved"}));

    // A new map empties the list at once, without reshowPage.
    app().newMap();
    EXPECT_EQ(list()->GetItemCount(), 0);

    ASSERT_TRUE(app().openYarbMap(path));
    EXPECT_EQ(listNames(), std::vector<std::wstring>{L"Saved"});
    // The list's item data points into the loaded document, and that document has no selected
    // type, so no row is highlighted.
    EXPECT_EQ(listTypes(), std::vector<const SpriteType*>{&doc().spriteTypeList.types.front()});
    EXPECT_TRUE(listSelection().empty());
}
