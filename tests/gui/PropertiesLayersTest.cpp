/*
 * Checks the layers page: its list of rows and its hide, hide-rest, show-all, add, up, down and
 * remove commands. Each command is run by clicking its control and is checked through the layers,
 * the rows, the history and the editor window. The fixture builds three 4 × 3 layers, listed as
 * front, middle and back, and opens page 2. Each command that changes the map is an undo step with
 * its own label, and undo must restore the saved map text, the current layer and what the rows
 * show. Hide, hide rest, remove, up and down need a current layer.
 */
#include "PropertiesTest.h"

#include "editor/EditorFrame.h"
#include "history/PaintStep.h"

using Rows = std::vector<std::wstring>;
using Longs = std::vector<long>;

class PropertiesLayersTest : public PropertiesTest {
protected:
    void SetUp() override
    {
        PropertiesTest::SetUp();
        tiles = tileset(L"tiles.png");
        a = addLayer(L"front", 4, 3, tiles);
        b = addLayer(L"middle", 4, 3, tiles);
        c = addLayer(L"back", 4, 3, tiles);
        showPage(2);
    }
    // One action in the history, on layer `l`.
    void paintOn(Layer* l)
    {
        TileInfo cell;
        cell.tile = 2;
        // This step comes before the tested command, to show whether that command keeps or drops
        // earlier history.
        document().history().addAction(std::make_unique<PaintStep>(l, 0, 0, cell));
    }

    std::wstring tiles;
    Layer* a = nullptr;
    Layer* b = nullptr;
    Layer* c = nullptr;
};

TEST_F(PropertiesLayersTest, RowsShowNamesAttributesAndTheCurrentLayer)
{
    a->isMain = true;
    a->hidden = true;
    c->hidden = true;
    int selectionEvents = 0;
    // Counts selection events to show that filling the list raises none; Skip lets the list's own
    // handlers still run.
    layersTab().layerList->Bind(wxEVT_LIST_ITEM_SELECTED, [&](wxListEvent& e) {
        ++selectionEvents;
        e.Skip();
    });
    refreshWith(b);
    EXPECT_EQ(selectionEvents, 0);  // filling selects the current row without a selection event
    EXPECT_EQ(rowNames(), (Rows{L"front", L"middle", L"back"}));
    // The first character is M for main and the second is H for hidden, with a dash otherwise.
    EXPECT_EQ(rowAttributes(), (Rows{L"MH", L"--", L"-H"}));
    // The current layer's row is both bold and selected.
    EXPECT_EQ(boldRows(), Longs{1});
    EXPECT_EQ(selectedRows(), Longs{1});
    EXPECT_EQ(layersTab().layerList->GetItemFont(0).GetPointSize(), 8);
    // Each row's item data is its Layer pointer.
    EXPECT_EQ(layersTab().layerList->GetItemData(2), reinterpret_cast<wxUIntPtr>(c));
    EXPECT_EQ(layersTab().layerList->GetColumnCount(), 2);
}

TEST_F(PropertiesLayersTest, SelectingARowMakesItsLayerCurrent)
{
    c->hidden = true;
    refreshWith(a);
    EXPECT_FALSE(layersTab().lyrHideToggle->GetValue());
    // Selecting a row updates the current layer, the hide toggle and the bold row, and after a UI
    // update it also updates the editor's layer label.
    selectRow(2);
    EXPECT_EQ(document().currentLayer(), c);
    EXPECT_TRUE(layersTab().lyrHideToggle->GetValue());
    EXPECT_EQ(boldRows(), Longs{2});
    updateUI();
    EXPECT_EQ(editor().layerName->GetLabel(), "back");

    // The layer options page then shows that layer.
    showPage(3);
    EXPECT_EQ(optionsTab().lyrOptNameText->GetValue(), "back");
}

