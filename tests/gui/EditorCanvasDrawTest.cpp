// Pixels of the editor canvas, rendered into memory device contexts. No text is drawn here.
#include "CanvasTestSupport.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"

namespace {

// Colours the canvas is expected to draw: white for an empty background, green for the current
// layer's outline, and blue for the tile cursor.
const wxColour white(255, 255, 255);
const wxColour outlineGreen(0, 192, 0);
const wxColour cursorBlue(0, 0, 255);
const wxColour red(255, 0, 0);

wxColour tileColour(int t)
{
    return stripTileColour(t);
}

}  // namespace

class CanvasDrawTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The canvas reads this fixture's settings on every render, so each case can change them
        // before drawing.
        canvas().settingsSource = [this] { return settings; };
    }

    EditorCanvas& canvas() { return *editor().canvas; }

    // Sets the zoom in the editor settings, then renders the whole w x h area.
    wxImage render(int w, int h, float zoom = 1.0f)
    {
        editorSettings().editorZoom = zoom;
        return renderToImage(w, h, [&](wxDC& dc) { canvas().render(dc, wxRect(0, 0, w, h)); });
    }

    CanvasSettings settings;
};

TEST_F(CanvasDrawTest, TilesLieWhereTheZoomPutsThemAsSharpSquares)
{
    Layer& layer = appendLayer(doc(), 4, 3, 16, 1);
    layer.matrix.at(2, 1).tile = 3;
    struct Case {
        float zoom;
        int side;
    };
    // The cell side is 16 * zoom: zoom 0.25 gives 4, zoom 16 gives 256.
    for (const Case c : {Case{0.25f, 4}, Case{1.0f, 16}, Case{3.0f, 48}, Case{4.0f, 64}, Case{16.0f, 256}}) {
        // The image is one cell wider and taller than the 4 x 3 layer, so the background shows
        // beyond it.
        const wxImage img = render(5 * c.side, 4 * c.side, c.zoom);
        const wxRect cell(2 * c.side, c.side, c.side, c.side);
        EXPECT_TRUE(solidRect(img, cell, tileColour(3))) << "zoom " << c.zoom;
        // The neighbours of cell (2, 1) hold tile 1. Checking the pixel just outside on the left,
        // the bottom right and below shows the tile doesn't spread past its square.
        EXPECT_EQ(pixelAt(img, cell.x - 1, cell.y), tileColour(1)) << "zoom " << c.zoom;
        EXPECT_EQ(pixelAt(img, cell.x + c.side, cell.y + c.side - 1), tileColour(1)) << "zoom " << c.zoom;
        EXPECT_EQ(pixelAt(img, cell.x, cell.y + c.side), tileColour(1)) << "zoom " << c.zoom;
        // Right of and below the layer lies the background.
        EXPECT_EQ(pixelAt(img, 4 * c.side, 0), white) << "zoom " << c.zoom;
        EXPECT_EQ(pixelAt(img, 0, 3 * c.side), white) << "zoom " << c.zoom;
    }
}

TEST_F(CanvasDrawTest, PixelArtIsScaledByWholeBlocksWithoutSmoothing)
{
    // One 4 x 4 tile whose every pixel has its own colour.
    wxImage strip(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) strip.SetRGB(x, y, static_cast<unsigned char>(30 * x), static_cast<unsigned char>(60 * y), 7);
    Layer& layer = appendLayer(doc(), 1, 1, 4, 1);
    // Replaces the 8-tile strip with this 8 x 4 image: two 4-pixel tiles, with tile 1 the right
    // half.
    giveTileset(layer, strip);
    for (int zoom : {3, 4, 5}) {
        const wxImage img = render(4 * zoom, 4 * zoom, float(zoom));
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
                EXPECT_TRUE(solidRect(img, wxRect(sx * zoom, sy * zoom, zoom, zoom),
                                      wxColour(static_cast<unsigned char>(30 * (sx + 4)), static_cast<unsigned char>(60 * sy), 7)))
                    << "zoom " << zoom << " source pixel " << sx << "," << sy;
    }
}

