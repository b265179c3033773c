#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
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

// The walk both the bucket and its region use: the cells 4-connected to a start cell through
// cells for which `matches` holds. It runs over a byte mask of the rows it reaches (one
// sequential pass over each such row of the grid), so it stays in cache on big grids.
class FloodMask {
public:
    enum : uint8_t { closed = 0, open = 1, inRegion = 2 };

    // False when (sx, sy) lies off the grid or does not match.
    template <typename Match>
    bool scan(const MapMatrix<TileInfo>& grid, int64_t sx, int64_t sy, Match matches);

    // Row y of the mask: inRegion for the cells of the region. Only columns left(y) to right(y)
    // are to be read, and only when left(y) <= right(y).
    const uint8_t* row(int64_t y) const { return mask_.get() + y * stride_ + 1; }
    int64_t left(int64_t y) const { return rowLeft_[size_t(y)]; }
    int64_t right(int64_t y) const { return rowRight_[size_t(y)]; }

private:
    int64_t stride_ = 0;
    std::unique_ptr<uint8_t[]> mask_;
    std::vector<int64_t> rowLeft_, rowRight_;  // extent of the region in each row
};

template <typename Match>
bool FloodMask::scan(const MapMatrix<TileInfo>& grid, int64_t sx, int64_t sy, Match matches)
{
    const int64_t w = grid.width;
    const int64_t h = grid.height;
    if (!grid.contains(sx, sy) || grid.array.size() < static_cast<size_t>(w * h)) return false;
    const TileInfo* cells = grid.array.data();

    // One closed border cell on each side of every mask row spares the bound checks. Rows not
    // reached yet are never read, so the mask starts uninitialised.
    stride_ = w + 2;
    mask_.reset(new uint8_t[static_cast<size_t>(stride_ * h)]);
    rowLeft_.assign(static_cast<size_t>(h), w);
    rowRight_.assign(static_cast<size_t>(h), -1);
    std::vector<uint8_t> rowReady(static_cast<size_t>(h), 0);
    auto maskRow = [&](int64_t y) {
        uint8_t* m = mask_.get() + y * stride_ + 1;
        if (!rowReady[size_t(y)]) {
            rowReady[size_t(y)] = 1;
            const TileInfo* row = cells + y * w;
            m[-1] = closed;
            m[w] = closed;
            for (int64_t x = 0; x < w; ++x) m[x] = static_cast<uint8_t>(matches(row[x]));  // 1 is open
        }
        return m;
    };

    // Work list of filled spans whose row `y + dy` is still to be looked at between xl and xr.
    struct Span {
        int32_t y, xl, xr, dy;
    };
    std::vector<Span> work;
    auto fillRun = [&](int64_t y, uint8_t* m, int64_t x, int64_t& left, int64_t& right) {
        left = x;
        while (m[left - 1] == open) --left;
        right = x;
        while (m[right + 1] == open) ++right;
        for (int64_t i = left; i <= right; ++i) m[i] = inRegion;
        rowLeft_[size_t(y)] = std::min(rowLeft_[size_t(y)], left);
        rowRight_[size_t(y)] = std::max(rowRight_[size_t(y)], right);
    };
    {
        uint8_t* m = maskRow(sy);
        if (m[sx] != open) return false;
        int64_t left, right;
        fillRun(sy, m, sx, left, right);
        work.push_back({int32_t(sy), int32_t(left), int32_t(right), 1});
        work.push_back({int32_t(sy), int32_t(left), int32_t(right), -1});
    }
    while (!work.empty()) {
        const Span span = work.back();
        work.pop_back();
        const int64_t y = int64_t(span.y) + span.dy;
        if (y < 0 || y >= h) continue;
        uint8_t* m = maskRow(y);
        for (int64_t x = span.xl; x <= span.xr; ++x) {
            if (m[x] != open) continue;
            int64_t left, right;
            fillRun(y, m, x, left, right);
            work.push_back({int32_t(y), int32_t(left), int32_t(right), span.dy});
            // Parts of the run beyond the span above may lead back the other way.
            if (left < span.xl) work.push_back({int32_t(y), int32_t(left), span.xl - 1, -span.dy});
            if (right > span.xr) work.push_back({int32_t(y), span.xr + 1, int32_t(right), -span.dy});
            x = right;
        }
    }
    return true;
}
