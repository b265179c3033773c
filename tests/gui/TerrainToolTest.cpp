// The terrain tool with the real palette and canvas: a terrain made from a block in one pick,
// painted and erased with mouse events, checked in the canvas's pixels and undone.
#include <set>
#include <utility>

#include <wx/statusbr.h>

#include "SelectionTestSupport.h"
#include "model/Terrain.h"

namespace {

const wxColour red(255, 0, 0);
using Cells = std::set<std::pair<int, int>>;

}  // namespace

class TerrainToolTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // An empty layer of 10 x 8 cells under a strip of 20 tiles.
        giveTileset(*layer, solidStrip(20, 16));
        for (TileInfo& c : layer->matrix.array) c = TileInfo{0, -1, 0, false};
        document().markSaved();
        chooseTool(EditorSettings::toolTerrain);
    }

    void rightClick(const wxPoint& p)
    {
        mouse(wxEVT_RIGHT_DOWN, p);
        wxMouseEvent up(wxEVT_RIGHT_UP);
        up.SetEventObject(&canvas());
        up.SetPosition(p);
        canvas().GetEventHandler()->ProcessEvent(up);
    }
    // "New terrain from block" with a layout, then a click on palette tile t.
    void newTerrainFrom(const wxString& layout, int t)
    {
        selectChoice(*palette().terrainLayoutChoice, layout);
        wxToggleButton& toggle = *palette().newTerrainToggle;
        toggle.SetValue(true);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle.GetId());
        event.SetEventObject(&toggle);
        event.SetInt(1);
        toggle.GetEventHandler()->ProcessEvent(event);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(palette().canvas);
        down.SetPosition(tileSquare(t).GetPosition() + wxPoint(8, 8));
        down.SetLeftDown(true);
        palette().canvas->GetEventHandler()->ProcessEvent(down);
    }
    // Where palette tile t lies in the palette canvas's window (the strip wraps at its width).
    wxRect tileSquare(int t)
    {
        wxRect square = palette().canvas->wrap().square(uint32_t(t));
        square.Offset(palette().canvas->CalcScrolledPosition(wxPoint(0, 0)));
        return square;
    }
    wxImage renderCanvas() { return renderToImage(160, 128, [&](wxDC& dc) { canvas().render(dc, wxRect(0, 0, 160, 128)); }); }
    // The tile a cell of `cells` shows, the map's edge counting as filled: the rule worked out here.
    static uint32_t expectedTile(const Terrain& terrain, const Cells& cells, int x, int y)
    {
        const uint8_t mask = neighboursOf(x, y, 10, 8, TerrainEdge::filled,
                                          [&](int64_t nx, int64_t ny) { return cells.count({int(nx), int(ny)}) > 0; });
        return terrain.firstTile + terrainFrame(terrain.layout, mask);
    }
    void expectPainted(const Cells& cells)
    {
        const Terrain& terrain = layer->terrains.at(0);
        const wxImage img = renderCanvas();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
                const bool in = cells.count({x, y}) > 0;
                EXPECT_EQ(layer->terrainCells.at(x, y), in ? 0 : TerrainCells::none);
                const uint32_t tile = in ? expectedTile(terrain, cells, x, y) : 0;
                EXPECT_EQ(layer->matrix.at(x, y).tile, tile);
                // Tile 0 lies below the first visible tile: the background shows.
                EXPECT_EQ(pixelAt(img, x * 16 + 8, y * 16 + 8), in ? stripTileColour(int(tile)) : wxColour(255, 255, 255));
            }
    }
    wxString statusMessage() { return editor().statusBar->GetStatusText(EditorFrame::STATUS_MESSAGE); }
};