TEST_F(CanvasDrawTest, LayerOffsetsMoveTheOriginOfEveryLayer)
{
    Layer& top = appendLayer(doc(), 4, 1, 16, 2);
    top.pxOffsetX = -32;
    appendLayer(doc(), 4, 1, 16, 3);
    doc().layerList.updateBounds();
    // The bounds start at x -32, so the top layer is drawn from device x 0 and the lower one from
    // 32 * zoom, under the top layer until 64 * zoom.
    ASSERT_EQ(doc().layerList.minPxX, -32);
    for (float zoom : {1.0f, 2.0f}) {
        const int z = int(zoom);
        const wxImage img = render(120 * z, 20 * z, zoom);
        EXPECT_TRUE(solidRect(img, wxRect(0, 0, 64 * z, 16 * z), tileColour(2))) << zoom;     // top layer from x 0
        EXPECT_TRUE(solidRect(img, wxRect(64 * z, 0, 32 * z, 16 * z), tileColour(3))) << zoom;  // lower one from 32 * zoom
        // Both layers end at map x 64, which is device x 96 * zoom, and the background follows.
        EXPECT_EQ(pixelAt(img, 96 * z, 0), white);
    }
}

TEST_F(CanvasDrawTest, OnlyTilesFromTheLowestDrawnNumberToTheEndOfTheStripAreDrawn)
{
    Layer& layer = appendLayer(doc(), 4, 1, 16, 0);
    layer.matrix.at(1, 0).tile = 1;
    layer.matrix.at(2, 0).tile = 2;
    layer.matrix.at(3, 0).tile = 9;  // past the 8-tile strip
    // Cases show hide mode 0 drawing tile 1, mode 2 hiding it on any layer, and mode 1 hiding it
    // only on the current layer. Tile 0 and tile 9 are never drawn.
    layer.firstCollidable = 2;
    struct Case {
        int hideMode;
        bool current;
        bool cell1Drawn;
    };
    for (const Case c : {Case{0, true, true}, Case{2, false, false}, Case{1, false, true}, Case{1, true, false}}) {
        settings.hideNonCollidable = c.hideMode;
        document().setCurrentLayer(c.current ? &layer : nullptr);
        const wxImage img = render(80, 20);
        EXPECT_EQ(pixelAt(img, 5, 5), white) << "tile 0 is below firstVisible";
        // Device x 21 lies in cell 1 (pixels 16 to 31), which holds the non-collidable tile 1.
        EXPECT_EQ(pixelAt(img, 21, 5), c.cell1Drawn ? tileColour(1) : white) << "mode " << c.hideMode;
        EXPECT_EQ(pixelAt(img, 37, 5), tileColour(2)) << "mode " << c.hideMode;
        EXPECT_EQ(pixelAt(img, 53, 5), white) << "tile 9 is past the strip";
    }
}

TEST_F(CanvasDrawTest, HidingOptionsChooseTheLayersDrawnAndTheOutlineStays)
{
    // A, B, C, D in list order (A on top), side by side, one cell each.
    Layer* layers[4];
    for (int i = 0; i < 4; ++i) {
        layers[i] = &appendLayer(doc(), 1, 1, 16, uint32_t(i + 1));
        // Layers sit 20 pixels apart with 16-pixel cells and 2 pixels down, leaving background
        // round each cell for the outline to show on.
        layers[i]->pxOffsetX = 20 * i;
        layers[i]->pxOffsetY = 2;
    }
    doc().layerList.updateBounds();
    Layer& b = *layers[1];
    document().setCurrentLayer(&b);
    auto drawn = [&](const wxImage& img) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += pixelAt(img, 20 * i + 8, 10) == tileColour(i + 1) ? "ABCD"[i] : '-';
        return s;
    };
    struct Case {
        int hideLayers;
        bool bHidden;
        const char* expected;
    };
    // Mode 2 draws all four. Mode 0 leaves out A, above the current B, while B is shown, and
    // leaves out only B once B is hidden. Mode 1 draws B alone, and nothing once B is hidden.
    for (const Case c : {Case{2, false, "ABCD"}, Case{0, false, "-BCD"}, Case{0, true, "A-CD"}, Case{1, false, "-B--"},
                         Case{1, true, "----"}}) {
        settings.hideLayers = c.hideLayers;
        b.hidden = c.bHidden;
        const wxImage img = render(100, 24);
        EXPECT_EQ(drawn(img), c.expected) << "mode " << c.hideLayers << " hidden " << c.bHidden;
        // The outline round B: one pixel outside its cell on every side.
        EXPECT_EQ(pixelAt(img, 19, 10), outlineGreen);
        EXPECT_EQ(pixelAt(img, 36, 10), outlineGreen);
        EXPECT_EQ(pixelAt(img, 28, 1), outlineGreen);
        EXPECT_EQ(pixelAt(img, 28, 18), outlineGreen);
    }
}

