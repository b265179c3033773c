// Copy, cut and paste through the system clipboard (each test on an X display of its own, so
// no other test's clipboard gets in the way), and between two running programs.
#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>

#include <wx/clipbrd.h>
#include <wx/stdpaths.h>

#include "../SelectionTestSupport.h"
#include "export/ClipboardData.h"

extern char** environ;

namespace {

// A clipboard that cannot be opened, as when another program holds it.
class BusyClipboard : public wxClipboard {
public:
    // Opening always fails, so every copy, cut and paste through this clipboard takes the
    // program's error path.
    bool Open() override { return false; }
};

bool clipboardTiles(TileBlock& block)
{
    bool ok = false;
    // This is false when the clipboard cannot be opened, when it lacks the program's tile format,
    // or when decoding fails. The clipboard is closed whenever it was opened.
    if (wxTheClipboard->Open()) {
        const wxDataFormat format(clipboardData::tilesFormat);
        wxCustomDataObject data(format);
        if (wxTheClipboard->IsSupported(format) && wxTheClipboard->GetData(data))
            ok = clipboardData::decodeTiles(data.GetData(), data.GetSize(), block);
        wxTheClipboard->Close();
    }
    return ok;
}

void setClipboardText(const wxString& text)
{
    // This ASSERT ends only the helper; the test still continues and is marked failed.
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

}  // namespace

class ClipboardTest : public SelectionTest {
protected:
    // The drag runs from the first to the last cell, both inclusive: CellRect{1, 1, 3, 2} drags
    // from cell (1,1) to cell (3,2).
    void select(const CellRect& r) { drag(at(r.x, r.y), at(r.x + r.width - 1, r.y + r.height - 1)); }
};

TEST_F(ClipboardTest, CopyPutsEveryFieldAndTheCsvTextOnTheClipboard)
{
    // Every field of cell (2,1) gets a non-default value, so the checks below show that each field
    // travels through the clipboard.
    layer->matrix.at(2, 1) = TileInfo{6, 3, 11, true};
    select(CellRect{1, 1, 3, 2});
    menu(EditorFrameGui::ID_COPY);
    EXPECT_TRUE(log.records.empty());
    EXPECT_FALSE(wxTheClipboard->IsOpened());

    TileBlock block;
    ASSERT_TRUE(clipboardTiles(block));
    EXPECT_EQ(block.width, 3u);
    EXPECT_EQ(block.height, 2u);
    // The cells are stored row by row, 3 wide, from (1,1). Index 1 is map cell (2,1), and index 3
    // starts the second row, which is map cell (1,2).
    EXPECT_EQ(block.cells[1], (TileInfo{6, 3, 11, true}));
    EXPECT_EQ(block.cells[3], layer->matrix.at(1, 2));
    EXPECT_EQ(clipboardText(), "3,6,5\r\n4,5,6\r\n");
    // A copy leaves the history and the modified mark untouched.
    EXPECT_EQ(undoableSteps(), 0u);
    EXPECT_FALSE(document().isModified());

    // Nothing selected: nothing copied, and it says so.
    key(WXK_ESCAPE);
    menu(EditorFrameGui::ID_COPY);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Nothing is selected to copy."});
}

TEST_F(ClipboardTest, APasteFloatsHalfSeenUnderTheMouseUntilAClickDropsIt)
{
    select(CellRect{0, 0, 3, 2});  // tiles 1 2 3 over 2 3 4
    menu(EditorFrameGui::ID_COPY);
    chooseTool(EditorSettings::toolPencil);

    menu(EditorFrameGui::ID_PASTE);
    EXPECT_EQ(editorSettings().tool(), EditorSettings::toolSelection);  // paste switches to the selection tool
    EXPECT_TRUE(palette().toolButtons[2]->GetValue());
    ASSERT_TRUE(tool().floating());
    // The block's top-left cell follows the cell under the mouse, so at (4,5) it covers 3x2 cells
    // from there.
    moveTo(at(4, 5), false);
    EXPECT_EQ(tool().floatingRect(), (CellRect{4, 5, 3, 2}));
    EXPECT_EQ(statusZoomField(), "Sel[ 4; 5] 3x2");

    // Half the pasted tile and half the cell below it.
    const wxImage img = render(160, 128);
    const wxColour below = stripTileColour(int(layer->matrix.at(5, 5).tile)), pasted = stripTileColour(2);
    // Cell (5,5) lies at offset (1,0) of the block floating at (4,5), where the block's tile is 2.
    // The cell's centre pixel is 5*16+8 = 88 on both axes, and each channel is the integer mean of
    // the two colours.
    const wxColour mixed = pixelAt(img, 5 * 16 + 8, 5 * 16 + 8);
    EXPECT_EQ(mixed.Red(), (below.Red() + pasted.Red()) / 2);
    EXPECT_EQ(mixed.Green(), (below.Green() + pasted.Green()) / 2);
    EXPECT_EQ(mixed.Blue(), (below.Blue() + pasted.Blue()) / 2);
    EXPECT_EQ(layer->matrix.at(5, 5).tile, 4u);  // not in the map yet
    EXPECT_EQ(undoableSteps(), 0u);

    // Dropped near the right edge: what lies beyond is dropped.
    layer->matrix.at(8, 5).uid = 4;
    // The map is 10 cells wide, so a 3x2 block dropped at column 8 keeps columns 8 and 9 and loses
    // its third column: tiles 1 2 over 2 3.
    moveTo(at(8, 5), false);
    click(at(8, 5));
    EXPECT_FALSE(tool().floating());
    EXPECT_EQ(tiles(CellRect{8, 5, 2, 2}), (std::vector<uint32_t>{1, 2, 2, 3}));
    // The uid of 4 set just before is overwritten by the drop, not kept.
    EXPECT_EQ(layer->matrix.at(8, 5).uid, 0u);
    EXPECT_EQ(tool().selection(), (CellRect{8, 5, 2, 2}));
    EXPECT_EQ(undoLabel(), "Undo paste");
    EXPECT_TRUE(document().isModified());
    menu(EditorFrameGui::ID_UNDO);
    // One undo brings back both the earlier tiles and the uid.
    EXPECT_EQ(tiles(CellRect{8, 5, 2, 2}), (std::vector<uint32_t>{7, 1, 1, 2}));
    EXPECT_EQ(layer->matrix.at(8, 5).uid, 4u);
}

TEST_F(ClipboardTest, EscapeAnotherToolAnotherLayerOrUndoDropTheFloatingBlock)
{
    select(CellRect{0, 0, 2, 2});
    menu(EditorFrameGui::ID_COPY);
    // This is taken before the other layer and the pastes, so the end of the test can show that
    // nothing stayed changed.
    const std::vector<TileInfo> before = layer->matrix.array;
    Layer& other = appendLayer(doc(), 4, 4, 16);

    menu(EditorFrameGui::ID_PASTE);
    updateUI();
    EXPECT_TRUE(editor().GetMenuBar()->IsEnabled(EditorFrameGui::ID_UNDO));  // no steps, yet Undo drops it
    key(WXK_ESCAPE);
    EXPECT_FALSE(tool().floating());
    updateUI();
    // Once the block is dropped with Escape there are no steps, and Undo is disabled again.
    EXPECT_FALSE(editor().GetMenuBar()->IsEnabled(EditorFrameGui::ID_UNDO));
    menu(EditorFrameGui::ID_PASTE);
    // Switching to another tool drops the floating block, and so does picking another layer below.
    chooseTool(EditorSettings::toolBucket);
    EXPECT_FALSE(tool().floating());
    chooseTool(EditorSettings::toolSelection);
    menu(EditorFrameGui::ID_PASTE);
    pickLayer(other);
    EXPECT_FALSE(tool().floating());
    pickLayer(*layer);

    // Undo only drops it: the step before stays.
    drag(at(5, 5), at(5, 5));
    // This deletes a one-cell selection at (5,5), giving the one step that stays.
    key(WXK_DELETE);
    menu(EditorFrameGui::ID_PASTE);
    // The first undo only puts the floating block away; the delete still holds, so (5,5) stays 0.
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_FALSE(tool().floating());
    EXPECT_EQ(layer->matrix.at(5, 5).tile, 0u);
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->matrix.array, before);
    // A click after everything was undone must place nothing, which shows that no block was still
    // floating.
    click(at(1, 1));
    EXPECT_EQ(layer->matrix.array, before);
}

