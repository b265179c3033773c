// View > Show grid: the current layer's cell edges over the tiles, in memory-DC renders.
#include <wx/menu.h>

#include "CanvasTestSupport.h"
#include "editor/CanvasGrid.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"

namespace {

// A half-transparent dash colour over a tile's colour, channel by channel.
wxColour over(const wxColour& tile, bool light)
{
    const int add = light ? 128 : 0;
    return wxColour(static_cast<unsigned char>(add + tile.Red() / 2), static_cast<unsigned char>(add + tile.Green() / 2),
                    static_cast<unsigned char>(add + tile.Blue() / 2));
}

// Dashes of two pixels, dark first, counted from the map's edge.
bool lightAt(int logical)
{
    return (logical / CanvasGrid::dash) % 2 == 1;
}

int distance(const wxColour& a, const wxColour& b)
{
    return std::max({std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()), std::abs(a.Blue() - b.Blue())});
}

}  // namespace

class CanvasGridTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        canvas().settingsSource = [this] { return settings; };
    }

    EditorCanvas& canvas() { return *editor().canvas; }
    wxImage render(int w, int h, float zoom = 1.0f, const wxRect& update = wxRect())
    {
        editorSettings().editorZoom = zoom;
        const wxRect area = update.IsEmpty() ? wxRect(0, 0, w, h) : update;
        return renderToImage(w, h, [&](wxDC& dc) { canvas().render(dc, area); });
    }

    CanvasSettings settings;
};

TEST_F(CanvasGridTest, ShowGridIsACheckItemOfTheViewMenu)
{
    const int id = menuId(editor(), "View", "Show grid");
    wxMenuItem* item = editor().GetMenuBar()->FindItem(id);
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_EQ(item->GetItemLabel(), "Show grid\tCtrl+G");
    EXPECT_FALSE(item->IsChecked());
    EXPECT_FALSE(canvas().showGrid);
    std::vector<wxRect> refreshed;
    canvas().refreshRecord = &refreshed;
    sendMenu(editor(), id);
    EXPECT_TRUE(canvas().showGrid);
    EXPECT_FALSE(refreshed.empty());
    sendMenu(editor(), id);
    EXPECT_FALSE(canvas().showGrid);
    canvas().refreshRecord = nullptr;
}

TEST_F(CanvasGridTest, LinesLieOnTheEdgesBetweenCellsOfTheCurrentLayerOnly)
{
    Layer& below = appendLayer(doc(), 8, 6, 8, 2);  // smaller cells, not current: no lines of its own
    Layer& layer = appendLayer(doc(), 4, 3, 16, 1);
    std::swap(doc().layerList.layers.front(), doc().layerList.layers.back());  // `layer` on top
    layer.pxOffsetX = 16;
    layer.pxOffsetY = 8;
    doc().layerList.updateBounds();
    document().setCurrentLayer(&layer);
    const wxImage plain = render(120, 80);
    canvas().showGrid = true;
    const wxImage img = render(120, 80);

    const wxColour tile = stripTileColour(1);
    ASSERT_EQ(pixelAt(plain, 16 + 8, 8 + 8), tile);
    // Columns: the edges between the 4 columns at x 32, 48, 64; rows at y 24, 40.
    for (int y = 8; y < 8 + 48; ++y) {
        if (y == 24 || y == 40) continue;
        for (int x : {32, 48, 64}) ASSERT_EQ(pixelAt(img, x, y), over(tile, lightAt(y))) << x << "," << y;
    }
    for (int x = 16; x < 16 + 64; ++x)
        for (int y : {24, 40}) ASSERT_EQ(pixelAt(img, x, y), over(tile, lightAt(x))) << x << "," << y;
    // Crossings are drawn once.
    EXPECT_EQ(pixelAt(img, 32, 24), over(tile, lightAt(32)));

    // Everything else is as without the grid: the cells' insides, the outer edges (the outline
    // closes the grid), the layer below and the background.
    int changed = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (pixelAt(img, x, y) != pixelAt(plain, x, y)) ++changed;
    EXPECT_EQ(changed, 3 * 46 + 2 * 64);
    (void)below;
}

