// The terrain brush and bucket, and the terrain list, through documentEdits: the tiles they
// paint against HaxeFlixel's auto-tiling rules (an implementation of its own, below, from the
// rules as the game documents them), and what undo, the pencil, pastes, shifts and resizes do
// with a layer's terrain cells.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "history/DocumentEdits.h"
#include "model/Layer.h"
#include "model/TileBlock.h"
#include "persistence/ArchiveWriter.h"
#include "support/EditedMap.h"

namespace edits = documentEdits;

namespace {

constexpr uint32_t kFirst = 20;  // where the terrain's block starts in the strip

// HaxeFlixel's rules over a grid of '#' (filled) and '.' cells, written out as the game states
// them: the frame of every filled cell, -1 for the others.
int flixelFrame(const std::vector<std::string>& g, int x, int y, TerrainLayout layout, bool edgeFilled)
{
    const int h = int(g.size()), w = int(g[0].size());
    auto in = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < w && cy < h; };
    auto filled = [&](int cx, int cy) { return in(cx, cy) ? g[size_t(cy)][size_t(cx)] == '#' : edgeFilled; };
    if (!filled(x, y)) return -1;
    const bool n = filled(x, y - 1), e = filled(x + 1, y), s = filled(x, y + 1), wst = filled(x - 1, y);
    if (layout != TerrainLayout::blob47) {
        int frame = (n ? 1 : 0) + (e ? 2 : 0) + (s ? 4 : 0) + (wst ? 8 : 0);
        if (layout == TerrainLayout::flixelAlt && frame == 15) {
            // The diagonals inside the map, SW, NW, NE, SE: the last empty one decides.
            if (in(x - 1, y + 1) && !filled(x - 1, y + 1)) frame = 1;
            if (in(x - 1, y - 1) && !filled(x - 1, y - 1)) frame = 2;
            if (in(x + 1, y - 1) && !filled(x + 1, y - 1)) frame = 4;
            if (in(x + 1, y + 1) && !filled(x + 1, y + 1)) frame = 8;
        }
        return frame;
    }
    int mask = (n ? 1 : 0) + (e ? 4 : 0) + (s ? 16 : 0) + (wst ? 64 : 0);
    if (n && e && filled(x + 1, y - 1)) mask += 2;
    if (s && e && filled(x + 1, y + 1)) mask += 8;
    if (s && wst && filled(x - 1, y + 1)) mask += 32;
    if (n && wst && filled(x - 1, y - 1)) mask += 128;
    const std::vector<int> ranks = {0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,  31,  64,  65,  68,
                                    69,  71,  80,  81,  84,  85,  87,  92,  93,  95,  112, 113, 116, 117, 119, 124,
                                    125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};
    return int(std::find(ranks.begin(), ranks.end(), mask) - ranks.begin());
}

// The tiles the rules give: the block's tile for the terrain's cells, `other` elsewhere.
std::vector<uint32_t> expectedTiles(const std::vector<std::string>& g, TerrainLayout layout, bool edgeFilled,
                                    uint32_t other)
{
    std::vector<uint32_t> tiles;
    for (int y = 0; y < int(g.size()); ++y)
        for (int x = 0; x < int(g[0].size()); ++x) {
            const int frame = flixelFrame(g, x, y, layout, edgeFilled);
            tiles.push_back(frame < 0 ? other : kFirst + uint32_t(frame));
        }
    return tiles;
}

std::vector<uint32_t> tilesOf(const Layer& layer)
{
    std::vector<uint32_t> tiles;
    for (const TileInfo& c : layer.matrix.array) tiles.push_back(c.tile);
    return tiles;
}

// Which cells belong to terrain `terrain`, as '#' and '.'.
std::vector<std::string> membersOf(const Layer& layer, int32_t terrain = 0)
{
    std::vector<std::string> rows(layer.matrix.height, std::string(layer.matrix.width, '.'));
    for (uint32_t y = 0; y < layer.matrix.height; ++y)
        for (uint32_t x = 0; x < layer.matrix.width; ++x)
            if (layer.terrainCells.at(x, y) == terrain) rows[y][x] = '#';
    return rows;
}