TEST_F(ClipboardTest, PastesOnAnotherLayerAndTextFromSpreadsheets)
{
    select(CellRect{2, 3, 2, 1});
    menu(EditorFrameGui::ID_COPY);
    Layer& other = appendLayer(doc(), 4, 4, 16, 0);
    document().setCurrentLayer(&other);
    document().map().changes.notify(DocumentChange::currentLayer, &other);
    menu(EditorFrameGui::ID_PASTE);
    moveTo(at(1, 1), false);
    click(at(1, 1));
    // The copied cells (2,3) and (3,3) held tiles 6 and 7, and they land at (1,1) and (2,1) of the
    // other layer.
    EXPECT_EQ(other.matrix.at(1, 1).tile, 6u);
    EXPECT_EQ(other.matrix.at(2, 1).tile, 7u);

    // Tab-separated rows, as spreadsheets put on the clipboard.
    setClipboardText("1\t2\t3\r\n4\t5\t6\r\n");
    menu(EditorFrameGui::ID_PASTE);
    ASSERT_TRUE(tool().floating());
    EXPECT_EQ(tool().floatingBlock().width, 3u);
    EXPECT_EQ(tool().floatingBlock().height, 2u);
    moveTo(at(0, 2), false);
    click(at(0, 2));
    // Cell (0,3) is offset (0,1) of the block dropped at (0,2), so it gets the 4. Text carries
    // only tile numbers, so the other fields take these values.
    EXPECT_EQ(other.matrix.at(0, 3), (TileInfo{4, -1, 0, false}));
    EXPECT_EQ(other.matrix.at(2, 2).tile, 3u);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ClipboardTest, TerrainCellsGoThroughTheClipboardAndMoveWithTheSelection)
{
    layer->terrains.push_back(Terrain());
    layer->terrainCells.setRange(1, 0, 3, 0);
    const TerrainCells before = layer->terrainCells;
    select(CellRect{1, 1, 3, 1});
    menu(EditorFrameGui::ID_COPY);
    TileBlock block;
    ASSERT_TRUE(clipboardTiles(block));
    // The block holds the same terrain cells as the layer's own copy of the selected rectangle.
    EXPECT_EQ(block.terrainCells, before.copy(CellRect{1, 1, 3, 1}));
    EXPECT_EQ(clipboardText(), "3,4,5\r\n");

    menu(EditorFrameGui::ID_PASTE);
    moveTo(at(5, 5), false);
    click(at(5, 5));
    auto terrainsOf = [this](const CellRect& r) {
        std::vector<int32_t> t;
        for (int32_t y = r.y; y < r.y + r.height; ++y)
            for (int32_t x = r.x; x < r.x + r.width; ++x) t.push_back(layer->terrainCells.at(x, y));
        return t;
    };
    EXPECT_EQ(terrainsOf(CellRect{5, 5, 3, 1}), (std::vector<int32_t>{0, 0, -1}));
    // The pasted block, dragged one row down, takes its terrain cells along.
    drag(at(5, 5), at(5, 6));
    EXPECT_EQ(undoLabel(), "Undo move selection");
    EXPECT_EQ(terrainsOf(CellRect{5, 5, 3, 2}), (std::vector<int32_t>{-1, -1, -1, 0, 0, -1}));
    // The first undo takes back the move and the second the paste, leaving the terrain cells as
    // before.
    menu(EditorFrameGui::ID_UNDO);
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->terrainCells, before);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ClipboardTest, BadTextIsRefusedWithTheCsvImportsMessage)
{
    setClipboardText("1,2\r\n3,x4\r\n");
    const std::vector<TileInfo> before = layer->matrix.array;
    menu(EditorFrameGui::ID_PASTE);
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{
                                L"\"x4\" on line 2 is not a whole number from -2147483648 to 2147483647"});
    EXPECT_FALSE(tool().floating());
    // A click after the refusal must change nothing, which shows that no block was made.
    click(at(0, 0));
    EXPECT_EQ(layer->matrix.array, before);
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(ClipboardTest, TileNumbersTheStripDoesNotHaveAreRefused)
{
    const std::vector<TileInfo> before = layer->matrix.array;
    // From a spreadsheet, and a block copied from a layer with a longer strip.
    setClipboardText("1\t-5\r\n");
    // The -5 stands in row 1, column 2 of the text, and the warning reports that place.
    menu(EditorFrameGui::ID_PASTE);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Row 1, column 2 holds the tile number -5: tile numbers start "
                                                        L"at 0. Nothing was changed."});
    EXPECT_FALSE(tool().floating());
    // 99 lies beyond the layer's strip, whose eight tiles the message numbers 0 to 7.
    setClipboardText("0,1\r\n2,99\r\n");
    // The log is cleared so that the next check sees only the warning of this paste.
    log.clear();
    menu(EditorFrameGui::ID_PASTE);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Row 2, column 2 holds the tile number 99, but the layer's "
                                                        L"strip has tiles 0 to 7 only. Nothing was changed."});
    EXPECT_FALSE(tool().floating());

    Layer& longer = appendLayer(doc(), 4, 4, 16, 0);
    // A 12-tile strip allows tile 10 on this layer. Copying {0,0,2,1} puts that 10 in column 2,
    // which the 8-tile layer then refuses.
    giveTileset(longer, solidStrip(12, 16));
    longer.matrix.at(1, 0).tile = 10;
    document().setCurrentLayer(&longer);
    document().map().changes.notify(DocumentChange::currentLayer, &longer);
    select(CellRect{0, 0, 2, 1});
    menu(EditorFrameGui::ID_COPY);
    document().setCurrentLayer(layer);
    document().map().changes.notify(DocumentChange::currentLayer, layer);
    log.clear();
    menu(EditorFrameGui::ID_PASTE);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Row 1, column 2 holds the tile number 10, but the layer's "
                                                        L"strip has tiles 0 to 7 only. Nothing was changed."});
    EXPECT_FALSE(tool().floating());
    click(at(0, 0));
    EXPECT_EQ(layer->matrix.array, before);
}