TEST_F(CanvasGridTest, ShowsOnLightDarkAndMiddleTiles)
{
    wxImage strip(48, 16);
    strip.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
    strip.SetRGB(wxRect(16, 0, 16, 16), 0, 0, 0);
    strip.SetRGB(wxRect(32, 0, 16, 16), 128, 128, 128);
    Layer& layer = appendLayer(doc(), 3, 2, 16, 0);
    giveTileset(layer, strip);
    for (uint32_t c = 0; c < 3; ++c) layer.matrix.at(c, 0).tile = layer.matrix.at(c, 1).tile = c;
    document().setCurrentLayer(&layer);
    canvas().showGrid = true;
    const wxImage img = render(48, 32);
    // Every four pixels along an edge, at least one stands out clearly from the tile on each side.
    for (int c = 0; c < 3; ++c) {
        const wxColour tile = pixelAt(img, c * 16 + 8, 8);
        for (int x = c * 16 + 1; x + 4 <= (c + 1) * 16; x += 4) {
            int best = 0;
            for (int i = 0; i < 4; ++i) best = std::max(best, distance(pixelAt(img, x + i, 16), tile));
            EXPECT_GE(best, 60) << "tile " << c << " at x " << x;
        }
        if (c == 0) continue;
        for (int y = 0; y + 4 <= 32; y += 4) {
            int best = 0;
            for (int i = 0; i < 4; ++i) best = std::max(best, distance(pixelAt(img, c * 16, y + i), tile));
            EXPECT_GE(best, 60) << "edge " << c << " at y " << y;
        }
    }
}

TEST_F(CanvasGridTest, OnlyWhereCellsAreAtLeastFourPixelsWide)
{
    struct Case {
        int tileSize;
        float zoom;
        bool drawn;
    };
    for (const Case c : {Case{16, 0.25f, true}, Case{8, 0.25f, false}, Case{8, 0.5f, true}, Case{12, 0.25f, false},
                         Case{16, 16.0f, true}}) {
        document().reset();
        Layer& layer = appendLayer(doc(), 4, 4, c.tileSize, 1);
        document().setCurrentLayer(&layer);
        const int side = int(c.tileSize * c.zoom);
        canvas().showGrid = false;
        const wxImage plain = render(4 * side + 4, 4 * side + 4, c.zoom);
        canvas().showGrid = true;
        const wxImage img = render(4 * side + 4, 4 * side + 4, c.zoom);
        EXPECT_EQ(pixelAt(img, side, side / 2) != pixelAt(plain, side, side / 2), c.drawn)
            << c.tileSize << " pixels at zoom " << c.zoom;
    }
}

TEST_F(CanvasGridTest, APartialRepaintAndAScrolledOneMatchTheWholePicture)
{
    Layer& layer = appendLayer(doc(), 100, 80, 16, 1);
    document().setCurrentLayer(&layer);
    canvas().showGrid = true;
    updateUI();
    const int w = 200, h = 120;
    for (const float zoom : {1.0f, 0.5f, 3.0f}) {
        canvas().navigator().scrollTo({0, 0});
        const wxImage whole = render(w, h, zoom);
        // Bands and the update rectangle do not change a pixel.
        const wxRect part(13, 7, 101, 77);
        const wxImage some = render(w, h, zoom, part);
        for (int y = part.y; y <= part.GetBottom(); ++y)
            for (int x = part.x; x <= part.GetRight(); ++x)
                ASSERT_EQ(pixelAt(some, x, y), pixelAt(whole, x, y)) << x << "," << y << " zoom " << zoom;
        // Scrolled: the dashes move with the map, so the pixels scrolled in continue the picture.
        canvas().navigator().scrollTo({3, 5});
        ASSERT_EQ(canvas().navigator().view(), wxPoint(3, 5));
        const wxImage scrolled = render(w - 3, h - 5, zoom);
        for (int y = 0; y < h - 5; ++y)
            for (int x = 0; x < w - 3; ++x)
                ASSERT_EQ(pixelAt(scrolled, x, y), pixelAt(whole, x + 3, y + 5)) << x << "," << y << " zoom " << zoom;
    }
}
