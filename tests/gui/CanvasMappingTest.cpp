// The device-to-map mapping and the nearest-neighbour scaling the canvases draw with.
#include <gtest/gtest.h>

#include "editor/CanvasMapping.h"
#include "model/Layer.h"
#include "ui/PictureConversion.h"
#include "ui/ScaledBitmapCache.h"

namespace {

// Builds a layer of w x h cells whose tileset has 16-pixel tiles and a tile count of four, moved
// by the given pixel offsets, so the mapping can be tested with no tileset image.
Layer layer16(uint32_t w, uint32_t h, int32_t offX = 0, int32_t offY = 0)
{
    Layer layer(w, h);
    layer.tileset.tileSize = 16;
    layer.tileset.tileCount = 4;
    layer.pxOffsetX = offX;
    layer.pxOffsetY = offY;
    return layer;
}

}  // namespace

TEST(CanvasMapping, MapsDevicePixelsToMapLayerAndCell)
{
    CanvasMapping m;
    m.zoom = 2.0;
    const Layer layer = layer16(10, 10);
    // At zoom 2, device pixel (70, 40) becomes map pixel (35, 20). With no layer offset the layer
    // pixel is the same, and with 16-pixel tiles the cell is (35 / 16, 20 / 16) = (2, 1).
    EXPECT_EQ(m.deviceToMap(70, 40), (CanvasMapping::Point{35, 20}));
    const CanvasMapping::Point lp = m.deviceToLayer(layer, 70, 40);
    EXPECT_EQ(lp, (CanvasMapping::Point{35, 20}));
    EXPECT_EQ(CanvasMapping::layerPixelToCell(lp.x, lp.y, 16), (CanvasMapping::Point{2, 1}));

    // Scrolled, zoomed out, with the bounds starting left of and above the origin.
    m.zoom = 0.25;
    m.scrollX = 10;
    m.scrollY = 6;
    m.minPxX = -32;
    m.minPxY = -8;
    // The scroll is added in device pixels before dividing by the zoom, then the bounds' minimum
    // is added: (2 + 10) / 0.25 = 48, minus 32 gives 16; (3 + 6) / 0.25 = 36, minus 8 gives 28.
    EXPECT_EQ(m.deviceToMap(2, 3), (CanvasMapping::Point{48 - 32, 36 - 8}));
    const Layer shifted = layer16(4, 4, -32, -8);
    // The layer's own offset (-32, -8) is taken off the map pixel, which cancels the bounds'
    // minimum and leaves (48, 36).
    EXPECT_EQ(m.deviceToLayer(shifted, 2, 3), (CanvasMapping::Point{48, 36}));
    // The origin is the negated sum of the scaled bounds' minimum and the scroll: -32 * 0.25 = -8
    // and -8 * 0.25 = -2, giving (-(−8 + 10), -(−2 + 6)) = (-2, -4).
    EXPECT_EQ(m.origin(), (CanvasMapping::Point{-(-8 + 10), -(-2 + 6)}));
}

TEST(CanvasMapping, TruncatesTowardZeroAndNegativePixelsLieOnNoCell)
{
    CanvasMapping m;
    m.zoom = 3.0;
    // The 20-pixel offset on both axes puts device pixels near the top left to the left of and
    // above the layer, so they map to negative layer pixels.
    const Layer layer = layer16(4, 4, 20, 20);
    // (5 / 3) - 20 = -18.33 truncates to -18, not -19.
    EXPECT_EQ(m.deviceToLayer(layer, 5, 5), (CanvasMapping::Point{-18, -18}));
    // A negative layer pixel is expected to give a cell past the 4 x 4 grid on both axes, not a
    // negative one, so cellOnGrid's upper-bound check alone is enough to reject it.
    const CanvasMapping::Point cell = CanvasMapping::layerPixelToCell(-18, -1, 16);
    EXPECT_GT(cell.x, 4);
    EXPECT_GT(cell.y, 4);
    EXPECT_FALSE(CanvasMapping::cellOnGrid(layer, cell.x, cell.y));
    EXPECT_TRUE(CanvasMapping::cellOnGrid(layer, 3, 3));
    // Column 4 equals the width, so the valid columns run from 0 to 3.
    EXPECT_FALSE(CanvasMapping::cellOnGrid(layer, 4, 0));

    // The refreshed square of a huge off-grid cell is never computed (no overflow).
    int x = 0, y = 0, side = 0;
    EXPECT_FALSE(m.cellSquare(layer, cell.x, cell.y, x, y, side));
    ASSERT_TRUE(m.cellSquare(layer, 1, 2, x, y, side));
    // Cell (1, 2) starts at layer pixel (16, 32). The offset of 20 moves it to (36, 52), and zoom
    // 3 gives (108, 156) with a side of 16 * 3 = 48.
    EXPECT_EQ(wxRect(x, y, side, side), wxRect(3 * (16 + 20), 3 * (32 + 20), 48, 48));
}