// A few kilobytes of text can describe a huge block: it is measured and refused before it is made.
TEST_F(ClipboardTest, TextDescribingMoreCellsThanTheMapMayHoldIsRefused)
{
    std::string text;
    // The clipboard text is one row of 9000 tab-separated numbers followed by 9000 line breaks;
    // the expected message counts it as 9000 x 9000 cells.
    for (int i = 0; i < 9000; ++i) text += i ? "\t1" : "1";
    setClipboardText(text + std::string(9000, '\n'));
    const std::vector<TileInfo> before = layer->matrix.array;
    menu(EditorFrameGui::ID_PASTE);
    // 9000 * 9000 = 81000000 cells, plus the layer's own cells, is the total the message reports.
    // The excess is that total minus the limit.
    const uint64_t cells = 9000ull * 9000 + before.size();  // beside the map's own cells
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{
                                  L"The block of 9000 x 9000 cells on the clipboard is too large: the map's layers would "
                                  L"hold " + std::to_wstring(cells) + L" cells, " + std::to_wstring(cells - 67108864) +
                                  L" more than the 67108864 one map may hold."});
    EXPECT_FALSE(tool().floating());
    EXPECT_EQ(layer->matrix.array, before);
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(ClipboardTest, CutCopiesThenClearsInOneStep)
{
    const std::vector<TileInfo> before = layer->matrix.array;
    select(CellRect{0, 0, 2, 1});
    menu(EditorFrameGui::ID_CUT);
    // Cut puts the text on the clipboard and clears the cells as one history step, labelled "cut".
    EXPECT_EQ(clipboardText(), "1,2\r\n");
    EXPECT_EQ(layer->matrix.at(0, 0), TileInfo());
    EXPECT_EQ(layer->matrix.at(1, 0), TileInfo());
    EXPECT_EQ(undoLabel(), "Undo cut");
    // Undone, the cut leaves no selection: the next drag selects anew.
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_TRUE(tool().selection().empty());
    EXPECT_EQ(layer->matrix.array, before);
    menu(EditorFrameGui::ID_REDO);
    menu(EditorFrameGui::ID_PASTE);
    moveTo(at(5, 5), false);
    click(at(5, 5));
    EXPECT_EQ(tiles(CellRect{5, 5, 2, 1}), (std::vector<uint32_t>{1, 2}));
    // Two steps: the cut that was redone and the paste.
    EXPECT_EQ(undoableSteps(), 2u);
    menu(EditorFrameGui::ID_UNDO);
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->matrix.array, before);
}

