/*
 * Stores terrain membership as sorted, non-overlapping runs per row and edits them in place.
 * Lookups use a binary search over a row's runs, which relies on setRange and appendRun keeping
 * each row sorted with no two touching runs of one terrain. Rows past the last stored one hold
 * nothing, and trim drops trailing empty rows so empty() and == go by content.
 */
#include "model/TerrainCells.h"

#include <algorithm>

namespace {

const std::vector<TerrainCells::Run> kNoRuns;

// The first run of the row that ends after column x.
std::vector<TerrainCells::Run>::const_iterator firstEndingAfter(const std::vector<TerrainCells::Run>& row, int64_t x)
{
    // Run ends increase along a row, so this binary search works: in a row of [0,3) and [5,8), x 4
    // finds the second run, which starts after 4, so at() gives none.
    return std::partition_point(row.begin(), row.end(),
                                [x](const TerrainCells::Run& r) { return int64_t(r.end()) <= x; });
}

}  // namespace

void TerrainCells::trim()
{
    while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
}

const std::vector<TerrainCells::Run>& TerrainCells::row(uint32_t y) const
{
    return y < rows_.size() ? rows_[y] : kNoRuns;
}

int32_t TerrainCells::at(int64_t x, int64_t y) const
{
    if (y < 0 || uint64_t(y) >= rows_.size() || x < 0) return none;
    const std::vector<Run>& r = rows_[size_t(y)];
    const auto it = firstEndingAfter(r, x);
    return it != r.end() && it->x <= x ? int32_t(it->terrain) : none;
}

void TerrainCells::rowSpan(int64_t y, int64_t x, int64_t n, int32_t* out) const
{
    // `out` must hold n cells; every cell starts as none and each overlapping run then fills its
    // part clipped to [x, x + n).
    std::fill(out, out + n, none);
    if (y < 0 || uint64_t(y) >= rows_.size()) return;
    const std::vector<Run>& r = rows_[size_t(y)];
    const int64_t end = x + n;
    for (auto it = firstEndingAfter(r, x); it != r.end() && int64_t(it->x) < end; ++it) {
        const int64_t from = std::max<int64_t>(it->x, x), to = std::min<int64_t>(int64_t(it->end()), end);
        std::fill(out + (from - x), out + (to - x), int32_t(it->terrain));
    }
}

void TerrainCells::setRange(uint32_t y, uint32_t x, uint32_t length, int32_t terrain)
{
    if (length == 0) return;
    if (y >= rows_.size()) {
        if (terrain == none) return;
        rows_.resize(size_t(y) + 1);
    }
    std::vector<Run>& r = rows_[y];
    const uint64_t end = uint64_t(x) + length;
    const size_t i0 = size_t(firstEndingAfter(r, x) - r.begin());
    size_t i1 = i0;
    while (i1 < r.size() && r[i1].x < end) ++i1;
    if (terrain != none && i1 == i0 + 1 && r[i0].x <= x && r[i0].end() >= end && r[i0].terrain == uint32_t(terrain))
        return;  // already so
    if (terrain == none && i0 == i1) return;

    // The runs from the one before the range to the one after it are made again, those of one
    // terrain that touch joined.
    const size_t a = i0 > 0 ? i0 - 1 : i0;
    const size_t b = i1 < r.size() ? i1 + 1 : i1;
    // At most five runs come out: the neighbour before, the left remainder, the new run, the right
    // remainder and the neighbour after.
    Run made[5];
    size_t n = 0;
    auto push = [&](const Run& run) {
        if (run.length == 0) return;
        if (n > 0 && made[n - 1].terrain == run.terrain && made[n - 1].end() == run.x) made[n - 1].length += run.length;
        else made[n++] = run;
    };
    if (a < i0) push(r[a]);
    if (i0 < i1 && r[i0].x < x) push(Run{r[i0].x, x - r[i0].x, r[i0].terrain});
    if (terrain != none) push(Run{x, length, uint32_t(terrain)});
    if (i0 < i1 && r[i1 - 1].end() > end) push(Run{uint32_t(end), uint32_t(r[i1 - 1].end() - end), r[i1 - 1].terrain});
    if (i1 < b) push(r[i1]);

    // For example, with runs {0,4,A} and {6,3,B} as {x,length,terrain}, setting cells 4 to 5 to A
    // gives i0 = i1 = 1, a = 0, b = 2. push joins {0,4,A} and {4,2,A} into {0,6,A}, then adds
    // {6,3,B}, so two runs replace two.
    const size_t old = b - a;
    std::copy(made, made + std::min(n, old), r.begin() + ptrdiff_t(a));
    if (n < old) r.erase(r.begin() + ptrdiff_t(a + n), r.begin() + ptrdiff_t(b));
    else if (n > old) r.insert(r.begin() + ptrdiff_t(b), made + old, made + n);
    // Clearing the last runs of the bottom row leaves it empty, which trim removes; an emptied row
    // above others stays as an empty row.
    if (r.empty()) trim();
}

void TerrainCells::clear(const CellRect& rect)
{
    // A rectangle starting left of or above the grid clears nothing; rows below the stored ones
    // are already empty.
    if (rect.empty() || rect.x < 0 || rect.y < 0) return;
    const int64_t last = std::min<int64_t>(int64_t(rect.y) + rect.height, int64_t(rows_.size()));
    for (int64_t y = rect.y; y < last; ++y) setRange(uint32_t(y), uint32_t(rect.x), uint32_t(rect.width), none);
}