TEST_F(CanvasDrawTest, TheCursorIsASquareOnTheCurrentLayerUnlessParallaxOrUnalignedSprites)
{
    Layer& layer = appendLayer(doc(), 4, 4, 16, 1);
    layer.pxOffsetX = 8;
    doc().layerList.updateBounds();
    document().setCurrentLayer(&layer);
    canvas().tileCursorX = 2;
    canvas().tileCursorY = 1;
    const wxImage img = render(160, 100, 2.0f);
    // At zoom 2 a cell is 32 pixels, and the 8-pixel layer offset adds 16: cell (2, 1) starts at
    // (2 * 32 + 16, 32).
    const wxRect square(2 * 32 + 16, 32, 32, 32);
    EXPECT_EQ(pixelAt(img, square.x, square.y + 10), cursorBlue);
    EXPECT_EQ(pixelAt(img, square.GetRight(), square.y + 10), cursorBlue);
    EXPECT_EQ(pixelAt(img, square.x + 10, square.GetBottom()), cursorBlue);
    // The cursor outline is one pixel wide; the pixels just inside and just outside it show the
    // tile.
    EXPECT_EQ(pixelAt(img, square.x + 1, square.y + 10), tileColour(1));
    EXPECT_EQ(pixelAt(img, square.GetRight() + 1, square.y + 10), tileColour(1));

    settings.parallaxTest = true;
    // In the parallax test no cursor is drawn.
    EXPECT_EQ(pixelAt(render(160, 100, 2.0f), square.x, square.y + 10), tileColour(1));
    settings.parallaxTest = false;
    editorSettings().setTool(EditorSettings::toolSprite);
    // With the sprite tool the cursor shows only when sprites align to the grid.
    EXPECT_EQ(pixelAt(render(160, 100, 2.0f), square.x, square.y + 10), tileColour(1));
    settings.alignToGrid = true;
    EXPECT_EQ(pixelAt(render(160, 100, 2.0f), square.x, square.y + 10), cursorBlue);
    canvas().tileCursorX = 4;  // off the grid
    // Column 4 is past the 4-cell layer, so no cursor is drawn there.
    EXPECT_EQ(pixelAt(render(160, 100, 2.0f), square.x + 32, square.y + 10), tileColour(1));
}

