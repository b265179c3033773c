/*
 * Checks the terrain list on the Layer options page. Terrains are added, edited and removed
 * through `TerrainDialog`, and each change is one undo step. The dialog refuses an empty name or a
 * block that runs past the tileset strip, and stays open after a refusal. The page also has a
 * check that lets the game auto-tile, needs a selected row to edit or remove, and turns off
 * without a current layer. Dialog answers are queued on the prompter and run when the page shows
 * the dialog.
 */
#include <functional>

#include <wx/choice.h>
#include <wx/radiobut.h>

#include "PropertiesTest.h"
#include "SendEvents.h"
#include "properties/TerrainDialog.h"

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

class PropertiesTerrainsTest : public PropertiesTest {
protected:
    // This is the index of "Layer options" in the notebook's page order.
    static constexpr size_t optionsPage = 3;

    // A layer of a 20-tile strip, current, with the Layer options page shown.
    Layer* terrainLayer()
    {
        // The layer is 8×6 tiles on a strip of 20 tiles, each 16 pixels.
        Layer* layer = addLayer(L"ground", 8, 6, tileset(L"ground.png", 16, 20));
        // The layer is made current and the window filled before the page is shown, so the page
        // shows this layer.
        refreshWith(layer);
        showPage(optionsPage);
        return layer;
    }
    wxListCtrl* list() { return optionsTab().lyrOptTerrainList; }
    Rows rows()
    {
        Rows all;
        // Reads the list cell by cell. Judging by the expected rows, the columns are name, layout,
        // first tile and edge.
        for (long row = 0; row < list()->GetItemCount(); ++row) {
            all.emplace_back();
            for (int column = 0; column < list()->GetColumnCount(); ++column)
                all.back().push_back(list()->GetItemText(row, column).ToStdWstring());
        }
        return all;
    }
    void chooseRow(long row) { list()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }
    // The next terrain dialog: each of `tries` fills its controls and clicks OK, while the dialog
    // stays open; then it is cancelled.
    void answerDialog(std::vector<std::function<void(TerrainDialog&)>> tries)
    {
        // The lambda copies `tries`, so the answer stays valid after this helper returns.
        prompter().dialogAnswers.push_back([tries](wxDialog& dialog) {
            // A reference `dynamic_cast` throws `std::bad_cast` if some other dialog is shown.
            auto& dlg = dynamic_cast<TerrainDialog&>(dialog);
            // The dialog is shown so that `IsShown()` afterwards tells whether OK closed it.
            dlg.Show();
            bool ended = false;
            for (const auto& fill : tries) {
                fill(dlg);
                send::click(dlg.okButton);
                // A dialog still shown after OK means the input was refused, so the next try runs.
                ended = !dlg.IsShown();
                if (ended) break;
            }
            dlg.Hide();
            // OK is reported only if some try closed the dialog; if every try was refused, the
            // result is Cancel.
            return ended ? int(wxID_OK) : int(wxID_CANCEL);
        });
    }
    static std::function<void(TerrainDialog&)> values(const wxString& name, TerrainLayout layout, int firstTile,
                                                      bool edgeEmpty)
    {
        return [=](TerrainDialog& dlg) {
            send::type(dlg.nameText, name);
            // The layout's number is the choice index: 0 is Flixel AUTO and 1 is Flixel ALT, as
            // the rows below show.
            dlg.layoutChoice->SetSelection(static_cast<int>(layout));
            dlg.firstTileSpin->SetValue(firstTile);
            (edgeEmpty ? dlg.edgeEmptyRadio : dlg.edgeFilledRadio)->SetValue(true);
        };
    }
};