TEST_F(PropertiesLayersTest, HideAndHideRest)
{
    refreshWith(b);
    toggle(layersTab().lyrHideToggle, true);
    EXPECT_TRUE(b->hidden);
    EXPECT_EQ(rowAttributes(), (Rows{L"--", L"-H", L"--"}));
    toggle(layersTab().lyrHideToggle, false);
    EXPECT_FALSE(b->hidden);

    b->hidden = true;
    click(layersTab().lyrHideRestButton);
    // Hide rest hides every other layer and shows the current one, which was hidden.
    EXPECT_EQ(rowAttributes(), (Rows{L"-H", L"--", L"-H"}));
    EXPECT_TRUE(a->hidden);
    EXPECT_FALSE(b->hidden);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PropertiesLayersTest, ShowAllUnhidesEveryLayerInOneStep)
{
    a->hidden = true;
    c->hidden = true;
    refreshWith(nullptr);  // no current layer needed
    updateUI();
    // Show all is enabled while layers exist, even with no current layer.
    EXPECT_TRUE(layersTab().lyrShowAllButton->IsEnabled());
    const std::string before = savedMap();
    click(layersTab().lyrShowAllButton);
    EXPECT_FALSE(a->hidden || b->hidden || c->hidden);
    EXPECT_EQ(rowAttributes(), (Rows{L"--", L"--", L"--"}));
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(document().history().undoLabel(), "Undo show all layers");

    undo();
    // Undo brings back both hidden flags, as the saved map shows.
    EXPECT_EQ(savedMap(), before);
    EXPECT_EQ(rowAttributes(), (Rows{L"-H", L"--", L"-H"}));
    redo();
    EXPECT_EQ(rowAttributes(), (Rows{L"--", L"--", L"--"}));

    // With nothing hidden it changes nothing and adds no step.
    click(layersTab().lyrShowAllButton);
    EXPECT_EQ(document().history().undoLabel(), "Undo show all layers");
    undo();
    // Only the one show-all step was ever added.
    EXPECT_FALSE(document().history().canUndo());
    EXPECT_TRUE(log.records.empty());

    // No layers: nothing to show.
    document().history().clear();
    while (!doc().layerList.layers.empty()) doc().layerList.layers.pop_back();
    refreshWith(nullptr);
    updateUI();
    // With no layers, show all is disabled.
    EXPECT_FALSE(layersTab().lyrShowAllButton->IsEnabled());
}

TEST_F(PropertiesLayersTest, AddNeedsABaseTilesetAndAppendsACurrentLayer)
{
    refreshWith(a);
    // While the map has no base tileset, Add only warns.
    click(layersTab().lyrAddButton);
    EXPECT_EQ(log.warnings(),
              Rows{L"You need to set the base tileset path on\nthe Map tab before trying to add a layer, sorry!"});
    EXPECT_EQ(doc().layerList.size(), 3u);

    log.clear();
    showPage(1);
    mapTab().mapBaseTilesetPicker->SetPath(tiles);
    mapTab().mapBaseWidthSpin->SetValue(7);
    mapTab().mapBaseHeightSpin->SetValue(6);
    // The new layer takes its size and tileset from the map's base settings applied here.
    click(mapTab().mapApplyButton);
    showPage(2);
    click(layersTab().lyrAddButton);
    EXPECT_TRUE(log.records.empty());
    ASSERT_EQ(doc().layerList.size(), 4u);
    // The new layer is appended last and becomes current.
    Layer* added = doc().layerList.layers.back().get();
    EXPECT_EQ(document().currentLayer(), added);
    EXPECT_EQ(added->matrix.width, 7u);
    EXPECT_EQ(added->matrix.height, 6u);
    EXPECT_EQ(added->tileset.tileCount, 4);
    EXPECT_EQ(rowNames(), (Rows{L"front", L"middle", L"back", L"New layer"}));
    EXPECT_EQ(boldRows(), Longs{3});
    EXPECT_EQ(selectedRows(), Longs{3});
    // Every new layer gets a name of its own.
    click(layersTab().lyrAddButton);
    EXPECT_EQ(rowNames(), (Rows{L"front", L"middle", L"back", L"New layer", L"New layer 2"}));
}

