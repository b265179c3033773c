#include "history/FloodFillStep.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <wx/intl.h>

#include "history/FloodRegion.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"

namespace {

// Scanline fill with an explicit work list: writes `value` into every cell 4-connected to
// (sx, sy) through cells for which `matches` holds. The walk runs over a byte mask of the rows
// it reaches (one sequential pass over each such row of the grid), so it stays in cache on big
// grids, ends whatever `value` is, and the cells are written row by row at the end.
template <typename Match>
void fillRegion(MapMatrix<TileInfo>& grid, int32_t sx, int32_t sy, const TileInfo& value, Match matches)
{
    const int64_t w = grid.width;
    const int64_t h = grid.height;
    if (!grid.contains(sx, sy) || grid.array.size() < static_cast<size_t>(w * h)) return;
    TileInfo* cells = grid.array.data();

    enum : uint8_t { closed = 0, open = 1, inRegion = 2 };
    // One closed border cell on each side of every mask row spares the bound checks. Rows not
    // reached yet are never read, so the mask starts uninitialised.
    const int64_t stride = w + 2;
    std::unique_ptr<uint8_t[]> mask(new uint8_t[static_cast<size_t>(stride * h)]);
    std::vector<int64_t> rowLeft(static_cast<size_t>(h), w);  // extent of the region in each row
    std::vector<int64_t> rowRight(static_cast<size_t>(h), -1);
    std::vector<uint8_t> rowReady(static_cast<size_t>(h), 0);
    auto maskRow = [&](int64_t y) {
        uint8_t* m = mask.get() + y * stride + 1;
        if (!rowReady[y]) {
            rowReady[y] = 1;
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
        rowLeft[y] = std::min(rowLeft[y], left);
        rowRight[y] = std::max(rowRight[y], right);
    };
    {
        uint8_t* m = maskRow(sy);
        if (m[sx] != open) return;
        int64_t left, right;
        fillRun(sy, m, sx, left, right);
        work.push_back({sy, int32_t(left), int32_t(right), 1});
        work.push_back({sy, int32_t(left), int32_t(right), -1});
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

    // Cells are written by selecting between the old and the new bytes, not by a branch per
    // cell, which a ragged region would mispredict half of the time.
    static_assert(sizeof(TileInfo) == 16, "a cell is two words");
    uint64_t v[2];
    std::memcpy(v, &value, sizeof v);
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* m = mask.get() + y * stride + 1;
        TileInfo* row = cells + y * w;
        if (rowLeft[y] > rowRight[y]) continue;
        // A row whose whole extent is in the region (the common case of open areas) is a plain fill.
        if (std::count(m + rowLeft[y], m + rowRight[y] + 1, inRegion) == rowRight[y] - rowLeft[y] + 1) {
            std::fill(row + rowLeft[y], row + rowRight[y] + 1, value);
            continue;
        }
        for (int64_t x = rowLeft[y]; x <= rowRight[y]; ++x) {
            const uint64_t select = uint64_t(0) - uint64_t(m[x] == inRegion);
            uint64_t c[2];
            std::memcpy(c, &row[x], sizeof c);
            c[0] = (c[0] & ~select) | (v[0] & select);
            c[1] = (c[1] & ~select) | (v[1] & select);
            std::memcpy(&row[x], c, sizeof c);
        }
    }
}

}  // namespace

FloodFillStep::FloodFillStep(Layer* layer, int32_t x, int32_t y, const TileInfo& fill,
                                             uint32_t& uidCounter)
    : newCell(fill), layer(layer), x(x), y(y), counter_(&uidCounter), counterBefore_(uidCounter)
{
    if (uidCounter == 0) uidCounter = 1;
    newCell.uid = uidCounter++;
    counterAfter_ = uidCounter;
    if (layer && layer->matrix.contains(x, y)) oldCell = layer->matrix.at(x, y);
}

DocumentChange FloodFillStep::apply()
{
    *counter_ = counterAfter_;
    if (!layer) return DocumentChange();
    const TileInfo old = oldCell;
    fillRegion(layer->matrix, x, y, newCell, [&old](const TileInfo& c) { return FloodRegion::joins(old, c); });
    terrainTaken_ = !layer->terrainCells.empty();
    if (terrainTaken_) {
        // The filled cells, found by this fill's uid, leave their terrains.
        TerrainCells& cells = layer->terrainCells;
        TerrainCells after;
        for (uint32_t row = 0; row < cells.rowCount(); ++row) {
            for (const TerrainCells::Run& run : cells.row(row)) {
                for (uint32_t c = run.x; c < run.end(); ++c)
                    if (layer->matrix.at(c, row).uid != newCell.uid) after.set(c, row, int32_t(run.terrain));
            }
        }
        terrainBefore_ = std::move(cells);
        cells = std::move(after);
    }
    return DocumentChange::ofCells(*layer, CellRect());
}

DocumentChange FloodFillStep::revert()
{
    // The counter goes back with the fill, so a map saved after the undo is the one before it.
    *counter_ = counterBefore_;
    if (!layer) return DocumentChange();
    const uint32_t uid = newCell.uid;
    fillRegion(layer->matrix, x, y, oldCell, [uid](const TileInfo& c) { return c.uid == uid; });
    if (terrainTaken_) {
        layer->terrainCells = std::move(terrainBefore_);
        terrainBefore_ = TerrainCells();
        terrainTaken_ = false;
    }
    return DocumentChange::ofCells(*layer, CellRect());
}

wxString FloodFillStep::name() const
{
    return _("bucket");
}
