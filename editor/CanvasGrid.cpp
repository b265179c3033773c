/*
 * Finds and draws the dashed grid lines between the cells of one layer. setUp stores the layer's
 * device bounds and the sorted device positions of the inner vertical and horizontal edges that
 * fall within an area. draw reads that state, so setUp must run first. draw walks each buffer row
 * clipped to both the area and the layer. A row that is a horizontal edge gets a full-width dashed
 * line. Every other row gets one dashed pixel at each vertical edge. The dash colour is chosen by
 * position plus the scroll offset.
 */
#include "editor/CanvasGrid.h"

#include <algorithm>
#include <cmath>

#include "ui/CanvasBuffer.h"

namespace {

// NaN fails both tests and takes the low value. Values past ±4e18 clamp to half the int64 range,
// which leaves room for later steps such as bottom_ - 1.
int64_t clampedTrunc(double v)
{
    if (!(v > -4e18)) return INT64_MIN / 2;
    if (!(v < 4e18)) return INT64_MAX / 2;
    return static_cast<int64_t>(v);
}

// The device positions of edges 1 .. count-1 that lie within [from, to], the way the tiles place
// their cells: trunc(uint32(i x tileSize) x zoom + start).
void innerEdges(std::vector<int>& out, double start, uint32_t tileSize, double zoom, uint32_t count, int from, int to)
{
    out.clear();
    const double step = tileSize * zoom;
    // Starts one index below the estimate, so floating rounding cannot skip an edge; the loop
    // checks exact positions. Example: start 10, step 16, from 50 gives floor(2.5) - 1 = 1; edges
    // 26 and 42 are passed over and 58 is kept.
    const double first = std::floor((from - start) / step) - 1;
    // Edge 0 is the layer's outline and is never included, so the index is clamped to at least 1.
    uint32_t i = first <= 1 ? 1u : first >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(first);
    for (; i < count; ++i) {
        const int64_t p = clampedTrunc(static_cast<uint32_t>(i * tileSize) * zoom + start);
        // Stops at the first edge past `to`.
        if (p > to) break;
        if (p >= from) out.push_back(static_cast<int>(p));
    }
}

// Half-transparent `colour` (premultiplied, alpha one half) over the pixel.
inline void blendHalf(uint32_t& pixel, uint32_t colour)
{
    // Shifting and masking halves each of the four bytes without carries between them. Adding a
    // colour whose bytes are at most 0x80 cannot overflow a byte. Example: white 0xffffffff with
    // dark gives 0x7f7f7f7f + 0x80000000 = 0xff7f7f7f.
    pixel = colour + ((pixel >> 1) & 0x7f7f7f7fu);
}

}  // namespace

bool CanvasGrid::setUp(const wxRect& area, double left, double top, uint32_t tileSize, double zoom, uint32_t columns,
                       uint32_t rows, wxPoint scroll)
{
    xs_.clear();
    ys_.clear();
    // The negated test also rejects a NaN zoom.
    if (tileSize == 0 || !(zoom > 0) || columns == 0 || rows == 0 || area.IsEmpty()) return false;
    // Example: tile size 16 at zoom 0.2 gives 3.2, truncated to 3, below minCellSide, so no grid.
    if (std::trunc(tileSize * zoom) < minCellSide) return false;
    // Truncating the start here lets the bounds and the edges share the integer origin the tiles
    // use.
    left = std::trunc(left);
    top = std::trunc(top);
    left_ = clampedTrunc(left);
    top_ = clampedTrunc(top);
    // Computed in double, so columns x tileSize cannot wrap; this is one past the last pixel.
    right_ = clampedTrunc(double(columns) * tileSize * zoom + left);
    bottom_ = clampedTrunc(double(rows) * tileSize * zoom + top);
    scroll_ = scroll;
    innerEdges(xs_, left, tileSize, zoom, columns, area.x, area.GetRight());
    innerEdges(ys_, top, tileSize, zoom, rows, area.y, area.GetBottom());
    return !xs_.empty() || !ys_.empty();
}

void CanvasGrid::draw(CanvasBuffer& buffer) const
{
    const wxRect& area = buffer.area();
    // Clips rows to both the buffer area and the layer; bottom_ - 1 is the layer's last row.
    const int64_t y0 = std::max<int64_t>(area.y, top_), y1 = std::min<int64_t>(area.GetBottom(), bottom_ - 1);
    const int64_t x0 = std::max<int64_t>(area.x, left_), x1 = std::min<int64_t>(area.GetRight(), right_ - 1);
    if (y0 > y1 || x0 > x1) return;
    // The vertical edges within [x0, x1] are found once and reused for every non-edge row.
    auto first = std::lower_bound(xs_.begin(), xs_.end(), x0);
    auto last = std::upper_bound(first, xs_.end(), x1);
    // ys_ is in increasing order, so this iterator only moves forward as y grows.
    auto row = std::lower_bound(ys_.begin(), ys_.end(), y0);
    for (int64_t y = y0; y <= y1; ++y) {
        uint32_t* pixels = buffer.row(static_cast<int>(y));
        if (row != ys_.end() && *row == y) {
            // An edge between two rows of cells: the whole width of the layer.
            ++row;
            // Example with dash 2 and no scroll: x 0 and 1 are dark, 2 and 3 light.
            for (int64_t x = x0; x <= x1; ++x) blendHalf(pixels[x], ((x + scroll_.x) / dash) & 1 ? light : dark);
        } else {
            const uint32_t colour = ((y + scroll_.y) / dash) & 1 ? light : dark;
            for (auto x = first; x != last; ++x) blendHalf(pixels[*x], colour);
        }
    }
}