TEST_F(PropertiesLayersTest, UpAndDown)
{
    refreshWith(a);
    click(layersTab().lyrUpButton);  // already on top: nothing moves, the list is filled again
    EXPECT_EQ(rowNames(), (Rows{L"front", L"middle", L"back"}));
    click(layersTab().lyrDownButton);
    // Rows list the layers from the top. Moving front down swaps it with middle, and the bold,
    // selected row follows it.
    EXPECT_EQ(rowNames(), (Rows{L"middle", L"front", L"back"}));
    EXPECT_EQ(boldRows(), Longs{1});
    EXPECT_EQ(selectedRows(), Longs{1});
    click(layersTab().lyrDownButton);
    click(layersTab().lyrDownButton);  // already at the bottom
    EXPECT_EQ(rowNames(), (Rows{L"middle", L"back", L"front"}));
    click(layersTab().lyrUpButton);
    EXPECT_EQ(rowNames(), (Rows{L"middle", L"front", L"back"}));
    EXPECT_EQ(document().currentLayer(), a);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PropertiesLayersTest, RemoveAsksAndUndoBringsTheLayerBack)
{
    refreshWith(b);
    paintOn(b);
    prompter().answerNo();
    // A No leaves the layers, the history and the current layer as they were.
    click(layersTab().lyrRemoveButton);
    ASSERT_EQ(prompter().yesNoQuestions.size(), 1u);
    const auto& q = prompter().yesNoQuestions[0];
    EXPECT_EQ(q.parent, nullptr);
    EXPECT_EQ(q.message, "You're about to remove a whole layer.\nAll sprites in this layer will be removed as well.\n"
                         "Confirm removal?");
    // The question has no parent window and defaults to Yes.
    EXPECT_TRUE(q.defaultYes);
    EXPECT_EQ(doc().layerList.size(), 3u);
    EXPECT_EQ(document().history().actions.size(), 1u);
    EXPECT_EQ(document().currentLayer(), b);

    prompter().answerYes();
    click(layersTab().lyrRemoveButton);
    EXPECT_EQ(rowNames(), (Rows{L"front", L"back"}));
    EXPECT_EQ(document().currentLayer(), c);  // the next layer
    EXPECT_EQ(boldRows(), Longs{1});
    // The removal is a step after the paint, which it keeps.
    EXPECT_EQ(document().history().actions.size(), 2u);
    EXPECT_EQ(document().history().undoLabel(), "Undo remove layer");

    prompter().answerYes();
    click(layersTab().lyrRemoveButton);  // the last layer: the one above becomes current
    EXPECT_EQ(document().currentLayer(), a);
    prompter().answerYes();
    click(layersTab().lyrRemoveButton);
    // Removing the only layer left gives no current layer and an empty list.
    EXPECT_EQ(document().currentLayer(), nullptr);
    EXPECT_TRUE(rowNames().empty());
}

TEST_F(PropertiesLayersTest, UndoOfARemovalGivesBackTheSavedMapAndTheWindows)
{
    // A sprite with a property, a painted tile and the main flag give the saved map more for the
    // undo to restore.
    SpriteType* bat = doc().spriteTypeList.addType();
    bat->name = L"Bat";
    b->addSprite(bat, 3, 4)->properties[L"hp"] = L"2";
    b->matrix.at(1, 1).tile = 3;
    b->isMain = true;
    refreshWith(b);
    // Marking the document saved here makes the undo land back on the saved step.
    document().markSaved();
    const std::string before = savedMap();
    prompter().answerYes();
    click(layersTab().lyrRemoveButton);
    const std::string after = savedMap();
    updateUI();
    // The title marks unsaved changes with a leading *.
    EXPECT_TRUE(editor().GetTitle().StartsWith("*"));

    undo();
    EXPECT_EQ(savedMap(), before);
    EXPECT_FALSE(document().isModified());  // back at the saved step
    EXPECT_EQ(document().currentLayer(), b);
    EXPECT_EQ(rowNames(), (Rows{L"front", L"middle", L"back"}));
    EXPECT_EQ(rowAttributes(), (Rows{L"--", L"M-", L"--"}));
    EXPECT_EQ(boldRows(), Longs{1});
    updateUI();
    EXPECT_EQ(editor().layerName->GetLabel(), "middle");
    // The Redo menu label, up to the tab before its accelerator, names the undone step.
    EXPECT_EQ(editor().GetMenuBar()->FindItem(EditorFrame::ID_REDO)->GetItemLabel().BeforeFirst('\t'),
              "Redo remove layer");
    EXPECT_FALSE(editor().GetTitle().StartsWith("*"));

    redo();
    EXPECT_EQ(savedMap(), after);
    // Redo makes the next layer current again, as the removal did.
    EXPECT_EQ(document().currentLayer(), c);
    EXPECT_EQ(rowNames(), (Rows{L"front", L"back"}));
}

