#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/DocumentChange.h"
#include "model/Terrain.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

// Gives the cells of `rect` (on a grid of gridWidth x gridHeight) that belong to terrain number
// `index`, described by `terrain`, the tile its layout gives them; the other cells keep theirs.
// `cells` holds the rectangle's cells, row-major. `span(y, x, n, out)` tells the terrains of n
// cells of row y from column x (all on the grid) as they are to be: only those of the same
// terrain count as filled neighbours, and beyond the grid the terrain's edge rule decides.
template <typename Span>
void retileRect(const Terrain& terrain, uint32_t index, uint32_t gridWidth, uint32_t gridHeight, const CellRect& rect,
                const Span& span, TileInfo* cells)
{
    if (rect.empty()) return;
    const uint8_t* frames = terrainFrames(terrain.layout);
    const uint32_t first = terrain.firstTile;

    // The rectangle with a border of one cell, 1 where the terrain is. A brush's few cells are
    // worked out on the stack.
    const int64_t w = int64_t(rect.width) + 2, h = int64_t(rect.height) + 2;
    const int64_t left = int64_t(rect.x) - 1, top = int64_t(rect.y) - 1;
    const uint8_t edge = terrain.edge == TerrainEdge::filled ? 1 : 0;
    uint8_t smallGrid[64];
    int32_t smallRow[16];
    std::vector<uint8_t> bigGrid;
    std::vector<int32_t> bigRow;
    uint8_t* filled = smallGrid;
    int32_t* row = smallRow;
    if (w * h > 64) {
        bigGrid.resize(size_t(w * h));
        filled = bigGrid.data();
    }
    if (w > 16) {
        bigRow.resize(size_t(w));
        row = bigRow.data();
    }
    std::fill(filled, filled + w * h, edge);
    const int64_t from = std::max<int64_t>(left, 0), to = std::min<int64_t>(left + w, gridWidth);
    for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + h, gridHeight); ++y) {
        if (from >= to) break;
        span(y, from, to - from, row);
        uint8_t* out = filled + (y - top) * w + (from - left);
        for (int64_t i = 0; i < to - from; ++i) out[i] = row[i] == int32_t(index);
    }

    for (int64_t y = 0; y < rect.height; ++y) {
        const uint8_t* g = filled + (y + 1) * w + 1;
        TileInfo* out = cells + y * rect.width;
        for (int64_t x = 0; x < rect.width; ++x, ++g) {
            if (!*g) continue;
            const unsigned n = unsigned(g[-w]) | unsigned(g[-w + 1]) << 1 | unsigned(g[1]) << 2 |
                               unsigned(g[w + 1]) << 3 | unsigned(g[w]) << 4 | unsigned(g[w - 1]) << 5 |
                               unsigned(g[-1]) << 6 | unsigned(g[-w - 1]) << 7;
            out[x] = TileInfo{first + frames[n], -1, 0, false};
        }
    }
}