// The map file the program would write, in memory.
std::string savedBytes(const YarbMap& map)
{
    const int fd = ::memfd_create("map", MFD_CLOEXEC);
    EXPECT_TRUE(ArchiveWriter(fd).write("YarbMap", map));
    std::string bytes;
    char block[1 << 16];
    ssize_t n;
    ::lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, size_t(n));
    ::close(fd);
    return bytes;
}

Terrain terrainOf(TerrainLayout layout, TerrainEdge edge = TerrainEdge::filled, uint32_t first = kFirst)
{
    Terrain t;
    t.name = L"Ground";
    t.layout = layout;
    t.firstTile = first;
    t.edge = edge;
    return t;
}

class TerrainEditsTest : public ::testing::Test {
protected:
    // A map with one layer of width x height empty cells and one terrain.
    Layer& layerWith(uint32_t width, uint32_t height, const Terrain& terrain)
    {
        s.map.map.baseWidth = int32_t(width);
        s.map.map.baseHeight = int32_t(height);
        Layer* layer = s.map.layerList.addLayer();
        layer->terrains.push_back(terrain);
        return *layer;
    }
    // Undoes back to the first of the saved maps, then redoes to the last, each state saving to
    // the bytes recorded for it.
    void undoAndRedoThrough(const std::vector<std::string>& saved)
    {
        for (size_t i = saved.size() - 1; i > 0; --i) {
            s.history.undo();
            ASSERT_EQ(savedBytes(s.map), saved[i - 1]) << "undo to state " << i - 1;
        }
        for (size_t i = 1; i < saved.size(); ++i) {
            s.history.redo();
            ASSERT_EQ(savedBytes(s.map), saved[i]) << "redo to state " << i;
        }
    }
    // One stroke that paints (or erases) the cells marked '#', in the given order.
    void stroke(Layer& layer, const std::vector<std::string>& shape, bool add = true, bool backwards = false,
                uint32_t terrain = 0)
    {
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < int(shape.size()); ++y)
            for (int x = 0; x < int(shape[0].size()); ++x)
                if (shape[size_t(y)][size_t(x)] == '#') cells.push_back({x, y});
        if (backwards) std::reverse(cells.begin(), cells.end());
        edits::TerrainStroke stroke(s.editTarget());
        for (const auto& [x, y] : cells) stroke.paint(layer, terrain, x, y, add);
        stroke.finish();
    }
    void pencil(Layer& layer, int x, int y, uint32_t tile)
    {
        layer.selectedTile = TileInfo{tile, -1, 0, false};
        std::mt19937 random(1);
        TileBrush brush(layer, tilesSimple, random);
        edits::Stroke stroke(s.editTarget(), "draw tiles");
        stroke.paint(layer, x, y, brush, false);
        stroke.finish();
    }

    EditedMap s;
};

struct Shape {
    const char* name;
    std::vector<std::string> cells;
};

const Shape kShapes[] = {
    {"single cell", {".....", "..#..", "....."}},
    {"pair", {".....", ".##..", "....."}},
    {"3x3 block", {".....", ".###.", ".###.", ".###.", "....."}},
    {"ring with a hole", {".......", ".#####.", ".#####.", ".##.##.", ".#####.", ".#####.", "......."}},
    {"L", {"......", ".#....", ".#....", ".###..", "......"}},
    {"cross touching every edge", {"..#..", "..#..", "#####", "..#..", "..#.."}},
    {"the whole map", {"###", "###", "###"}},
    {"corners only", {"#...#", ".....", "#...#"}},
};