TEST_F(ClipboardTest, FailuresAreReportedAsTheStateCodesAre)
{
    select(CellRect{0, 0, 2, 2});
    BusyClipboard busy;
    // The tool is pointed at the busy clipboard for the three commands, then set back to nullptr.
    tool().clipboard = &busy;
    menu(EditorFrameGui::ID_COPY);
    menu(EditorFrameGui::ID_CUT);
    menu(EditorFrameGui::ID_PASTE);
    tool().clipboard = nullptr;
    EXPECT_EQ(log.errors(), (std::vector<std::wstring>{L"Error trying to save data to the clipboard",
                                                      L"Error trying to save data to the clipboard",
                                                      L"Error trying to read data from the clipboard"}));
    // The failed cut cleared nothing: cell (0,0) still holds tile 1.
    EXPECT_EQ(layer->matrix.at(0, 0).tile, 1u);  // the cut cleared nothing
    EXPECT_FALSE(tool().floating());
    EXPECT_EQ(undoableSteps(), 0u);

    // A damaged block of our own format.
    ASSERT_TRUE(wxTheClipboard->Open());
    auto* data = new wxCustomDataObject(wxDataFormat(clipboardData::tilesFormat));
    // A five-byte payload in the program's own format, which decoding refuses.
    data->SetData(5, "YRBT!");
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
    log.clear();
    menu(EditorFrameGui::ID_PASTE);
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{L"The tiles on the clipboard are damaged or come from another version of Yarb."});
    EXPECT_FALSE(tool().floating());
}