TEST_F(PropertiesTerrainsTest, AddEditAndRemoveAreEachOneUndoStep)
{
    Layer* layer = terrainLayer();
    EXPECT_TRUE(rows().empty());
    // This snapshot of the saved map is compared byte for byte once every step has been undone.
    const std::string before = savedMap();

    // A new terrain starts after the empty tile 0, with the map's edge filled.
    answerDialog({[](TerrainDialog& dlg) {
        EXPECT_EQ(dlg.firstTileSpin->GetValue(), 1);
        EXPECT_TRUE(dlg.edgeFilledRadio->GetValue());
        // The filler from `values` is reused inside this checking lambda.
        values("rock", TerrainLayout::flixelAlt, 2, true)(dlg);
    }});
    click(optionsTab().lyrOptTerrainAddButton);
    EXPECT_EQ(prompter().dialogTitles.back(), "Add terrain");
    ASSERT_EQ(layer->terrains.size(), 1u);
    EXPECT_EQ(layer->terrains[0], (Terrain{L"rock", TerrainLayout::flixelAlt, 2, TerrainEdge::empty}));
    EXPECT_EQ(rows(), (Rows{{L"rock", L"Flixel ALT 16", L"2", L"empty"}}));

    // Its cells follow an edit of the block.
    documentEdits::TerrainStroke stroke(document().editTarget());
    // Paints terrain 0 at cell (3,3) as one stroke, which becomes its own undo step.
    stroke.paint(*layer, 0, 3, 3, true);
    stroke.finish();
    // A lone cell takes the block's first tile, 2.
    EXPECT_EQ(layer->matrix.at(3, 3).tile, 2u);  // isolated: frame 0

    chooseRow(0);
    answerDialog({[](TerrainDialog& dlg) {
        EXPECT_EQ(dlg.nameText->GetValue(), "rock");
        EXPECT_EQ(dlg.layoutChoice->GetSelection(), 1);
        EXPECT_EQ(dlg.firstTileSpin->GetValue(), 2);
        EXPECT_TRUE(dlg.edgeEmptyRadio->GetValue());
        dlg.firstTileSpin->SetValue(4);
        // Moving the block to start at tile 4 retiles the painted cell to 4.
        dlg.layoutChoice->SetSelection(0);
    }});
    click(optionsTab().lyrOptTerrainEditButton);
    EXPECT_EQ(prompter().dialogTitles.back(), "Edit terrain");
    EXPECT_EQ(rows(), (Rows{{L"rock", L"Flixel AUTO 16", L"4", L"empty"}}));
    EXPECT_EQ(layer->matrix.at(3, 3).tile, 4u);

    chooseRow(0);
    click(optionsTab().lyrOptTerrainRemoveButton);
    EXPECT_TRUE(layer->terrains.empty());
    EXPECT_TRUE(rows().empty());
    // Removing the terrain leaves the painted tiles as they are.
    EXPECT_EQ(layer->matrix.at(3, 3).tile, 4u);  // the tiles stay

    // The page follows Undo and Redo.
    undo();
    EXPECT_EQ(rows(), (Rows{{L"rock", L"Flixel AUTO 16", L"4", L"empty"}}));
    undo();
    EXPECT_EQ(rows(), (Rows{{L"rock", L"Flixel ALT 16", L"2", L"empty"}}));
    EXPECT_EQ(layer->matrix.at(3, 3).tile, 2u);
    undo();  // the stroke
    undo();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(savedMap(), before);
    redo();
    EXPECT_EQ(rows(), (Rows{{L"rock", L"Flixel ALT 16", L"2", L"empty"}}));
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(prompter().allUsed());
}

TEST_F(PropertiesTerrainsTest, OkIsRefusedForAnEmptyNameOrABlockPastTheStrip)
{
    Layer* layer = terrainLayer();
    wxString tooLong;
    // A blob47 block starting at tile 1 does not fit a 20-tile strip. The message `fitsStrip`
    // fills in is the warning the dialog should log.
    EXPECT_FALSE((Terrain{L"water", TerrainLayout::blob47, 1, TerrainEdge::filled}).fitsStrip(20, &tooLong));

    // Each refusal keeps the dialog open with what was entered.
    answerDialog({values("  ", TerrainLayout::flixelAuto, 1, false),
                  values("water", TerrainLayout::blob47, 1, false),
                  values("water", TerrainLayout::flixelAuto, 4, false)});  // tiles 4 to 19: the strip's end
    click(optionsTab().lyrOptTerrainAddButton);
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"A terrain needs a name.", tooLong.ToStdWstring()}));
    ASSERT_EQ(layer->terrains.size(), 1u);
    EXPECT_EQ(layer->terrains[0], (Terrain{L"water", TerrainLayout::flixelAuto, 4, TerrainEdge::filled}));
    // The refusals added no steps, so only the add is recorded.
    EXPECT_EQ(undoableSteps(), 1u);

    // One tile further is refused; cancelled then, the dialog changes nothing.
    log.clear();
    chooseRow(0);
    // Starting at tile 5, the 16-tile block would need tiles 5 to 20, one past the strip's end. It
    // is refused, and the dialog then reports Cancel.
    answerDialog({values("water", TerrainLayout::flixelAuto, 5, false)});
    click(optionsTab().lyrOptTerrainEditButton);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(layer->terrains[0].firstTile, 4u);
    // Nor does an OK that changes nothing make a step.
    answerDialog({[](TerrainDialog&) {}});
    click(optionsTab().lyrOptTerrainEditButton);
    EXPECT_EQ(undoableSteps(), 1u);
    EXPECT_TRUE(prompter().allUsed());
}

TEST_F(PropertiesTerrainsTest, LetTheGameAutoTileIsOneStepAndEditRemoveNeedARow)
{
    Layer* layer = terrainLayer();
    LayerOptionsPage& f = optionsTab();
    EXPECT_FALSE(f.lyrOptAutoTileCheck->GetValue());
    // Ticking the check changes the layer in a single undo step.
    check(f.lyrOptAutoTileCheck, true);
    EXPECT_TRUE(layer->letGameAutoTile);
    EXPECT_EQ(undoableSteps(), 1u);
    undo();
    EXPECT_FALSE(layer->letGameAutoTile);
    EXPECT_FALSE(f.lyrOptAutoTileCheck->GetValue());
    redo();
    EXPECT_TRUE(f.lyrOptAutoTileCheck->GetValue());

    // With no row selected, each button logs its own warning.
    click(f.lyrOptTerrainEditButton);
    click(f.lyrOptTerrainRemoveButton);
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"No terrain selected!", L"No terrain selected!"}));

    // Without a layer the terrains cannot be reached.
    refreshWith(nullptr);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(f.lyrOptTerrainAddButton->IsEnabled());
    EXPECT_FALSE(f.lyrOptAutoTileCheck->IsEnabled());
}

}  // namespace
