// The palette's tile modes with the pencil and the bucket: random sets, pattern sets and stamps,
// chosen and picked with real events sent to the palette, painted with real events on the canvas.
#include <map>

#include "SelectionTestSupport.h"

class PaletteModesTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        editorSettings().random.seed(12345);
    }
    PaletteCanvas& strip() { return *palette().canvas; }
    void chooseMode(const wxString& item) { selectChoice(*palette().tileModeChoice, item); }
    // A click on palette tile t (zoom 1, 16-pixel tiles).
    void pick(int t, int modifiers = wxMOD_NONE)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(&strip());
        down.SetPosition(wxPoint(t * 16 + 8, 8));
        down.SetLeftDown(true);
        down.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        strip().GetEventHandler()->ProcessEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(&strip());
        up.SetPosition(wxPoint(t * 16 + 8, 8));
        strip().GetEventHandler()->ProcessEvent(up);
    }
    // Which palette tiles carry the highlight's dark outer ring.
    std::vector<int> highlightedTiles()
    {
        const wxImage img = renderToImage(128, 16, [&](wxDC& dc) { strip().render(dc, wxRect(0, 0, 128, 16)); });
        std::vector<int> tiles;
        for (int t = 0; t < 8; ++t)
            if (pixelAt(img, t * 16, 8) == wxColour(0, 0, 0) && pixelAt(img, t * 16 + 2, 8) == wxColour(255, 255, 255))
                tiles.push_back(t);
        return tiles;
    }
    void fillLayer(uint32_t tile)
    {
        for (TileInfo& c : layer->matrix.array) c = TileInfo{tile, -1, 0, false};
    }
};

TEST_F(PaletteModesTest, TheChoiceIsEnabledAndAffectComplexIsNot)
{
    EXPECT_TRUE(palette().tileModeChoice->IsEnabled());
    EXPECT_FALSE(palette().affectComplexCheck->IsEnabled());
    const int modes[] = {EditorSettings::tilesSimple, EditorSettings::tilesRandom, EditorSettings::tilesPattern,
                         EditorSettings::tilesComplex};
    const wxString items[] = {"Simple (1x1)", "Random sets (1x1)", "Pattern sets (1x1)", "Complex"};
    for (int i : {3, 1, 2, 0}) {
        chooseMode(items[i]);
        EXPECT_EQ(editorSettings().tileMode(), modes[i]);
    }
}

TEST_F(PaletteModesTest, RandomSetsPaintEachCellWithAPickedTileAndRedoRepeatsThem)
{
    chooseMode("Random sets (1x1)");
    chooseTool(EditorSettings::toolPencil);
    pick(2);
    pick(4, wxMOD_CONTROL);
    pick(6, wxMOD_CONTROL);
    EXPECT_EQ(layer->pickedTiles, (std::vector<uint32_t>{2, 4, 6}));
    EXPECT_EQ(highlightedTiles(), (std::vector<int>{2, 4, 6}));
    pick(5, wxMOD_CONTROL);
    pick(5, wxMOD_CONTROL);  // a second Ctrl+click takes it out again
    EXPECT_EQ(highlightedTiles(), (std::vector<int>{2, 4, 6}));

    fillLayer(1);
    layer->matrix.at(5, 0) = TileInfo{4, 9, 3, true};  // already a tile of the set: left alone
    press(at(0, 0));
    for (int c = 1; c < 10; ++c) moveTo(at(c, 0));
    release(at(9, 0));
    std::vector<TileInfo> painted(layer->matrix.array.begin(), layer->matrix.array.begin() + 10);
    for (int c = 0; c < 10; ++c) {
        const uint32_t t = painted[size_t(c)].tile;
        EXPECT_TRUE(t == 2 || t == 4 || t == 6) << c;
    }
    EXPECT_EQ(painted[5], (TileInfo{4, 9, 3, true}));
    EXPECT_EQ(layer->matrix.at(0, 1).tile, 1u);
    EXPECT_EQ(undoLabel(), "Undo draw tiles");

    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->matrix.at(0, 0).tile, 1u);
    menu(EditorFrameGui::ID_REDO);
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), layer->matrix.array.begin()));

    // The bucket fills its region the same way, about evenly.
    chooseTool(EditorSettings::toolBucket);
    const uint32_t counter = doc().uidCounter;
    click(at(3, 5));
    std::map<uint32_t, int> drawn;
    for (size_t i = 10; i < layer->matrix.array.size(); ++i) ++drawn[layer->matrix.array[i].tile];
    EXPECT_EQ(drawn.size(), 3u);
    for (const auto& [tile, n] : drawn) EXPECT_GT(n, 12) << tile;  // 70 cells, 3 tiles
    EXPECT_EQ(undoLabel(), "Undo bucket");
    const std::vector<TileInfo> filled = layer->matrix.array;
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->matrix.at(3, 5).tile, 1u);
    EXPECT_EQ(doc().uidCounter, counter);
    menu(EditorFrameGui::ID_REDO);
    EXPECT_EQ(layer->matrix.array, filled);
}