TEST_F(ClipboardTest, SpritesAreCopiedWithTheirPropertiesAndTypesFoundByName)
{
    SpriteType* enemy = doc().spriteTypeList.addType();
    enemy->name = L"Enemy";
    SpriteType* coin = doc().spriteTypeList.addType();
    coin->name = L"Coin";
    layer->spriteList.sprites.push_back(Sprite{enemy, {{L"hp", L"3"}}, 40, 40});
    layer->spriteList.sprites.push_back(Sprite{coin, {}, 80, 40});
    // A click at pixel (40,40) selects the first sprite, and Ctrl adds the second to the
    // selection.
    click(wxPoint(40, 40));
    click(wxPoint(80, 40), wxMOD_CONTROL);
    menu(EditorFrameGui::ID_COPY);

    Layer& other = appendLayer(doc(), 4, 4, 16);
    document().setCurrentLayer(&other);
    document().map().changes.notify(DocumentChange::currentLayer, &other);
    chooseTool(EditorSettings::toolPencil);
    menu(EditorFrameGui::ID_PASTE);
    // Types without an image are a box of one tile (16 pixels here). They float with the middle of
    // their bounds (68, 48) under the mouse, not yet in the map.
    EXPECT_EQ(editorSettings().tool(), EditorSettings::toolSelection);
    ASSERT_TRUE(tool().floatingSprites());
    EXPECT_TRUE(other.spriteList.sprites.empty());
    EXPECT_EQ(undoableSteps(), 0u);
    moveTo(wxPoint(100, 30), false);
    ASSERT_EQ(tool().floatingSpriteList().size(), 2u);
    // The two 16-pixel boxes at (40,40) and (80,40) span x 40 to 96 and y 40 to 56, whose middle
    // is (68,48). With the mouse at (100,30) they move by (32,-18), which gives 72 and 22.
    EXPECT_EQ(tool().floatingSpriteList().front().pxX, 72);
    EXPECT_EQ(tool().floatingSpriteList().front().pxY, 22);
    EXPECT_NE(editor().statusBar->GetStatusText(EditorFrameGui::STATUS_MESSAGE).Find("Click to drop the sprites"),
              wxNOT_FOUND);
    // A click drops them there, in one step.
    click(wxPoint(100, 30));
    EXPECT_FALSE(tool().floatingSprites());
    ASSERT_EQ(other.spriteList.sprites.size(), 2u);
    EXPECT_EQ(other.spriteList.sprites.front().type, enemy);
    EXPECT_EQ(other.spriteList.sprites.front().properties, (PropertyMap{{L"hp", L"3"}}));
    EXPECT_EQ(other.spriteList.sprites.front().pxX, 72);
    // The second sprite moves by the same (32,-18): 80+32 = 112.
    EXPECT_EQ(other.spriteList.sprites.back().pxX, 112);
    EXPECT_EQ(other.spriteList.sprites.back().pxY, 22);
    EXPECT_EQ(undoLabel(), "Undo paste sprites");
    EXPECT_EQ(tool().selectedSprites().size(), 2u);  // ready to be dragged further
    EXPECT_EQ(editor().statusBar->GetStatusText(EditorFrameGui::STATUS_MESSAGE), "");
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_TRUE(other.spriteList.sprites.empty());

    // Aligned to the grid, each lands centred on a cell; Escape puts them away.
    settings.alignToGrid = true;
    menu(EditorFrameGui::ID_PASTE);
    moveTo(wxPoint(21, 21), false);
    EXPECT_EQ(tool().floatingSpriteList().front().pxX, 0);  // centred on cell (0, 1): 16 x 16 pixels
    EXPECT_EQ(tool().floatingSpriteList().front().pxY, 16);
    key(WXK_ESCAPE);
    EXPECT_FALSE(tool().floatingSprites());
    // After Escape a click pastes nothing.
    click(wxPoint(21, 21));
    EXPECT_TRUE(other.spriteList.sprites.empty());
    settings.alignToGrid = false;

    // A type the map lacks: its sprites are skipped with one warning naming it.
    coin->name = L"Gem";
    // The copied sprites still name "Coin", which this map no longer has. Each paste warns once
    // and pastes only the Enemy sprite, so two pastes leave two sprites.
    menu(EditorFrameGui::ID_PASTE);
    click(wxPoint(30, 30));
    menu(EditorFrameGui::ID_PASTE);
    click(wxPoint(30, 30));
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{
                                  L"The sprite type \"Coin\" does not exist in this map: its sprites were not pasted.",
                                  L"The sprite type \"Coin\" does not exist in this map: its sprites were not pasted."}));
    EXPECT_EQ(other.spriteList.sprites.size(), 2u);
}