bool TerrainCells::anyIn(const CellRect& rect) const
{
    if (rect.empty()) return false;
    const int64_t last = std::min<int64_t>(int64_t(rect.y) + rect.height, int64_t(rows_.size()));
    for (int64_t y = std::max<int64_t>(rect.y, 0); y < last; ++y) {
        const std::vector<Run>& r = rows_[size_t(y)];
        const auto it = firstEndingAfter(r, rect.x);
        // Only the first run ending after the left edge needs checking: if it starts before the
        // right edge, the row has a cell in the rectangle.
        if (it != r.end() && int64_t(it->x) < int64_t(rect.x) + rect.width) return true;
    }
    return false;
}

TerrainCells TerrainCells::copy(const CellRect& rect) const
{
    TerrainCells block;
    if (rect.empty()) return block;
    const int64_t left = rect.x, right = int64_t(rect.x) + rect.width;
    const int64_t last = std::min<int64_t>(int64_t(rect.y) + rect.height, int64_t(rows_.size()));
    for (int64_t y = std::max<int64_t>(rect.y, 0); y < last; ++y) {
        const std::vector<Run>& r = rows_[size_t(y)];
        for (auto it = firstEndingAfter(r, left); it != r.end() && int64_t(it->x) < right; ++it) {
            const int64_t from = std::max<int64_t>(it->x, left), to = std::min<int64_t>(int64_t(it->end()), right);
            // Clipped pieces come left to right without overlapping, so appendRun accepts each
            // one.
            block.appendRun(uint32_t(y - rect.y), Run{uint32_t(from - left), uint32_t(to - from), it->terrain});
        }
    }
    return block;
}

void TerrainCells::place(const TerrainCells& block, const CellRect& rect)
{
    if (rect.empty() || rect.x < 0 || rect.y < 0) return;
    // Clearing first makes every cell the block does not cover leave its terrain; block rows past
    // the rectangle's height and runs past its width are cut off.
    clear(rect);
    const size_t rows = std::min<size_t>(block.rows_.size(), size_t(rect.height));
    for (size_t y = 0; y < rows; ++y) {
        for (const Run& run : block.rows_[y]) {
            if (run.x >= uint32_t(rect.width)) break;
            const uint32_t length = uint32_t(std::min<uint64_t>(run.end(), uint64_t(rect.width)) - run.x);
            setRange(uint32_t(rect.y + int64_t(y)), uint32_t(rect.x) + run.x, length, int32_t(run.terrain));
        }
    }
}

void TerrainCells::swapBlock(TerrainCells& block, const CellRect& rect)
{
    if (block.empty() && !anyIn(rect)) return;
    // The rectangle is copied before place overwrites it; the early return skips both when neither
    // side has any terrain cell.
    TerrainCells held = copy(rect);
    place(block, rect);
    block = std::move(held);
}

TerrainCells TerrainCells::shifted(int64_t dx, int64_t dy, int64_t width, int64_t height) const
{
    TerrainCells out;
    // As the grid's shift: source cells from columns and rows below the new size only.
    const int64_t rows = std::min<int64_t>(int64_t(rows_.size()), height);
    for (int64_t y = 0; y < rows; ++y) {
        const int64_t to = y + dy;
        if (to < 0 || to >= height) continue;
        for (const Run& run : rows_[size_t(y)]) {
            // Source column x lands at x + dx and must lie below width before and after the shift:
            // with dx 2 and width 10, a run at 7 of length 5 keeps only column 7, placed at 9.
            const int64_t from = std::max<int64_t>(int64_t(run.x), -dx);
            const int64_t end = std::min<int64_t>(std::min<int64_t>(int64_t(run.end()), width), width - dx);
            if (from >= end) continue;
            out.appendRun(uint32_t(to), Run{uint32_t(from + dx), uint32_t(end - from), run.terrain});
        }
    }
    return out;
}

void TerrainCells::removeTerrain(uint32_t index)
{
    for (std::vector<Run>& r : rows_) {
        r.erase(std::remove_if(r.begin(), r.end(), [index](const Run& run) { return run.terrain == index; }), r.end());
        // Renumbering keeps distinct terrains distinct, so no two runs come to touch with the same
        // terrain and nothing needs joining; trim then drops rows left empty at the bottom.
        for (Run& run : r)
            if (run.terrain > index) --run.terrain;
    }
    trim();
}

bool TerrainCells::uses(uint32_t terrain) const
{
    for (const std::vector<Run>& r : rows_)
        for (const Run& run : r)
            if (run.terrain == terrain) return true;
    return false;
}

CellRect TerrainCells::boundsOf(uint32_t terrain) const
{
    CellRect bounds;
    for (size_t y = 0; y < rows_.size(); ++y)
        for (const Run& run : rows_[y])
            if (run.terrain == terrain) bounds.unite(CellRect{int32_t(run.x), int32_t(y), int32_t(run.length), 1});
    return bounds;
}

size_t TerrainCells::runCount() const
{
    size_t n = 0;
    for (const std::vector<Run>& r : rows_) n += r.size();
    return n;
}

size_t TerrainCells::memoryBytes() const
{
    size_t n = rows_.capacity() * sizeof(std::vector<Run>);
    for (const std::vector<Run>& r : rows_) n += r.capacity() * sizeof(Run);
    return n;
}

bool TerrainCells::appendRun(uint32_t y, const Run& run)
{
    if (run.length == 0 || run.end() > UINT32_MAX) return false;
    if (y >= rows_.size()) rows_.resize(size_t(y) + 1);
    std::vector<Run>& r = rows_[y];
    // A row past the end is grown first. For a row whose last run is {0,4}, a run at 3 is refused,
    // one at 4 of the same terrain lengthens it, and one of another terrain is added.
    if (!r.empty() && r.back().end() > run.x) {
        trim();
        return false;
    }
    if (!r.empty() && r.back().end() == run.x && r.back().terrain == run.terrain) r.back().length += run.length;
    else r.push_back(run);
    return true;
}