TEST_F(CanvasDrawTest, ParallaxShiftsLayersByTheirScrollFactorAndShowsTheScreen)
{
    // 40 x 30 cells of 16 pixels: bounds 641 x 481; the screen is 320 x 240.
    Layer& still = appendLayer(doc(), 40, 30, 16, 0);
    still.matrix.at(10, 8).tile = 4;
    still.scrollFactorX = still.scrollFactorY = 100;
    Layer& fixed = appendLayer(doc(), 40, 30, 16, 0);
    fixed.matrix.at(20, 20).tile = 5;
    fixed.scrollFactorX = fixed.scrollFactorY = 0;
    settings.parallaxTest = true;

    // Camera at 0: parX = 160, parY = 120. The factor-0 layer moves by -160, -120.
    wxImage img = render(660, 500);
    // The factor-100 layer's tile at cell (10, 8) stays at its own place, (160, 128).
    EXPECT_TRUE(solidRect(img, wxRect(160, 128, 16, 16), tileColour(4)));
    EXPECT_TRUE(solidRect(img, wxRect(320 - 160, 320 - 120, 16, 16), tileColour(5)));
    EXPECT_EQ(pixelAt(img, 320, 320), white);
    EXPECT_EQ(pixelAt(img, 319, 100), cursorBlue);  // the screen's right edge (stock blue pen)
    EXPECT_EQ(pixelAt(img, 320, 100), white);
    // The screen's bottom edge is at y 239.
    EXPECT_EQ(pixelAt(img, 100, 239), cursorBlue);

    // Camera at 50, 50: parX = 160 - 50 * 481 / 100 = -80.5, parY = 120 - 50 * 361 / 100 = -60.5.
    settings.cameraX = settings.cameraY = 50;
    img = render(660, 500);
    EXPECT_TRUE(solidRect(img, wxRect(161, 128, 15, 16), tileColour(4)));  // the screen's edge lies on x 160
    // The factor-0 layer moves by -parX and -parY, 80.5 and 60.5, which land it 80 and 60 pixels
    // down and right.
    EXPECT_TRUE(solidRect(img, wxRect(320 + 80, 320 + 60, 16, 16), tileColour(5)));
    // The screen now starts at 50 * 321 / 100 = 160, 50 * 241 / 100 = 120.
    EXPECT_EQ(pixelAt(img, 160, 200), cursorBlue);
    EXPECT_EQ(pixelAt(img, 159, 200), white);

    settings.parallaxTest = false;
    img = render(660, 500);
    // Without the parallax test, the factor-0 tile is back at its cell's place, 20 * 16 = 320.
    EXPECT_TRUE(solidRect(img, wxRect(320, 320, 16, 16), tileColour(5)));
}

TEST_F(CanvasDrawTest, SpritesShowTheirImageOrALabelledBoxInLayerOrder)
{
    // Three types: one named without an image, one with neither name nor image, and one with an
    // image.
    SpriteType& label = *doc().spriteTypeList.addType();
    label.name = L"Spawn";
    SpriteType& unnamed = *doc().spriteTypeList.addType();
    unnamed.name.clear();
    SpriteType& picture = *doc().spriteTypeList.addType();
    wxImage solid(10, 10);
    solid.SetRGB(wxRect(0, 0, 10, 10), 9, 99, 199);
    picture.image = toPicture(solid);
    picture.imgPath.set(L"/images/picture.png");

    Layer& top = appendLayer(doc(), 2, 1, 16, 0);
    Layer& bottom = appendLayer(doc(), 6, 2, 16, 0);
    top.matrix.at(0, 0).tile = 2;  // covers the first cell of the layer below
    // Sprite positions are in layer pixels and doubled at zoom 2: (40, 0) draws at (80, 0), (60,
    // 2) at (120, 4), and (80, 0) at (160, 0).
    bottom.addSprite(&label, 0, 0);
    bottom.addSprite(&label, 40, 0);
    bottom.addSprite(&picture, 60, 2);
    bottom.addSprite(&unnamed, 80, 0);
    const wxImage img = render(240, 60, 2.0f);

    // Below the top layer's tile the first box is hidden.
    EXPECT_TRUE(solidRect(img, wxRect(0, 0, 32, 32), tileColour(2)));
    // A type without an image: a box of one tile of its layer, 32 x 32 at zoom 2, outlined, with
    // its name inside (some pixels of the text, whatever the font).
    const wxColour boxGrey(96, 96, 96);
    for (const wxPoint& edge : {wxPoint(80, 0), wxPoint(111, 0), wxPoint(80, 31), wxPoint(111, 31)})
        EXPECT_EQ(pixelAt(img, edge.x, edge.y), white) << edge.x << "," << edge.y;
    // A pixel inside the box near its corner, away from the text, shows the box's grey.
    EXPECT_EQ(pixelAt(img, 110, 30), boxGrey);
    int labelPixels = 0;
    for (int y = 1; y < 31; ++y)
        for (int x = 81; x < 111; ++x) labelPixels += pixelAt(img, x, y) != boxGrey;
    EXPECT_GT(labelPixels, 10);
    // One without a name is the box alone.
    EXPECT_TRUE(solidRect(img, wxRect(161, 1, 30, 30), boxGrey));
    EXPECT_EQ(pixelAt(img, 160, 0), white);
    // The picture scaled to 20 x 20 at (120, 4), its box on its edge.
    EXPECT_TRUE(solidRect(img, wxRect(121, 5, 18, 18), wxColour(9, 99, 199)));
    EXPECT_EQ(pixelAt(img, 120, 10), white);
    EXPECT_EQ(pixelAt(img, 139, 10), white);
    EXPECT_EQ(pixelAt(img, 140, 10), white);  // background beyond it
    EXPECT_EQ(pixelAt(img, 130, 24), white);
}

