/*
 * Records a terrain retiling of a rectangle as only the runs of cells that change, with old and
 * new values run-length encoded. The constructor copies the rectangle a band of rows at a time and
 * lets retileRect rework the copy. retileRect reads terrains through a view that mixes the
 * rectangle's new terrain cells with the layer's current ones, and the result is diffed against
 * the grid. write replays spans and repeats onto the grid, clipped to its current size, and then
 * swaps the rectangle's terrain block.
 */
#include "history/RetileStep.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "model/Layer.h"
#include "model/TerrainTiling.h"
#include "model/TileBlock.h"

namespace {

// Whether two cells are equal in every field, two words at a time (the padding after `empty` is
// not looked at).
inline bool sameCell(const TileInfo& a, const TileInfo& b)
{
    static_assert(sizeof(TileInfo) == 16 && offsetof(TileInfo, empty) == 12, "a cell is two words");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the mask takes uid and empty as the low bytes");
    uint64_t x[2], y[2];
    std::memcpy(x, &a, 16);
    std::memcpy(y, &b, 16);
    // The first word compares bytes 0 to 7 whole. The mask keeps the low five bytes of the second
    // word, bytes 8 to 12, so the three bytes after `empty` never count.
    return ((x[0] ^ y[0]) | ((x[1] ^ y[1]) & 0x000000ffffffffffull)) == 0;
}

}  // namespace

RetileStep::RetileStep(Layer* layer, const CellRect& rect, TerrainCells after, const std::vector<uint32_t>& terrains,
                       const wxString& label)
    : layer_(layer), label_(label)
{
    if (!layer_) return;
    const MapMatrix<TileInfo>& grid = layer_->matrix;
    // A rectangle not wholly on the grid, an empty one, or a short grid array leaves rect_ and
    // spans_ empty, so the step changes nothing.
    if (!(clipToGrid(rect, grid.width, grid.height) == rect) || rect.empty() ||
        grid.array.size() < size_t(grid.width) * grid.height)
        return;
    rect_ = rect;
    const TerrainCells& now = layer_->terrainCells;
    // Example: rect.x 4 and width 3, asked for x 2 and n 6 on a row of the rectangle. Columns 2 to
    // 7 come from the layer, then from 4 and to 7 overwrite out + 2 onward with after's columns 0
    // to 2.
    const auto span = [&](int64_t y, int64_t x, int64_t n, int32_t* out) {
        // Inside the rectangle the cells as they are to be, outside as they are.
        now.rowSpan(y, x, n, out);
        if (y < rect.y || y >= int64_t(rect.y) + rect.height) return;
        const int64_t from = std::max<int64_t>(x, rect.x), to = std::min<int64_t>(x + n, int64_t(rect.x) + rect.width);
        if (from < to) after.rowSpan(y - rect.y, from - rect.x, to - from, out + (from - x));
    };

    // A band of rows at a time, so only a few rows' cells are worked on at once; the cells that
    // change are kept.
    constexpr int32_t band = 16;
    // One band's cells at most: width × min(16, height), reused for every band.
    std::vector<TileInfo> cells(size_t(rect.width) * size_t(std::min(band, rect.height)));
    for (int32_t top = rect.y; top < rect.y + rect.height; top += band) {
        const CellRect lines{rect.x, top, rect.width, std::min(band, rect.y + rect.height - top)};
        for (int32_t y = 0; y < lines.height; ++y) {
            const TileInfo* was = grid.array.data() + size_t(top + y) * grid.width + size_t(rect.x);
            std::copy(was, was + rect.width, cells.begin() + ptrdiff_t(y) * rect.width);
        }
        // Terrain indices past the layer's terrain list are skipped.
        for (uint32_t t : terrains)
            if (t < layer_->terrains.size())
                retileRect(layer_->terrains[t], t, grid.width, grid.height, lines, span, cells.data());
        for (int32_t y = 0; y < lines.height; ++y) {
            const TileInfo* was = grid.array.data() + size_t(top + y) * grid.width + size_t(rect.x);
            const TileInfo* now = cells.data() + size_t(y) * size_t(rect.width);
            // Each maximal run of differing cells in a row becomes one span.
            for (int32_t x = 0; x < rect.width;) {
                if (sameCell(now[x], was[x])) {
                    ++x;
                    continue;
                }
                int32_t end = x + 1;
                while (end < rect.width && !sameCell(now[end], was[end])) ++end;
                // Example: rect.x 2 on row 5 with buffer columns 1 to 3 changed gives Span{5, 3,
                // 3}.
                spans_.push_back(Span{uint32_t(top + y), uint32_t(rect.x + x), uint32_t(end - x)});
                // The old and new runs follow the spans' order, so write reads them in step with
                // the spans.
                append(old_, was + x, size_t(end - x));
                append(new_, now + x, size_t(end - x));
                x = end;
            }
        }
    }
    // memorySize counts capacity, so the spare room is given back.
    spans_.shrink_to_fit();
    old_.shrink_to_fit();
    new_.shrink_to_fit();
    // terrain_ is kept only when the rectangle's terrain cells really differ from `after`.
    terrainSwap_ = now.copy(rect) != after;
    if (terrainSwap_) terrain_ = std::move(after);
}

void RetileStep::append(std::vector<Repeat>& to, const TileInfo* cells, size_t n)
{
    for (size_t i = 0; i < n;) {
        // A new repeat starts only when the cell differs from the last one, so a run may continue
        // across spans.
        if (to.empty() || !sameCell(to.back().cell, cells[i])) to.push_back(Repeat{0, cells[i]});
        // The run of cells equal to the last repeat.
        const TileInfo& last = to.back().cell;
        size_t end = i + 1;
        while (end < n && sameCell(cells[end], last)) ++end;
        // Example: A A B on an empty list gives {2, A}, then B differs and gives {1, B}.
        to.back().count += uint32_t(end - i);
        i = end;
    }
}

DocumentChange RetileStep::write(const std::vector<Repeat>& cells)
{
    if (!layer_ || rect_.empty()) return DocumentChange();
    MapMatrix<TileInfo>& grid = layer_->matrix;
    if (grid.array.size() < size_t(grid.width) * grid.height) return DocumentChange();
    auto repeat = cells.begin();
    uint32_t used = 0;  // cells of *repeat already written
    for (const Span& s : spans_) {
        // A grid made smaller since keeps only the cells it still has.
        const bool onGrid = s.y < grid.height;
        // Rows now off the grid still use up their repeats, so the spans after them stay aligned.
        TileInfo* out = onGrid ? grid.array.data() + size_t(s.y) * grid.width : nullptr;
        for (uint32_t x = s.x, end = s.x + s.length; x < end;) {
            // Takes what is left of the repeat or of the span, whichever is less.
            const uint32_t n = std::min(repeat->count - used, end - x);
            // Columns past the current width are counted but not written.
            if (onGrid && x < grid.width) std::fill(out + x, out + std::min(x + n, grid.width), repeat->cell);
            x += n;
            used += n;
            if (used == repeat->count) {
                ++repeat;
                used = 0;
            }
        }
    }
    const CellRect r = clipToGrid(rect_, grid.width, grid.height);
    // swapBlock trades the held block with the layer's cells in r, so alternating apply and revert
    // restores each side.
    if (terrainSwap_ && !r.empty()) layer_->terrainCells.swapBlock(terrain_, r);
    return DocumentChange::ofCells(*layer_, r);
}

size_t RetileStep::memorySize() const
{
    return sizeof(*this) + spans_.capacity() * sizeof(Span) + (old_.capacity() + new_.capacity()) * sizeof(Repeat) +
           terrain_.memoryBytes();
}
