/*
 * Finds the bucket region of a start cell with the shared FloodMask walk and copies it into a byte
 * mask that covers only the region's bounding rectangle.
 */
#include "history/FloodRegion.h"

#include <algorithm>

FloodRegion FloodRegion::of(const MapMatrix<TileInfo>& grid, int64_t x, int64_t y)
{
    FloodRegion region;
    // An off-grid start or a failed scan returns a region with default bounds and no mask bytes.
    if (!grid.contains(x, y)) return region;
    const TileInfo start = grid.at(x, y);
    FloodMask mask;
    if (!mask.scan(grid, x, y, [&start](const TileInfo& c) { return joins(start, c); })) return region;
    // Start values that any filled row narrows: left at the width, right at -1.
    int64_t left = grid.width, right = -1, top = -1, bottom = -1;
    for (int64_t row = 0; row < int64_t(grid.height); ++row) {
        if (mask.left(row) > mask.right(row)) continue;
        if (top < 0) top = row;
        bottom = row;
        left = std::min(left, mask.left(row));
        right = std::max(right, mask.right(row));
    }
    // Rows 2 to 4 filled between columns 3 and 7 give bounds x 3, y 2, width 5, height 3.
    region.bounds = CellRect{int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1)};
    region.inside.assign(size_t(region.bounds.width) * size_t(region.bounds.height), 0);
    for (int64_t row = top; row <= bottom; ++row) {
        if (mask.left(row) > mask.right(row)) continue;
        const uint8_t* m = mask.row(row);
        uint8_t* out = region.inside.data() + size_t(row - top) * size_t(region.bounds.width);
        // Columns are shifted by left, so mask column 0 is bounds.x.
        for (int64_t i = mask.left(row); i <= mask.right(row); ++i) out[i - left] = m[i] == FloodMask::inRegion;
    }
    return region;
}