TEST_F(TerrainEditsTest, StrokesAndFillsPaintTheFramesOfHaxeFlixelsRulesForEveryLayoutAndEdge)
{
    for (const TerrainLayout layout : {TerrainLayout::flixelAuto, TerrainLayout::flixelAlt, TerrainLayout::blob47}) {
        for (const TerrainEdge edge : {TerrainEdge::filled, TerrainEdge::empty}) {
            for (const Shape& shape : kShapes) {
                SCOPED_TRACE(std::string(shape.name) + ", layout " + std::to_string(int(layout)) + ", edge " +
                             std::to_string(int(edge)));
                const uint32_t w = uint32_t(shape.cells[0].size()), h = uint32_t(shape.cells.size());
                const bool edgeFilled = edge == TerrainEdge::filled;
                for (const bool backwards : {false, true}) {
                    Layer& layer = layerWith(w, h, terrainOf(layout, edge));
                    stroke(layer, shape.cells, true, backwards);
                    EXPECT_EQ(tilesOf(layer), expectedTiles(shape.cells, layout, edgeFilled, 0));
                    EXPECT_EQ(membersOf(layer), shape.cells);
                    s.history.clear();
                    s.map.layerList.clear();
                }

                // The bucket over the same cells (tile 5, among tiles 9) where they are one region.
                if (std::string(shape.name) == "corners only") continue;
                Layer& layer = layerWith(w, h, terrainOf(layout, edge));
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x) layer.matrix.at(x, y).tile = shape.cells[y][x] == '#' ? 5 : 9;
                const size_t start = shape.cells[1].find('#') != std::string::npos ? 1 : 0;
                ASSERT_TRUE(edits::fillTerrain(s.editTarget(), layer, 0, int64_t(shape.cells[start].find('#')),
                                               int64_t(start)));
                EXPECT_EQ(tilesOf(layer), expectedTiles(shape.cells, layout, edgeFilled, 9));
                EXPECT_EQ(membersOf(layer), shape.cells);
                EXPECT_EQ(s.history.undoLabel(), "Undo fill terrain");
                EXPECT_FALSE(edits::fillTerrain(s.editTarget(), layer, 0, int64_t(shape.cells[start].find('#')),
                                                int64_t(start)))
                    << "filling a filled terrain changes nothing";
                s.history.clear();
                s.map.layerList.clear();
            }
        }
    }
}

TEST_F(TerrainEditsTest, EraseRestoresTheTilesAndAPencilTileSurvivesRepaintingItsNeighbour)
{
    Layer& layer = layerWith(6, 4, terrainOf(TerrainLayout::blob47));
    pencil(layer, 5, 0, 3);  // a tile of no terrain beside where the terrain goes
    const std::vector<uint32_t> original = tilesOf(layer);
    const std::vector<std::string> shape = {"####..", "####..", "..##..", "......"};
    stroke(layer, shape);
    std::vector<uint32_t> expected = expectedTiles(shape, TerrainLayout::blob47, true, 0);
    expected[5] = 3;
    ASSERT_EQ(tilesOf(layer), expected);

    // The pencil over a cell of the terrain takes it out; painting its neighbours leaves it be.
    pencil(layer, 1, 1, 7);
    EXPECT_EQ(layer.terrainCells.at(1, 1), TerrainCells::none);
    stroke(layer, {"......", "......", "......", ".#...."});
    stroke(layer, {"......", "......", ".#....", "......"});
    EXPECT_EQ(layer.matrix.at(1, 1).tile, 7u);
    EXPECT_EQ(layer.matrix.at(5, 0).tile, 3u);

    // Erasing every cell of the terrain leaves the tiles it found, and no terrain cells.
    pencil(layer, 1, 1, 0);
    stroke(layer, {"######", "######", "######", "######"}, false);
    EXPECT_EQ(tilesOf(layer), original);
    EXPECT_TRUE(layer.terrainCells.empty());
}

