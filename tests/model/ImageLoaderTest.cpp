/*
 * Checks how tilesets and sprite types load strip images. A tileset cuts an image into square
 * tiles as tall as the image. A sprite type keeps one frame of such a strip, or the whole picture
 * when its index is -1. The fixture writes strip PNGs of chosen sizes into a temporary folder, and
 * each case compares the inherited `log` with the exact error text. A failed load must leave the
 * object as it was before the call.
 */
#include <gtest/gtest.h>

#include "model/SpriteType.h"
#include "model/TileSet.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

class ImageLoader : public StateTest {
protected:
    TempDir dir;
    // Writes a strip PNG of the given size in the temporary folder and returns its full path, so a
    // case can pass it straight to loadFrom.
    std::wstring png(const std::wstring& name, int w, int h)
    {
        const std::wstring p = dir.file(name);
        writeStripPng(p, w, h);
        return p;
    }
};

TEST_F(ImageLoader, TilesetStripOfFourTiles)
{
    TileSet ts;
    // The tile size is the height, 16, so a 64 px wide strip holds 64 / 16 = 4 tiles.
    ASSERT_TRUE(ts.loadFrom(png(L"t.png", 64, 16)));
    EXPECT_EQ(ts.tileSize, 16u);
    EXPECT_EQ(ts.tileCount, 4);
    EXPECT_EQ(ts.path.path, dir.file(L"t.png"));
    // Tile 2 starts at x 32.
    const wxColour c = stripTileColour(2);
    EXPECT_EQ(colourAt(ts.image, 32, 0), c);
    // 47,15 is the far corner of tile 2, so the whole 16 x 16 tile has that tile's colour.
    EXPECT_EQ(colourAt(ts.image, 47, 15), c);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ImageLoader, TilesetFailuresKeepEverything)
{
    TileSet ts;
    ASSERT_TRUE(ts.loadFrom(png(L"good.png", 32, 16)));
    // Kept so each failed load can be checked to change neither the path, the tile size, the count
    // nor the image.
    const TileSet before = ts;

    struct Case {
        std::wstring path;
        std::wstring message;
    };
    // 70 - 4 * 16 leaves a last tile 6 px wide, which the message sets against the height of 16.
    const std::wstring narrow = png(L"narrow.png", 70, 16);
    // An image narrower than it is tall has a single tile of 16 against a height of 64.
    const std::wstring tall = png(L"tall.png", 16, 64);
    const std::wstring missing = dir.file(L"missing.png");
    writeFileBytes(dir.file(L"junk.png"), "not an image");
    const std::wstring junk = dir.file(L"junk.png");
    const Case cases[] = {
        {narrow, L"Error, image's last tile is narrower than the image height/tile dimension (6 vs 16)\nTileset at path: " + narrow},
        {tall, L"Error, image's last tile is narrower than the image height/tile dimension (16 vs 64)\nTileset at path: " + tall},
        {missing, L"Error loading tileset at path: " + missing},
        {junk, L"Error loading tileset at path: " + junk},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one error record is expected each time.
        log.clear();
        EXPECT_FALSE(ts.loadFrom(c.path));
        EXPECT_EQ(log.records, (std::vector<LogCapture::Record>{{wxLOG_Error, c.message}}));
        EXPECT_EQ(ts.path, before.path);
        EXPECT_EQ(ts.tileSize, 16u);
        EXPECT_EQ(ts.tileCount, 2);
        EXPECT_EQ(ts.image.width(), 32);
    }
}

TEST_F(ImageLoader, RelativePathsStoredAbsoluteMessagesShowWhatWasPassed)
{
    png(L"rel.png", 16, 16);
    TileSet ts;
    ASSERT_TRUE(ts.loadFrom(dir.file(L"rel.png")));
    SpriteType st;
    {
        // The temporary folder is the working directory only inside this block, so "rel.png"
        // resolves there and imgPath holds it absolute.
        ScopedCwd cwd(dir.path());
        ASSERT_TRUE(st.loadFrom(0, L"rel.png"));
        EXPECT_EQ(st.imgPath.path, dir.file(L"rel.png"));
        EXPECT_FALSE(st.loadFrom(0, L"nope.png"));
    }
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading sprite image at path: nope.png"});

    // No path at all is a type without an image: valid, and nothing to say. Its box is a tile.
    log.clear();
    // An empty path still keeps the tile index it was given.
    ASSERT_TRUE(st.loadFrom(3, L""));
    EXPECT_TRUE(st.imgPath.empty());
    EXPECT_FALSE(st.image.isOk());
    EXPECT_EQ(st.tileIndex, 3);
    EXPECT_TRUE(log.records.empty());
    // With no image, or no type at all, the box is a square of the tile size passed.
    EXPECT_EQ(spriteBox(&st, 16).width, 16);
    EXPECT_EQ(spriteBox(&st, 16).height, 16);
    EXPECT_EQ(spriteBox(nullptr, 8).width, 8);
}

TEST_F(ImageLoader, SpriteFrameIndexClampedToLastFrame)
{
    SpriteType st;
    // 48 / 16 gives frames 0 to 2, so index 9 becomes 2 and the image holds only that frame.
    ASSERT_TRUE(st.loadFrom(9, png(L"s.png", 48, 16)));
    EXPECT_EQ(st.tileIndex, 2);
    EXPECT_EQ(st.image.width(), 16);
    EXPECT_EQ(colourAt(st.image, 0, 0), stripTileColour(2));
}

TEST_F(ImageLoader, SpriteSingleImageAndNonSquareRefusal)
{
    const std::wstring p = png(L"wide.png", 50, 30);
    SpriteType st;
    // Index -1 skips the strip check and keeps the whole 50 x 30 picture.
    ASSERT_TRUE(st.loadFrom(-1, p));
    EXPECT_EQ(st.tileIndex, -1);
    EXPECT_EQ(sizeOf(st.image), wxSize(50, 30));

    SpriteType other;
    ASSERT_TRUE(other.loadFrom(1, png(L"ok.png", 32, 16)));
    const SpriteType before = other;
    // 50 - 30 leaves a last frame 20 px wide against a height of 30, so the strip load is refused.
    EXPECT_FALSE(other.loadFrom(0, p));
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{
                  L"Error, image's last tile is not square (20 vs 30), the image width is not a multiple of it's "
                  L"height.\nSelect the Single Sprite option if the intention is to load a single frame.\nImage path: " +
                  p});
    EXPECT_EQ(other.imgPath, before.imgPath);
    EXPECT_EQ(other.tileIndex, 1);
    // The same identity shows that the picture was not replaced by the failed load.
    EXPECT_EQ(other.image.identity(), before.image.identity());
}

TEST_F(ImageLoader, SpriteMissingFile)
{
    SpriteType st;
    // With nothing loaded before, the failure leaves both the image and the path empty.
    EXPECT_FALSE(st.loadFrom(0, dir.file(L"x.png")));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading sprite image at path: " + dir.file(L"x.png")});
    EXPECT_FALSE(st.image.isOk());
    EXPECT_TRUE(st.imgPath.empty());
}

TEST_F(ImageLoader, RealGameTileset)
{
    TileSet ts;
    // The image is 8 px high, so its width gives 15 tiles of 8 px.
    ASSERT_TRUE(ts.loadFrom(TEST_DATA_DIR L"/flixel-mode/tiles_all.png"));
    EXPECT_EQ(ts.tileSize, 8u);
    EXPECT_EQ(ts.tileCount, 15);
}