TEST_F(CanvasDrawTest, OnlyTheUpdateRectangleIsDrawn)
{
    appendLayer(doc(), 8, 8, 16, 1);
    const wxColour marker(1, 2, 3);
    const wxImage img = renderToImage(
        128, 128, [&](wxDC& dc) { canvas().render(dc, wxRect(16, 32, 20, 10)); }, marker);
    EXPECT_TRUE(solidRect(img, wxRect(16, 32, 20, 10), tileColour(1)));
    EXPECT_EQ(pixelAt(img, 15, 35), marker);
    EXPECT_EQ(pixelAt(img, 36, 35), marker);
    EXPECT_EQ(pixelAt(img, 20, 31), marker);
    EXPECT_EQ(pixelAt(img, 20, 42), marker);
}

TEST_F(CanvasDrawTest, TheIdleUpdateTakesTheMapColourAndSize)
{
    appendLayer(doc(), 10, 5, 16, 0);  // every cell below firstVisible: only background
    doc().map.bgColor = {12, 34, 56};
    editorSettings().editorZoom = 2.0f;
    updateUI();
    // Each axis gets one extra pixel, then the zoom: (10 * 16 + 1) * 2 = 322 and (5 * 16 + 1) * 2
    // = 162.
    EXPECT_EQ(canvas().mapVirtualSize(), wxSize(322, 162));
    const wxImage img = render(40, 40, 2.0f);
    // The map's background colour is used in place of the white default.
    EXPECT_EQ(pixelAt(img, 10, 10), wxColour(12, 34, 56));
}

TEST_F(CanvasDrawTest, ScrollingMovesTheDrawingAndTheMouseMappingAlike)
{
    Layer& layer = appendLayer(doc(), 200, 4, 16, 1);
    layer.matrix.at(5, 0).tile = 3;
    document().setCurrentLayer(&layer);
    updateUI();  // the virtual size: 3201 pixels wide
    canvas().Scroll(50, 0);  // 1 pixel per unit
    ASSERT_EQ(canvas().CalcUnscrolledPosition(wxPoint(0, 0)), wxPoint(50, 0));
    const wxImage img = render(100, 40);
    // Tile 3 in cell 5 lies at map x 80, and after a 50-pixel scroll it lands at device x 30.
    EXPECT_TRUE(solidRect(img, wxRect(80 - 50, 0, 16, 16), tileColour(3)));
    EXPECT_EQ(pixelAt(img, 80 - 51, 5), tileColour(1));

    // Device x 31 plus the 50-pixel scroll is map x 81, which is cell 81 / 16 = 5.
    sendMouse(canvas(), wxEVT_MOTION, 31, 5);
    EXPECT_EQ(canvas().tileCursorX, 5);
    // With no layer offset, the map and layer pixels match; the tile shown is column 5, row 0,
    // holding tile 3.
    EXPECT_EQ(editor().statusBar->GetStatusText(EditorFrameGui::STATUS_POSITION),
              "Map Px[ 81;  5] | Layer Px[ 81;  5] Tile[ 5; 0] #3");
}