TEST_F(TerrainEditsTest, AStrokeIsOneStepThatUndoAndRedoTakeBackAndRepeatByteForByte)
{
    Layer& layer = layerWith(8, 6, terrainOf(TerrainLayout::flixelAlt));
    layer.terrains.push_back(terrainOf(TerrainLayout::flixelAuto, TerrainEdge::empty, 40));
    pencil(layer, 0, 0, 3);
    std::vector<std::string> saved{savedBytes(s.map)};
    const auto step = [&](const char* label, const std::function<void()>& edit) {
        edit();
        EXPECT_EQ(s.history.undoLabel(), std::string("Undo ") + label);
        saved.push_back(savedBytes(s.map));
        EXPECT_NE(saved.back(), saved[saved.size() - 2]) << label;
    };
    step("paint terrain", [&] { stroke(layer, {"........", ".####...", ".####...", ".####...", "........", "........"}); });
    step("paint terrain", [&] { stroke(layer, {"........", "........", "........", "........", "......#.", "........"}); });
    step("paint terrain", [&] { stroke(layer, {"........", "........", "..##....", "........", "........", "........"}, false); });
    // Cells of the first terrain go over to the second: the first's neighbours change too.
    step("paint terrain", [&] { stroke(layer, {"........", "....#...", "....#...", "....###.", "........", "........"}, true, false, 1); });
    step("fill terrain", [&] { edits::fillTerrain(s.editTarget(), layer, 0, 7, 0); });
    step("draw tiles", [&] { pencil(layer, 4, 1, 8); });
    step("paste", [&] {
        Layer source(2, 1);
        source.matrix.at(0, 0).tile = 6;
        source.matrix.at(1, 0).tile = 0;  // an empty cell keeps what lies under it, its terrain too
        edits::pasteBlock(s.editTarget(), &layer, 1, 3, TileBlock::copyOf(source, CellRect{0, 0, 2, 1}), false);
    });
    EXPECT_EQ(layer.terrainCells.at(1, 3), TerrainCells::none);
    EXPECT_NE(layer.terrainCells.at(2, 3), TerrainCells::none);
    step("delete tiles", [&] { edits::clearCells(s.editTarget(), &layer, CellRect{5, 3, 2, 2}); });
    step("bucket", [&] {
        std::mt19937 random(1);
        layer.selectedTile = TileInfo{2, -1, 0, false};
        edits::fill(s.editTarget(), layer, 0, 1, tilesSimple, random);
    });

    undoAndRedoThrough(saved);
}

TEST_F(TerrainEditsTest, ShiftsAndResizesOfTheLayerCarryItsTerrainCells)
{
    Layer& layer = layerWith(5, 4, terrainOf(TerrainLayout::flixelAuto));
    stroke(layer, {".....", ".##..", ".#...", "....."});
    const std::string before = savedBytes(s.map);

    ASSERT_TRUE(edits::modifyLayerTiles(s.editTarget(), &layer, false, 2, -1, 0, 0));
    EXPECT_EQ(membersOf(layer), (std::vector<std::string>{"...##", "...#.", ".....", "....."}));
    EXPECT_EQ(layer.matrix.at(3, 0).tile, kFirst + 2 + 4);  // the tiles moved with their cells

    edits::LayerOptions o;
    o.name = layer.name;
    o.width = 4;
    o.height = 2;
    {
        wxLogNull quiet;  // the layer has no strip to load again
        ASSERT_TRUE(edits::applyLayerOptions(s.editTarget(), &layer, o));
    }
    EXPECT_EQ(membersOf(layer), (std::vector<std::string>{"...#", "...#"}));

    s.history.undo();
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);

    // A CSV import brings tiles of no terrain.
    const std::string csv = ::testing::TempDir() + "terrain-import.csv";
    FILE* f = std::fopen(csv.c_str(), "wb");
    std::fputs("1,1,1,1,1\r\n1,1,1,1,1\r\n1,1,1,1,1\r\n1,1,1,1,1\r\n", f);
    std::fclose(f);
    layer.tileset.tileCount = 64;
    ASSERT_TRUE(edits::importCsvIntoLayer(s.editTarget(), &layer, wxString(csv).ToStdWstring()));
    EXPECT_TRUE(layer.terrainCells.empty());
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);
}