TEST_F(ClipboardTest, RealKeysSelectCopyDeletePasteAndEscape)
{
    editor().Raise();
    // A condition that never holds makes this a 200 ms pause that still handles events.
    auto settle = [&] { waitUntil([] { return false; }, 200); };
    typeKey(canvas(), 'a', wxMOD_CONTROL);
    // Ctrl+A selects the whole layer, 10 x 8 cells.
    EXPECT_TRUE(waitUntil([&] { return tool().selection() == (CellRect{0, 0, 10, 8}); }));
    typeKey(canvas(), 'c', wxMOD_CONTROL);
    settle();
    TileBlock block;
    EXPECT_TRUE(clipboardTiles(block));
    EXPECT_EQ(block.width, 10u);
    typeKey(canvas(), WXK_DELETE);
    // (9,7) is the last cell of the layer, so it shows that Delete cleared the whole selection.
    EXPECT_TRUE(waitUntil([&] { return layer->matrix.at(9, 7).tile == 0; }));
    typeKey(canvas(), 'v', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return tool().floating(); }));
    typeKey(canvas(), WXK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !tool().floating(); }));
    // Ctrl+Z puts away a floating block and undoes nothing.
    typeKey(canvas(), 'v', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return tool().floating(); }));
    typeKey(canvas(), 'z', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return !tool().floating(); }));
    // Ctrl+Z undid nothing: the cell cleared by Delete stays 0.
    EXPECT_EQ(layer->matrix.at(9, 7).tile, 0u);
    typeKey(canvas(), 'd', wxMOD_CONTROL);
    settle();
    EXPECT_TRUE(tool().selection().empty());
    // The one step is the Delete; Ctrl+D only clears the selection.
    EXPECT_EQ(undoableSteps(), 1u);
}

