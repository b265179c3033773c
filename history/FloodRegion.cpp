#include "history/FloodRegion.h"

#include <algorithm>

FloodRegion FloodRegion::of(const MapMatrix<TileInfo>& grid, int64_t x, int64_t y)
{
    FloodRegion region;
    const int64_t w = grid.width, h = grid.height;
    if (!grid.contains(x, y) || grid.array.size() < size_t(w * h)) return region;
    const TileInfo start = grid.at(x, y);
    auto matches = [&](int64_t cx, int64_t cy) { return joins(start, grid.array[size_t(cy * w + cx)]); };

    // Scanlines with an explicit work list: whole runs of a row at a time, bounded by no stack.
    std::vector<uint8_t> mask(size_t(w * h), 0);
    int64_t left = x, right = x, top = y, bottom = y;
    std::vector<std::pair<int64_t, int64_t>> work{{x, y}};
    while (!work.empty()) {
        const auto [sx, sy] = work.back();
        work.pop_back();
        if (mask[size_t(sy * w + sx)] || !matches(sx, sy)) continue;
        int64_t a = sx, b = sx;
        while (a > 0 && !mask[size_t(sy * w + a - 1)] && matches(a - 1, sy)) --a;
        while (b + 1 < w && !mask[size_t(sy * w + b + 1)] && matches(b + 1, sy)) ++b;
        std::fill(mask.begin() + sy * w + a, mask.begin() + sy * w + b + 1, uint8_t(1));
        left = std::min(left, a);
        right = std::max(right, b);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
        for (const int64_t ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            // One seed per run of matching cells next to this run.
            bool inRun = false;
            for (int64_t i = a; i <= b; ++i) {
                const bool open = !mask[size_t(ny * w + i)] && matches(i, ny);
                if (open && !inRun) work.push_back({i, ny});
                inRun = open;
            }
        }
    }

    region.bounds = CellRect{int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1)};
    region.inside.resize(size_t(region.bounds.width) * size_t(region.bounds.height));
    for (int64_t row = top; row <= bottom; ++row)
        std::copy(mask.begin() + row * w + left, mask.begin() + row * w + right + 1,
                  region.inside.begin() + (row - top) * region.bounds.width);
    return region;
}
