// Terrains and the runs that record which cells of a layer belong to them.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/Layer.h"
#include "model/Terrain.h"
#include "model/TerrainCells.h"

namespace {

// The runs of every row are sorted, apart, not empty, and never touch a run of their terrain.
void expectWellFormed(const TerrainCells& cells)
{
    // Each row is checked on its own: every run has a positive length and starts no earlier than
    // the end of the run before it. A run that starts exactly where the previous one ends must
    // hold another terrain, since two touching runs of one terrain must be merged into one.
    for (uint32_t y = 0; y < cells.rowCount(); ++y) {
        const auto& row = cells.row(y);
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_GT(row[i].length, 0u) << "row " << y;
            if (i == 0) continue;
            EXPECT_GE(row[i].x, row[i - 1].end()) << "row " << y;
            EXPECT_FALSE(row[i].x == row[i - 1].end() && row[i].terrain == row[i - 1].terrain) << "row " << y;
        }
    }
    // Trailing rows left empty must be dropped, so the last stored row holds at least one run;
    // with no rows at all there is nothing to check.
    if (cells.rowCount() > 0) {
        EXPECT_FALSE(cells.row(uint32_t(cells.rowCount() - 1)).empty()) << "no empty last row";
    }
}

// The same cells as a plain grid of terrains (-1: none).
struct Dense {
    int w, h;
    std::vector<int32_t> t;
    // Every cell starts as TerrainCells::none, matching a fresh TerrainCells in which no cell has
    // a terrain.
    Dense(int width, int height) : w(width), h(height), t(size_t(width * height), TerrainCells::none) {}
    int32_t& at(int x, int y) { return t[size_t(y * w + x)]; }
};

void expectSame(const TerrainCells& cells, Dense& dense)
{
    for (int y = 0; y < dense.h; ++y)
        for (int x = 0; x < dense.w; ++x) ASSERT_EQ(cells.at(x, y), dense.at(x, y)) << x << "," << y;
    // The span is four cells wider than the grid and starts at x = -2, so the two cells on each
    // side fall outside the grid and must come back as none.
    std::vector<int32_t> span(size_t(dense.w) + 4);
    for (int y = 0; y < dense.h; ++y) {
        cells.rowSpan(y, -2, dense.w + 4, span.data());
        for (int x = -2; x < dense.w + 2; ++x)
            ASSERT_EQ(span[size_t(x + 2)], x < 0 || x >= dense.w ? TerrainCells::none : dense.at(x, y));
    }
    expectWellFormed(cells);
}

}  // namespace

TEST(TerrainCells, EditsAgreeWithAPlainGridOfTheSameCells)
{
    // A fixed seed makes every run repeat the same edits, so a failure names a round and edit that
    // can be replayed.
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        Dense dense(13, 7);
        TerrainCells cells;
        for (int op = 0; op < 60; ++op) {
            const int x = int(rng() % 13), y = int(rng() % 7);
            // Sizes are drawn so the rectangle stays inside the 13 by 7 grid: for x = 10, w is 1
            // to 3 and the rectangle ends at column 13 at most.
            const int w = 1 + int(rng() % (13 - x)), h = 1 + int(rng() % (7 - y));
            // One draw in four picks none, which clears the cell; the others pick terrain 0, 1 or
            // 2.
            const int32_t terrain = rng() % 4 == 0 ? TerrainCells::none : int32_t(rng() % 3);
            switch (rng() % 4) {
            case 0:
                cells.set(uint32_t(x), uint32_t(y), terrain);
                dense.at(x, y) = terrain;
                break;
            case 1:
                cells.setRange(uint32_t(y), uint32_t(x), uint32_t(w), terrain);
                for (int i = x; i < x + w; ++i) dense.at(i, y) = terrain;
                break;
            case 2:
                cells.clear(CellRect{x, y, w, h});
                for (int j = y; j < y + h; ++j)
                    for (int i = x; i < x + w; ++i) dense.at(i, j) = TerrainCells::none;
                break;
            default: {
                // A block lifted from one place and put down at another, where it fits.
                const CellRect from{x, y, w, h};
                // The block is copied before place runs, and the grid is copied whole into lifted,
                // so when source and target overlap both read the cells as they were before the
                // move.
                const TerrainCells block = cells.copy(from);
                // tx ranges over 0 to 13 - w and ty over 0 to 7 - h, so the target rectangle also
                // ends inside the grid.
                const int tx = int(rng() % (14 - w)), ty = int(rng() % (8 - h));
                Dense lifted = dense;
                cells.place(block, CellRect{tx, ty, w, h});
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) dense.at(tx + i, ty + j) = lifted.at(x + i, y + j);
            }
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(cells, dense)) << "round " << round << ", edit " << op;
        }
        // empty() must hold exactly when all 91 cells of the grid are none.
        EXPECT_EQ(cells.empty(), std::count(dense.t.begin(), dense.t.end(), TerrainCells::none) == 13 * 7);
    }
}