TEST_F(TerrainEditsTest, PastesAndMovesCarryTerrainCellsAndCutsDropThemUndoneByteForByte)
{
    Layer& layer = layerWith(9, 6, terrainOf(TerrainLayout::blob47));
    stroke(layer, {".........", ".###.....", ".###.....", ".........", ".........", "........."});
    const TileBlock copied = TileBlock::copyOf(layer, CellRect{0, 1, 3, 2});
    std::vector<std::string> saved{savedBytes(s.map)};
    const auto step = [&](const char* label, const std::function<void()>& edit, const std::vector<std::string>& members) {
        SCOPED_TRACE(label);
        edit();
        EXPECT_EQ(s.history.undoLabel(), std::string("Undo ") + label);
        EXPECT_EQ(membersOf(layer), members);
        saved.push_back(savedBytes(s.map));
    };

    // The block's cells of no terrain are empty (tile 0): they keep the terrain cells under them.
    const uint32_t under = layer.matrix.at(3, 1).tile;
    step("paste", [&] { edits::pasteBlock(s.editTarget(), &layer, 3, 1, TileBlock(copied), false); },
         {".........", ".#####...", ".#####...", ".........", ".........", "........."});
    EXPECT_EQ(layer.matrix.at(3, 1).tile, under);
    EXPECT_EQ(layer.matrix.at(4, 1).tile, copied.at(1, 0).tile);
    step("paste", [&] { edits::pasteBlock(s.editTarget(), &layer, 1, 1, TileBlock(copied), true); },
         {".........", "..####...", "..####...", ".........", ".........", "........."});
    // Partly off the grid: the cells that land keep their terrain.
    step("paste", [&] { edits::pasteBlock(s.editTarget(), &layer, 7, 4, TileBlock(copied), true); },
         {".........", "..####...", "..####...", ".........", "........#", "........#"});
    step("move selection",
         [&] {
             TileBlock lifted = TileBlock::copyOf(layer, CellRect{2, 1, 3, 2});
             edits::BlockMove move(s.editTarget(), &layer, CellRect{2, 1, 3, 2});
             move.land(3, 3, std::move(lifted), false);
         },
         {".........", ".....#...", ".....#...", "...###...", "...###..#", "........#"});
    step("cut", [&] { edits::cutCells(s.editTarget(), &layer, CellRect{3, 2, 2, 2}); },
         {".........", ".....#...", ".....#...", ".....#...", "...###..#", "........#"});
    EXPECT_EQ(layer.matrix.at(3, 3), TileInfo());

    undoAndRedoThrough(saved);
}

TEST_F(TerrainEditsTest, APastedCellJoinsOnlyTheSameTerrainOfTheLayerItLandsOn)
{
    Layer& from = layerWith(5, 1, terrainOf(TerrainLayout::flixelAuto));
    Terrain water = terrainOf(TerrainLayout::flixelAuto, TerrainEdge::filled, 40);
    water.name = L"Water";
    from.terrains.push_back(water);
    Terrain lava = water;
    lava.name = L"Lava";
    from.terrains.push_back(lava);
    stroke(from, {"##..."});
    stroke(from, {"..##."}, true, false, 1);
    stroke(from, {"....#"}, true, false, 2);
    const TileBlock block = TileBlock::copyOf(from, CellRect{0, 0, 5, 1});

    // Water is the same terrain though its edge differs; the ground starts elsewhere, and
    // lava the other layer has under another layout.
    Layer& to = *s.map.layerList.addLayer();
    Terrain otherLava = lava;
    otherLava.layout = TerrainLayout::blob47;
    Terrain otherWater = water;
    otherWater.edge = TerrainEdge::empty;
    to.terrains = {otherLava, terrainOf(TerrainLayout::flixelAuto, TerrainEdge::filled, 60), otherWater};
    const std::string before = savedBytes(s.map);
    edits::pasteBlock(s.editTarget(), &to, 0, 0, TileBlock(block), true);
    std::vector<int32_t> terrains;
    for (uint32_t x = 0; x < 5; ++x) terrains.push_back(to.terrainCells.at(x, 0));
    EXPECT_EQ(terrains, (std::vector<int32_t>{-1, -1, 2, 2, -1}));
    EXPECT_EQ(to.matrix.at(0, 0).tile, from.matrix.at(0, 0).tile);  // the tiles come as they are
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);
}

