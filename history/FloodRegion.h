#pragma once
#include <cstdint>
#include <vector>

#include "model/DocumentChange.h"
#include "model/MapMatrix.h"
#include "model/TileInfo.h"

// The bucket's region: the cells 4-connected to a start cell whose tile and pattern equal the
// start cell's, as a mask over the smallest rectangle holding them.
struct FloodRegion {
    CellRect bounds;
    std::vector<uint8_t> inside;  // bounds.width x bounds.height, 1 for the cells of the region

    // The fill rule: whether `cell` belongs to the region of a start cell holding `start`. Without
    // short-circuit: one branch less per cell where tiles alternate.
    static bool joins(const TileInfo& start, const TileInfo& cell)
    {
        return (cell.tile == start.tile) & (cell.pattern == start.pattern);
    }

    // Empty when the start cell lies off the grid.
    static FloodRegion of(const MapMatrix<TileInfo>& grid, int64_t x, int64_t y);

    bool contains(int64_t x, int64_t y) const
    {
        return x >= bounds.x && y >= bounds.y && x < int64_t(bounds.x) + bounds.width &&
               y < int64_t(bounds.y) + bounds.height &&
               inside[size_t(y - bounds.y) * size_t(bounds.width) + size_t(x - bounds.x)];
    }
};