TEST(TerrainCells, ResizeAndShiftMoveTheCellsWithTheTiles)
{
    // Each cell's terrain is written in its tile as well: after any shift and resize, both agree.
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        Layer layer(1 + rng() % 6, 1 + rng() % 5);
        for (uint32_t y = 0; y < layer.matrix.height; ++y)
            for (uint32_t x = 0; x < layer.matrix.width; ++x)
                if (rng() % 3) {
                    const int32_t t = int32_t(rng() % 3);
                    layer.terrainCells.set(x, y, t);
                    // The tile stores terrain + 1, so tile 0 means no terrain and tile - 1 gives
                    // -1, the value the dense grid uses for none.
                    layer.matrix.at(x, y).tile = uint32_t(t) + 1;
                }
        // Shifts run from -4 to 4 across and -3 to 3 down; two rounds in three pass -1 for a size,
        // the others a size from 0 up.
        const int32_t dx = int32_t(rng() % 9) - 4, dy = int32_t(rng() % 7) - 3;
        const int32_t nw = rng() % 3 ? -1 : int32_t(rng() % 8), nh = rng() % 3 ? -1 : int32_t(rng() % 7);
        layer.resize(dx, dy, nw, nh);
        for (uint32_t y = 0; y < layer.matrix.height; ++y)
            for (uint32_t x = 0; x < layer.matrix.width; ++x)
                ASSERT_EQ(layer.terrainCells.at(x, y), int32_t(layer.matrix.at(x, y).tile) - 1)
                    << "round " << round << " at " << x << "," << y;
        // Nothing lies beyond the grid.
        EXPECT_LE(layer.terrainCells.rowCount(), layer.matrix.height);
        // Runs that the resize shifted or cut must end at or before the new width.
        for (uint32_t y = 0; y < layer.terrainCells.rowCount(); ++y)
            for (const auto& run : layer.terrainCells.row(y)) EXPECT_LE(run.end(), layer.matrix.width);
        expectWellFormed(layer.terrainCells);
    }
}

TEST(TerrainCells, RemovingATerrainDropsItsCellsAndRenumbersTheOthers)
{
    TerrainCells cells;
    cells.setRange(0, 0, 2, 0);
    cells.setRange(0, 2, 2, 1);
    cells.setRange(0, 4, 2, 2);
    cells.setRange(2, 1, 1, 1);
    // Terrain 1 covers x 2 to 3 on row 0 and x 1 on row 2, so its bounds start at (1, 0) and span
    // 3 columns and 3 rows.
    EXPECT_EQ(cells.boundsOf(1), (CellRect{1, 0, 3, 3}));
    // Removing terrain 1 clears its cells and moves terrain 2 down to 1; row 2 becomes empty and,
    // with row 1 already empty, both go, leaving one row.
    cells.removeTerrain(1);
    EXPECT_EQ(cells.at(0, 0), 0);
    EXPECT_EQ(cells.at(2, 0), TerrainCells::none);
    EXPECT_EQ(cells.at(4, 0), 1);
    EXPECT_EQ(cells.rowCount(), 1u) << "the row left empty goes";
    EXPECT_FALSE(cells.uses(2));
    // The first call removes terrain 0, which makes the old terrain 2 terrain 0; the second call
    // removes that, leaving no cells.
    cells.removeTerrain(0);
    cells.removeTerrain(0);
    EXPECT_TRUE(cells.empty());
}

TEST(Terrain, EveryFrameOfABlockStandsForANeighbourPatternThatGivesItBack)
{
    // For each layout, all 256 neighbour masks must map into the layout's frames and reach every
    // one of them, and framePattern must give a mask that maps back to the same frame.
    for (const TerrainLayout layout : {TerrainLayout::flixelAuto, TerrainLayout::flixelAlt, TerrainLayout::blob47}) {
        std::vector<bool> reached(tilesNeeded(layout), false);
        for (unsigned n = 0; n < 256; ++n) {
            const uint32_t frame = terrainFrame(layout, uint8_t(n));
            ASSERT_LT(frame, tilesNeeded(layout));
            reached[frame] = true;
        }
        for (uint32_t f = 0; f < tilesNeeded(layout); ++f) {
            EXPECT_TRUE(reached[f]) << "frame " << f << " of layout " << int(layout);
            EXPECT_EQ(terrainFrame(layout, framePattern(layout, f)), f) << "frame " << f << " of layout " << int(layout);
        }
    }
    EXPECT_EQ(describeNeighbours(north | east | southWest), "N E SW");
    EXPECT_EQ(describeNeighbours(0), "none");
}

TEST(Terrain, ABlockPastTheStripsEndIsRefusedWithTheTilesItsLayoutNeeds)
{
    Terrain t;
    t.layout = TerrainLayout::blob47;
    t.firstTile = 10;
    // With firstTile 10, blob47 uses tiles 10 to 56, so a strip of 57 tiles fits and one of 56 is
    // refused with the message below.
    EXPECT_TRUE(t.fitsStrip(57));
    wxString problem;
    EXPECT_FALSE(t.fitsStrip(56, &problem));
    EXPECT_EQ(problem, "The layout Blob 47 needs 47 tiles from tile 10 on, but the layer's strip has 56 tiles: "
                       "choose an earlier first tile or a longer strip.");
    t.layout = TerrainLayout::flixelAlt;
    // Together the two checks show that flixelAlt takes 16 tiles from tile 10 on.
    EXPECT_TRUE(t.fitsStrip(26));
    EXPECT_FALSE(t.fitsStrip(25));
    // 0xFFFFFFF0 plus 16 tiles is 2^32, which wraps to 0 in 32 bits; the strip must still be
    // refused.
    t.firstTile = 0xFFFFFFF0u;
    EXPECT_FALSE(t.fitsStrip(0xFFFFFFFFu)) << "no overflow past the last tile number";
}
