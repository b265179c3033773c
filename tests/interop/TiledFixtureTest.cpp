// Maps of the kinds games ship, with the CSV that Debian's Tiled exports of each layer: every
// layer imports with Tiled's numbers, -1 as the empty tile 0, one higher where the tileset's
// first tile is in use (its strip then starts with a transparent tile).
#include <gtest/gtest.h>

#include <wx/dir.h>

#include "TmxTestSupport.h"
#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

std::wstring fixture(const std::string& name)
{
    return wxString(TEST_DATA_DIR "/tiled/" + name).ToStdWstring();
}

std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

// A copy of a fixture folder, for tests that write beside the map.
void copyFixture(const std::string& folder, const TempDir& dir)
{
    const wxString from = fixture(folder);
    wxArrayString files;
    wxDir::GetAllFiles(from, &files);
    for (const wxString& f : files) {
        const wxString to = dir.file(f.Mid(from.size() + 1).ToStdWstring());
        wxFileName::Mkdir(wxFileName(to).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(wxCopyFile(f, to));
    }
}

const Layer* layerNamed(const YarbMap& doc, const std::wstring& name)
{
    for (const auto& l : doc.layerList.layers)
        if (l->name == name) return l.get();
    return nullptr;
}

struct FixtureLayer {
    std::wstring name;
    std::string csv;  // Tiled's export of the layer
    bool shifted;     // its tileset's first tile is in use in the map
};

struct FixtureMap {
    std::string tmx;
    std::vector<FixtureLayer> layers;
};

class TiledFixtureTest : public StateTest, public ::testing::WithParamInterface<FixtureMap> {};

TEST_P(TiledFixtureTest, LayersImportWithTiledsOwnNumbers)
{
    const FixtureMap& m = GetParam();
    YarbMap doc;
    ASSERT_TRUE(readTmx(fixture(m.tmx), doc));
    EXPECT_TRUE(log.errors().empty()) << utf8(log.errors().front());
    ASSERT_EQ(doc.layerList.size(), m.layers.size());
    for (const FixtureLayer& f : m.layers) {
        SCOPED_TRACE(f.csv);
        const Layer* layer = layerNamed(doc, f.name);
        ASSERT_NE(layer, nullptr);
        const auto rows = readTiledCsv(fixture(f.csv));
        ASSERT_EQ(rows.size(), layer->matrix.height);
        for (uint32_t y = 0; y < rows.size(); ++y) {
            ASSERT_EQ(rows[y].size(), layer->matrix.width);
            for (uint32_t x = 0; x < rows[y].size(); ++x) {
                const int64_t v = rows[y][x];
                EXPECT_EQ(layer->matrix.at(x, y).tile, v < 0 ? 0u : uint32_t(v) + f.shifted) << x << "," << y;
            }
        }
        // A shifted strip starts with a transparent tile that nothing is drawn from.
        const Picture& strip = layer->tileset.image;
        ASSERT_TRUE(strip.isOk());
        const int t = int(layer->tileset.tileSize);
        for (int x = 0; x < t; x += t - 1) {
            EXPECT_EQ(alphaAt(strip, x, t / 2) == 0, f.shifted) << x;
            EXPECT_EQ(alphaAt(strip, t + x, t / 2), 255) << t + x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, TiledFixtureTest,
    ::testing::Values(
        // Several tilesets: an atlas with margin and spacing in a TSX file, a 2 x 2 atlas whose
        // first tile no cell uses, a strip, and a collection of images for objects.
        FixtureMap{"atlas/atlas.tmx",
                   {{L"ground", "atlas/atlas_ground.csv", true},
                    {L"props", "atlas/atlas_deco_props.csv", false},
                    {L"water", "atlas/atlas_water.csv", true}}},
        // Written before Tiled counted tiles: no tilecount or columns, base64 layers.
        FixtureMap{"old/old.tmx", {{L"a", "old/old_a.csv", true}, {L"b", "old/old_b.csv", false}}},
        // The image is in another folder than the map.
        FixtureMap{"elsewhere/maps/level.tmx", {{L"level", "elsewhere/maps/level.csv", true}}},
        // A hidden layer shares its tileset with a layer that uses the first tile.
        FixtureMap{"hidden/hidden.tmx",
                   {{L"back", "hidden/hidden_back.csv", true}, {L"front", "hidden/hidden_front.csv", true}}}));

// Tile objects from a collection of images and from a regular tileset, with names and sizes.
class TiledFixtureObjectTest : public StateTest {};

TEST_F(TiledFixtureObjectTest, CollectionImagesAreSingleSpritesWithTheirNamesAndSizes)
{
    YarbMap doc;
    ASSERT_TRUE(readTmx(fixture("atlas/atlas.tmx"), doc));
    const Layer* water = layerNamed(doc, L"water");
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->spriteList.sprites.size(), 2u);
    const Sprite& coin = water->spriteList.sprites.front();
    const Sprite& key = water->spriteList.sprites.back();
    ASSERT_EQ(coin.type->name, L"Coin");
    EXPECT_EQ(coin.type->imgPath.path, fixture("atlas/coin.png"));
    EXPECT_EQ(coin.type->tileIndex, -1);
    EXPECT_EQ(coin.type->image.width(), 10);
    EXPECT_EQ(coin.type->image.height(), 12);
    EXPECT_EQ(coin.pxX, 16);
    EXPECT_EQ(coin.pxY, 20);  // the tile object stood on y = 32
    EXPECT_TRUE(coin.properties.empty());  // its size is its image's
    ASSERT_EQ(key.type->name, L"Key");
    EXPECT_EQ(key.type->imgPath.path, fixture("atlas/key.png"));
    EXPECT_EQ(key.pxY, 48);
    EXPECT_EQ(key.properties,
              (PropertyMap{{L"yarb.name", L"gold key"}, {L"yarb.width", L"32"}, {L"yarb.height", L"16"}}));
}

TEST_F(TiledFixtureObjectTest, WhatSpritesCannotHoldIsNamedInOneWarning)
{
    YarbMap doc;
    ASSERT_TRUE(readTmx(fixture("hidden/hidden.tmx"), doc));
    EXPECT_EQ(log.warnings(),
              (std::vector<std::wstring>{L"The objects of the Tiled map " + fixture("hidden/hidden.tmx") +
                                         L" lose what sprites have no place for: rotation, ellipses, points."}));
    const Layer* front = layerNamed(doc, L"front");
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(layerNamed(doc, L"back")->hidden);
    std::vector<std::tuple<std::wstring, int32_t, int32_t, PropertyMap>> sprites;
    for (const Sprite& s : front->spriteList.sprites) sprites.emplace_back(s.type->name, s.pxX, s.pxY, s.properties);
    EXPECT_EQ(sprites, (decltype(sprites){
                           {L"Frog", 16, 16, {{L"yarb.name", L"Freddy"}}},
                           {L"Trigger", 4, 5, {{L"yarb.name", L"exit"}, {L"yarb.width", L"24"}, {L"yarb.height", L"40"}}},
                           {L"Spawn", 8, 8, {}},
                           {L"Zone", 0, 0, {{L"yarb.width", L"10"}, {L"yarb.height", L"10"}}},
                           {L"Trigger", 30, 2, {{L"yarb.width", L"8"}, {L"yarb.height", L"8"}}},
                       }));
    // The frog is a frame of a tileset no layer uses: the image as it is, unshifted.
    const SpriteType* frog = front->spriteList.sprites.front().type;
    EXPECT_EQ(frog->imgPath.path, fixture("hidden/critters.png"));
    EXPECT_EQ(frog->tileIndex, 1);
}

// Another editor's map written back to TMX keeps its numbers, objects and images.
TEST_F(TiledFixtureObjectTest, ForeignMapGoesBackToTiledAsItCame)
{
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(copyFixture("atlas", dir));
    YarbMap doc;
    ASSERT_TRUE(readTmx(dir.file(L"atlas.tmx"), doc));
    ASSERT_TRUE(writeTmx(doc, dir.file(L"again.tmx")));
    YarbMap copy;
    ASSERT_TRUE(readTmx(dir.file(L"again.tmx"), copy));
    ASSERT_EQ(copy.layerList.size(), doc.layerList.size());
    for (auto a = doc.layerList.layers.begin(), b = copy.layerList.layers.begin(); a != doc.layerList.layers.end();
         ++a, ++b) {
        SCOPED_TRACE(utf8((*a)->name));
        EXPECT_EQ((*b)->name, (*a)->name);
        EXPECT_EQ((*b)->matrix.array, (*a)->matrix.array);
        EXPECT_EQ((*b)->tileset.tileCount, (*a)->tileset.tileCount);
        ASSERT_EQ((*b)->spriteList.sprites.size(), (*a)->spriteList.sprites.size());
        for (auto s = (*a)->spriteList.sprites.begin(), t = (*b)->spriteList.sprites.begin();
             s != (*a)->spriteList.sprites.end(); ++s, ++t) {
            EXPECT_EQ(t->pxX, s->pxX);
            EXPECT_EQ(t->pxY, s->pxY);
            EXPECT_EQ(t->properties, s->properties);
            EXPECT_EQ(t->type->imgPath.path, s->type->imgPath.path);
            EXPECT_EQ(t->type->tileIndex, s->type->tileIndex);
        }
    }
}

}  // namespace