// Two running programs: this one copies, another one started from this test program pastes.
TEST_F(ClipboardTest, AnotherRunningEditorPastesWhatThisOneCopied)
{
    layer->matrix.at(1, 0) = TileInfo{7, 2, 9, true};
    select(CellRect{0, 0, 3, 1});
    menu(EditorFrameGui::ID_COPY);

    const std::wstring out = tempDir().file(L"pasted.txt");
    // The same test program is started again, filtered to the child test below.
    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string filter = "--gtest_filter=ClipboardChild.PastesIntoItsOwnMap";
    std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The child gets this process's environment plus the output path; without that variable the
    // child test is skipped.
    env.push_back("YARB_CLIPBOARD_CHILD_OUT=" + wxString(out).utf8_string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    // This program serves the clipboard while the other one reads it.
    int status = 0;
    // waitUntil keeps handling events, so this process keeps answering the child's clipboard
    // requests. WNOHANG checks the child without blocking.
    EXPECT_TRUE(waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Each cell is written as tile, pattern, uid and empty. The 9 set as the middle cell's uid
    // arrives as 0.
    EXPECT_EQ(readFileBytes(out), "1 -1 0 0|7 2 0 1|3 -1 0 0|");
}

// Run by the test above as a program of its own.
class ClipboardChild : public SelectionTest {};

TEST_F(ClipboardChild, PastesIntoItsOwnMap)
{
    const char* out = std::getenv("YARB_CLIPBOARD_CHILD_OUT");
    // Run on its own, without the variable, the test does nothing.
    if (!out) GTEST_SKIP() << "started by AnotherRunningEditorPastesWhatThisOneCopied";
    // All cells are cleared, so the cells read below come from the paste alone.
    for (TileInfo& c : layer->matrix.array) c = TileInfo();
    menu(EditorFrameGui::ID_PASTE);
    ASSERT_TRUE(tool().floating());
    moveTo(at(0, 0), false);
    click(at(0, 0));
    std::string cells;
    for (int x = 0; x < 3; ++x) {
        const TileInfo& c = layer->matrix.at(x, 0);
        // Each cell is written as tile, pattern, uid and empty (0 or 1), ending with '|'.
        cells += std::to_string(c.tile) + " " + std::to_string(c.pattern) + " " + std::to_string(c.uid) + " " +
                 std::to_string(int(c.empty)) + "|";
    }
    writeFileBytes(wxString::FromUTF8(out).ToStdWstring(), cells);
    EXPECT_TRUE(log.records.empty());
}