TEST_F(TerrainToolTest, APickedBlockPaintsAndErasesWithItsEdgesAndUndoTakesBackEachStroke)
{
    EXPECT_TRUE(palette().terrainPanel->IsShown());
    EXPECT_FALSE(palette().tileModeChoice->IsShown());
    EXPECT_FALSE(palette().terrainChoice->IsEnabled());

    newTerrainFrom("Flixel AUTO 16", 2);
    ASSERT_EQ(layer->terrains.size(), 1u);
    EXPECT_EQ(layer->terrains[0].name, L"Terrain 1");
    EXPECT_EQ(layer->terrains[0].layout, TerrainLayout::flixelAuto);
    EXPECT_EQ(layer->terrains[0].firstTile, 2u);
    EXPECT_FALSE(palette().newTerrainToggle->GetValue());
    EXPECT_EQ(palette().terrainChoice->GetStringSelection(), "Terrain 1");
    EXPECT_EQ(editorSettings().terrainAmong(1), 0);

    // An L dragged with the left button, touching the map's left edge.
    press(at(0, 2));
    for (const wxPoint& p : {at(1, 2), at(2, 2), at(2, 3), at(2, 4)}) moveTo(p);
    release(at(2, 4));
    const Cells shape{{0, 2}, {1, 2}, {2, 2}, {2, 3}, {2, 4}};
    expectPainted(shape);

    // A right click takes one cell out; its neighbours change their edges.
    rightClick(at(2, 3));
    Cells erased = shape;
    erased.erase({2, 3});
    expectPainted(erased);
    EXPECT_EQ(undoableSteps(), 3u);  // the terrain, the stroke, the click

    sendMenu(editor(), EditorFrameGui::ID_UNDO);
    expectPainted(shape);
    sendMenu(editor(), EditorFrameGui::ID_UNDO);
    expectPainted(Cells());
    EXPECT_TRUE(layer->terrainCells.empty());
    sendMenu(editor(), EditorFrameGui::ID_REDO);
    expectPainted(shape);
}

TEST_F(TerrainToolTest, FillModeFillsTheBucketsRegionAndTheRightButtonDoesNothingThere)
{
    newTerrainFrom("Flixel AUTO 16", 2);
    selectChoice(*palette().terrainModeChoice, "Fill");
    EXPECT_TRUE(editorSettings().terrainFill());
    const size_t before = undoableSteps();
    rightClick(at(4, 4));
    EXPECT_EQ(undoableSteps(), before);
    click(at(4, 4));
    Cells all;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) all.insert({x, y});
    expectPainted(all);
    EXPECT_EQ(undoableSteps(), before + 1);
}

TEST_F(TerrainToolTest, WithoutATerrainTheStatusBarSaysHowToMakeOne)
{
    click(at(3, 3));
    EXPECT_EQ(statusMessage(), noTerrainHint());
    EXPECT_TRUE(layer->terrainCells.empty());
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(TerrainToolTest, ABlockPastTheStripsEndIsRefusedWithTheLayoutsNeed)
{
    newTerrainFrom("Blob 47", 2);
    Terrain wanted;
    wanted.layout = TerrainLayout::blob47;
    wanted.firstTile = 2;
    wxString problem;
    ASSERT_FALSE(wanted.fitsStrip(20, &problem));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{problem.ToStdWstring()});
    EXPECT_TRUE(layer->terrains.empty());
    EXPECT_EQ(undoableSteps(), 0u);
    EXPECT_FALSE(palette().newTerrainToggle->GetValue());

    // A second terrain is numbered after the first.
    newTerrainFrom("Flixel ALT 16", 0);
    newTerrainFrom("Blob 47", 0);
    ASSERT_EQ(layer->terrains.size(), 1u);
    giveTileset(*layer, solidStrip(48, 16));
    newTerrainFrom("Blob 47", 1);
    ASSERT_EQ(layer->terrains.size(), 2u);
    EXPECT_EQ(layer->terrains[1].name, L"Terrain 2");
    EXPECT_EQ(editorSettings().terrainAmong(2), 1);
}