TEST_F(PropertiesLayersTest, EveryLayerCommandIsAStepWithItsName)
{
    // Setting the base tileset straight on the map lets Add work without going through the Map
    // page.
    doc().map.baseTileset.set(tiles);
    refreshWith(b);
    const std::string before = savedMap();
    toggle(layersTab().lyrHideToggle, true);
    click(layersTab().lyrHideRestButton);
    click(layersTab().lyrUpButton);
    click(layersTab().lyrDownButton);
    click(layersTab().lyrDownButton);
    click(layersTab().lyrAddButton);
    std::vector<wxString> labels;
    // Undoing until the history is empty collects the labels newest first.
    while (document().history().canUndo()) {
        labels.push_back(document().history().undoLabel());
        undo();
    }
    EXPECT_EQ(labels, (std::vector<wxString>{"Undo add layer", "Undo move layer down", "Undo move layer down",
                                             "Undo move layer up", "Undo hide other layers", "Undo hide layer"}));
    EXPECT_EQ(savedMap(), before);
    EXPECT_EQ(rowNames(), (Rows{L"front", L"middle", L"back"}));
    EXPECT_EQ(rowAttributes(), (Rows{L"--", L"--", L"--"}));
    EXPECT_FALSE(layersTab().lyrHideToggle->GetValue());
    // b is current again once every step is undone.
    EXPECT_EQ(document().currentLayer(), b);
}

TEST_F(PropertiesLayersTest, CommandsNeedACurrentLayer)
{
    refreshWith(nullptr);
    updateUI();
    // With no current layer, every command but Add is disabled.
    for (wxWindow* w : std::initializer_list<wxWindow*>{layersTab().lyrHideToggle, layersTab().lyrHideRestButton,
                                                        layersTab().lyrRemoveButton, layersTab().lyrUpButton,
                                                        layersTab().lyrDownButton})
        EXPECT_FALSE(w->IsEnabled()) << w->GetLabel();
    EXPECT_TRUE(layersTab().lyrAddButton->IsEnabled());

    // Commands that reach the window anyway only warn.
    toggle(layersTab().lyrHideToggle, true);
    for (wxButton* button : {layersTab().lyrHideRestButton, layersTab().lyrRemoveButton, layersTab().lyrUpButton,
                             layersTab().lyrDownButton})
        click(button);
    // The toggle and the four buttons give five warnings and change nothing.
    EXPECT_EQ(log.warnings(), Rows(5, L"No layer selected!"));
    EXPECT_FALSE(a->hidden || b->hidden || c->hidden);
    EXPECT_EQ(doc().layerList.size(), 3u);

    // Selecting a row enables the commands again.
    selectRow(0);
    updateUI();
    for (wxWindow* w : std::initializer_list<wxWindow*>{layersTab().lyrHideToggle, layersTab().lyrHideRestButton,
                                                        layersTab().lyrRemoveButton, layersTab().lyrUpButton,
                                                        layersTab().lyrDownButton})
        EXPECT_TRUE(w->IsEnabled()) << w->GetLabel();
}