TEST(ScaledImage, NearestNeighbourMakesEqualBlocksAtEveryWholeFactor)
{
    wxImage image(4, 1);
    // Each source column has its own red value (5, 15, 25, 35), so the column each scaled pixel
    // was read from can be told apart.
    for (int x = 0; x < 4; ++x) image.SetRGB(x, 0, static_cast<unsigned char>(10 * x + 5), 0, 0);
    const Picture src = toPicture(image);
    for (int factor : {2, 3, 4, 16}) {
        // Arguments are the picture, the source rectangle, then the target width and height.
        // Target pixel x reads source column x / factor; at factor 3, pixel 7 reads column 2 (red
        // 25).
        const ScaledImage s = ScaledImage::fromImage(src, wxRect(0, 0, 4, 1), 4 * factor, factor);
        ASSERT_EQ(s.width, 4 * factor);
        EXPECT_EQ(s.coverage, ScaledImage::opaque);
        for (int y = 0; y < factor; ++y)
            for (int x = 0; x < 4 * factor; ++x)
                EXPECT_EQ(s.pixels[size_t(y * s.width + x)], 0xff000000u | uint32_t(10 * (x / factor) + 5) << 16)
                    << "factor " << factor << " at " << x;
    }
    // Shrinking keeps whole source pixels too: every second one at half size.
    const ScaledImage half = ScaledImage::fromImage(src, wxRect(0, 0, 4, 1), 2, 1);
    // At width 2, target pixel 0 reads column 0 (red 5 = 0x05) and pixel 1 reads column 2 (red 25
    // = 0x19).
    EXPECT_EQ(half.pixels, (std::vector<uint32_t>{0xff050000u, 0xff190000u}));
}

TEST(ScaledImage, MaskAndAlphaGiveTheCoverage)
{
    // A toolkit image's mask colour becomes transparency in the picture.
    wxImage masked(2, 1);
    masked.SetRGB(0, 0, 255, 0, 255);
    masked.SetRGB(1, 0, 1, 2, 3);
    // The magenta pixel is expected to become the all-zero pixel while the other stays opaque. A
    // fully transparent pixel gives the masked coverage.
    masked.SetMaskColour(255, 0, 255);
    const ScaledImage m = ScaledImage::fromImage(toPicture(masked), wxRect(0, 0, 2, 1), 2, 1);
    EXPECT_EQ(m.coverage, ScaledImage::masked);
    EXPECT_EQ(m.pixels, (std::vector<uint32_t>{0u, 0xff010203u}));

    wxImage alpha(1, 1);
    alpha.SetRGB(0, 0, 200, 100, 0);
    alpha.InitAlpha();
    alpha.SetAlpha(0, 0, 128);
    const ScaledImage a = ScaledImage::fromImage(toPicture(alpha), wxRect(0, 0, 1, 1), 1, 1);
    // Alpha that is neither 0 nor 255 gives the blended coverage, and the colour channels are
    // stored premultiplied.
    EXPECT_EQ(a.coverage, ScaledImage::blended);
    EXPECT_EQ(a.pixels[0], 0x80643200u);  // premultiplied: 200 -> 100, 100 -> 50
}

TEST(ScaledBitmapCache, ScalesEachImageAndSizeOnceAndForgetsImagesThatAreGone)
{
    // Entries are kept per image and scaled size. scalings() counts the actual rescales and
    // entryCount() the entries still held.
    ScaledBitmapCache cache;
    Picture strip(64, 16);
    {
        Picture copy = strip;  // the document's reference
        cache.beginFrame();
        // Tile 2 of a strip of 16-pixel tiles, scaled to a 32-pixel side. The 64-pixel strip holds
        // tiles 0 to 3, so tile 4 would start at x 64.
        const ScaledImage* t2 = cache.tile(copy, 16, 2, 32);
        ASSERT_NE(t2, nullptr);
        EXPECT_EQ(t2->width, 32);
        // Asking again for the same image, tile and size returns the same entry without scaling
        // again.
        EXPECT_EQ(cache.tile(copy, 16, 2, 32), t2);
        EXPECT_EQ(cache.tile(copy, 16, 4, 32), nullptr);  // past the strip
        cache.tile(copy, 16, 2, 64);
        cache.scaled(copy, 128, 32);
        cache.scaled(copy, 128, 32);
        // Three scalings: tile 2 at 32, tile 2 at 64, and the whole picture at 128 x 32 once. The
        // refused tile 4 and the repeated requests add none.
        EXPECT_EQ(cache.scalings(), 3u);
        strip = Picture(8, 8);  // the document replaces its image
        cache.beginFrame();
        EXPECT_EQ(cache.entryCount(), 3u);  // `copy` still holds the old one
    }
    cache.beginFrame();
    // Once `copy` is destroyed no picture holds the old image, and the next frame start drops all
    // three of its entries.
    EXPECT_EQ(cache.entryCount(), 0u);

    // Over its budget the cache lets go of what was used longest ago.
    Picture a(100, 100), b(100, 100);
    // The budget is 1.5 scaled images of 100 x 100 at 4 bytes (60000 bytes): one 40000-byte entry
    // fits, two do not.
    cache.budgetBytes = 100 * 100 * 4 * 3 / 2;
    cache.scaled(a, 100, 100);
    cache.beginFrame();
    cache.scaled(b, 100, 100);
    cache.beginFrame();
    // At the frame start `a`, last used a frame before `b`, is let go, and `b` is kept.
    EXPECT_EQ(cache.entryCount(), 1u);
    EXPECT_EQ(cache.scaled(b, 100, 100), cache.scaled(b, 100, 100));
    // Five scalings: the three earlier ones plus `a` and `b`. The repeated requests for `b` reuse
    // its kept entry.
    EXPECT_EQ(cache.scalings(), 5u);
}