TEST_F(PaletteModesTest, PatternSetsRepeatFromTheLayersOriginWithoutAPatternNumber)
{
    chooseMode("Pattern sets (1x1)");
    pick(3);
    pick(5, wxMOD_CONTROL);
    pick(7, wxMOD_CONTROL);
    EXPECT_EQ(highlightedTiles(), (std::vector<int>{3, 5, 7}));
    chooseTool(EditorSettings::toolPencil);
    fillLayer(1);
    press(at(4, 2));
    moveTo(at(5, 2));
    moveTo(at(6, 2));
    release(at(6, 2));
    // Cell (c, r) takes the pattern's cell c mod 3, whatever cell the stroke began on.
    EXPECT_EQ(tiles(CellRect{3, 2, 5, 1}), (std::vector<uint32_t>{1, 5, 7, 3, 1}));

    chooseTool(EditorSettings::toolBucket);
    fillLayer(2);
    click(at(9, 7));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const TileInfo& cell = layer->matrix.at(x, y);
            EXPECT_EQ(cell.tile, std::vector<uint32_t>({3, 5, 7})[size_t(x % 3)]) << x << "," << y;
            EXPECT_EQ(cell.pattern, -1);
        }
}

TEST_F(PaletteModesTest, ComplexStampsTileAtWholeStampStepsWithAnOutlinePreview)
{
    chooseMode("Complex");
    // A run dragged across the palette from tile 3 back to tile 1.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(&strip());
    down.SetPosition(wxPoint(3 * 16 + 4, 8));
    down.SetLeftDown(true);
    strip().GetEventHandler()->ProcessEvent(down);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(&strip());
    motion.SetPosition(wxPoint(1 * 16 + 4, 30));  // below the strip: still along it
    motion.SetLeftDown(true);
    strip().GetEventHandler()->ProcessEvent(motion);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(&strip());
    up.SetPosition(motion.GetPosition());
    strip().GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(layer->stamp.width, 3u);
    EXPECT_EQ(highlightedTiles(), (std::vector<int>{1, 2, 3}));

    chooseTool(EditorSettings::toolPencil);
    fillLayer(7);
    press(at(0, 1));
    for (int c = 1; c <= 7; ++c) moveTo(at(c, 1));
    moveTo(at(7, 2));  // a row down: the next row of stamps starts one stamp height lower
    release(at(7, 2));
    EXPECT_EQ(tiles(CellRect{0, 1, 10, 1}), (std::vector<uint32_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 7}));
    EXPECT_EQ(tiles(CellRect{0, 2, 10, 1}), (std::vector<uint32_t>{7, 7, 7, 7, 7, 7, 1, 2, 3, 7}));
    EXPECT_EQ(layer->matrix.at(1, 1).uid, 0u);
    EXPECT_EQ(undoLabel(), "Undo stamp");
    EXPECT_EQ(undoableSteps(), 1u);
    menu(EditorFrameGui::ID_UNDO);
    for (uint32_t t : tiles(CellRect{0, 1, 10, 2})) EXPECT_EQ(t, 7u);

    // The stamp's outline under the mouse, three cells wide (the tile cursor is its first cell).
    moveTo(at(2, 4), false);
    const wxImage img = render(160, 128);
    const wxColour blue(0, 0, 255), white(255, 255, 255);
    for (const wxPoint p : {wxPoint(60, 64), wxPoint(79, 64), wxPoint(79, 79), wxPoint(60, 79)}) {  // beside the cursor
        const wxColour c = pixelAt(img, p.x, p.y);
        EXPECT_TRUE(c == blue || c == white) << p.x << "," << p.y << ": " << c.GetAsString(wxC2S_HTML_SYNTAX);
    }
    EXPECT_EQ(pixelAt(img, 84, 70), stripTileColour(7));
}

TEST_F(PaletteModesTest, TheSelectionCanBecomeTheStamp)
{
    drag(at(1, 1), at(2, 2));
    const std::vector<uint32_t> block = tiles(CellRect{1, 1, 2, 2});
    menu(EditorFrameGui::ID_USE_AS_STAMP);
    EXPECT_EQ(editorSettings().tileMode(), EditorSettings::tilesComplex);
    EXPECT_EQ(palette().tileModeChoice->GetStringSelection(), "Complex");
    EXPECT_EQ(editorSettings().tool(), EditorSettings::toolPencil);
    EXPECT_TRUE(palette().toolButtons[0]->GetValue());
    click(at(6, 5));
    EXPECT_EQ(tiles(CellRect{6, 5, 2, 2}), block);

    // Without a selection it says so.
    chooseTool(EditorSettings::toolSelection);
    key(WXK_ESCAPE);
    menu(EditorFrameGui::ID_USE_AS_STAMP);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Nothing is selected to use as a stamp."});
}