TEST_F(TerrainEditsTest, ReplacedTilesLeaveTheirTerrainAsThePencilsDo)
{
    Layer& layer = layerWith(5, 5, terrainOf(TerrainLayout::blob47));
    stroke(layer, {".....", ".###.", ".###.", ".###.", "....."});
    const std::string before = savedBytes(s.map);
    const uint32_t middle = layer.matrix.at(2, 2).tile;  // every neighbour filled: the last frame
    ASSERT_EQ(middle, kFirst + 46);

    ASSERT_TRUE(edits::modifyLayerTiles(s.editTarget(), &layer, false, 0, 0, middle, 3));
    EXPECT_EQ(membersOf(layer), (std::vector<std::string>{".....", ".###.", ".#.#.", ".###.", "....."}));
    EXPECT_EQ(layer.matrix.at(2, 2).tile, 3u);
    // Repainting a neighbour leaves the replaced tile be.
    stroke(layer, {".....", ".#...", ".....", ".....", "....."});
    EXPECT_EQ(layer.matrix.at(2, 2).tile, 3u);
    s.history.undo();
    const std::string replaced = savedBytes(s.map);
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);
    s.history.redo();
    EXPECT_EQ(savedBytes(s.map), replaced);
    s.history.undo();

    // Shifted first, then replaced: the cells of the shifted grid leave their terrain.
    ASSERT_TRUE(edits::modifyLayerTiles(s.editTarget(), &layer, false, 1, 0, middle, 3));
    EXPECT_EQ(membersOf(layer), (std::vector<std::string>{".....", "..###", "..#.#", "..###", "....."}));
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);
}

TEST_F(TerrainEditsTest, ChangingATerrainRetilesItsCellsAndRemovingOneKeepsTheirTiles)
{
    Layer& layer = layerWith(5, 3, terrainOf(TerrainLayout::flixelAuto));
    layer.terrains.push_back(terrainOf(TerrainLayout::flixelAuto, TerrainEdge::filled, 50));
    stroke(layer, {"##...", "##...", "....."});
    stroke(layer, {"....#", "....#", "....#"}, true, false, 1);
    const std::string before = savedBytes(s.map);

    Terrain blob = terrainOf(TerrainLayout::blob47, TerrainEdge::empty, 0);
    ASSERT_TRUE(edits::editTerrain(s.editTarget(), &layer, 0, blob));
    EXPECT_EQ(s.history.undoLabel(), "Undo edit terrain");
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 10u);      // E, SE, S: mask 28, frame 10 of the blob
    EXPECT_EQ(layer.matrix.at(4, 0).tile, 50u + 7);  // the other terrain keeps its tiles
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);

    const std::vector<uint32_t> tiles = tilesOf(layer);
    ASSERT_TRUE(edits::removeTerrain(s.editTarget(), &layer, 0));
    EXPECT_EQ(s.history.undoLabel(), "Undo remove terrain");
    EXPECT_EQ(tilesOf(layer), tiles);
    ASSERT_EQ(layer.terrains.size(), 1u);
    EXPECT_EQ(membersOf(layer, 0), (std::vector<std::string>{"....#", "....#", "....#"}));
    EXPECT_EQ(layer.terrainCells.at(0, 0), TerrainCells::none);
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);

    ASSERT_TRUE(edits::addTerrain(s.editTarget(), &layer, blob));
    ASSERT_TRUE(edits::setLetGameAutoTile(s.editTarget(), &layer, true));
    EXPECT_EQ(layer.terrains.size(), 3u);
    s.history.undo();
    s.history.undo();
    EXPECT_EQ(savedBytes(s.map), before);
}

}  // namespace