TEST_F(TerrainToolTest, ThePaletteMarksTheBlocksTilesWithTheirNeighbourPatterns)
{
    newTerrainFrom("Flixel AUTO 16", 2);
    const wxSize size = palette().canvas->GetClientSize();
    const wxImage img = renderToImage(size.x, size.y, [&](wxDC& dc) { palette().canvas->render(dc, wxRect(size)); });
    const wxColour black(0, 0, 0), white(255, 255, 255), grey(96, 96, 96);
    // The 3 x 3 mark at (1, 1) of a tile: squares of 2 pixels, 1 apart, in a black frame.
    auto square = [&](int t, int col, int row) {
        const wxPoint p = tileSquare(t).GetPosition();
        return pixelAt(img, p.x + 2 + col * 3, p.y + 2 + row * 3);
    };
    auto corner = [&](int t) { return pixelAt(img, tileSquare(t).x + 1, tileSquare(t).y + 1); };
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(f);
        const int t = 2 + f;
        if (!wxRect(size).Contains(tileSquare(t))) continue;
        EXPECT_EQ(corner(t), black);
        EXPECT_EQ(square(t, 1, 1), white);
        const uint8_t pattern = framePattern(TerrainLayout::flixelAuto, uint32_t(f));
        EXPECT_EQ(square(t, 1, 0), (pattern & north) ? white : grey);
        EXPECT_EQ(square(t, 2, 1), (pattern & east) ? white : grey);
        EXPECT_EQ(square(t, 1, 2), (pattern & south) ? white : grey);
        EXPECT_EQ(square(t, 0, 1), (pattern & west) ? white : grey);
    }
    // Tiles outside the block carry no mark.
    EXPECT_EQ(corner(1), stripTileColour(1));
    if (wxRect(size).Contains(tileSquare(18))) {
        EXPECT_EQ(corner(18), stripTileColour(18));
    }
}

TEST_F(TerrainToolTest, CellsWhoseTileTheStripLostAreOutlinedInRedAndNamedInTheStatusBar)
{
    newTerrainFrom("Flixel AUTO 16", 2);
    press(at(2, 3));
    moveTo(at(3, 3));
    moveTo(at(4, 3));
    release(at(4, 3));
    // A shorter strip: the row's left end (tile 4) stays, its middle (12) and right end (10) go.
    giveTileset(*layer, solidStrip(8, 16));
    ASSERT_EQ(layer->matrix.at(2, 3).tile, 4u);
    canvas().tileCursorX = -1;
    const wxImage img = renderCanvas();
    for (int x : {3, 4}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixelAt(img, x * 16, 48), red);
        EXPECT_EQ(pixelAt(img, x * 16 + 15, 63), red);
        EXPECT_EQ(pixelAt(img, x * 16 + 1, 49), red);
        EXPECT_EQ(pixelAt(img, x * 16 + 8, 56), wxColour(255, 255, 255));
    }
    EXPECT_EQ(pixelAt(img, 32, 48), stripTileColour(4));
    EXPECT_EQ(pixelAt(img, 40, 40), wxColour(255, 255, 255));

    moveTo(at(3, 3), false);
    EXPECT_EQ(statusMessage(), "Terrain \"Terrain 1\" has no tile for E W");
    moveTo(at(4, 3), false);
    EXPECT_EQ(statusMessage(), "Terrain \"Terrain 1\" has no tile for W");
    moveTo(at(2, 3), false);
    EXPECT_EQ(statusMessage(), "");
}

TEST_F(TerrainToolTest, KeyTChoosesTheToolAndEscapeEndsAStroke)
{
    chooseTool(EditorSettings::toolPencil);
    EXPECT_FALSE(palette().terrainPanel->IsShown());
    key('T');
    EXPECT_EQ(editorSettings().tool(), EditorSettings::toolTerrain);
    EXPECT_TRUE(palette().toolButtons[EditorSettings::toolTerrain]->GetValue());
    updateUI();
    EXPECT_TRUE(editor().menuItemTools[EditorSettings::toolTerrain]->IsChecked());

    newTerrainFrom("Flixel AUTO 16", 2);
    press(at(1, 1));
    moveTo(at(2, 1));
    key(WXK_ESCAPE);
    EXPECT_FALSE(canvas().HasCapture());
    moveTo(at(3, 1));  // the button still held: the stroke is over
    release(at(3, 1));
    expectPainted(Cells{{1, 1}, {2, 1}});
    EXPECT_EQ(undoableSteps(), 2u);
}
