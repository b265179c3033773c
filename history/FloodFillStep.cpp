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

// Writes `value` into every cell 4-connected to (sx, sy) through cells for which `matches`
// holds. The region is found first (FloodMask), so the walk ends whatever `value` is, and the
// cells are written row by row at the end.
template <typename Match>
void fillRegion(MapMatrix<TileInfo>& grid, int32_t sx, int32_t sy, const TileInfo& value, Match matches)
{
    FloodMask region;
    if (!region.scan(grid, sx, sy, matches)) return;
    const int64_t w = grid.width;
    const int64_t h = grid.height;
    TileInfo* cells = grid.array.data();
    constexpr uint8_t inRegion = FloodMask::inRegion;

    // Cells are written by selecting between the old and the new bytes, not by a branch per
    // cell, which a ragged region would mispredict half of the time.
    static_assert(sizeof(TileInfo) == 16, "a cell is two words");
    uint64_t v[2];
    std::memcpy(v, &value, sizeof v);
    for (int64_t y = 0; y < h; ++y) {
        const int64_t left = region.left(y), right = region.right(y);
        if (left > right) continue;
        const uint8_t* m = region.row(y);
        TileInfo* row = cells + y * w;
        // A row whose whole extent is in the region (the common case of open areas) is a plain fill.
        if (std::count(m + left, m + right + 1, inRegion) == right - left + 1) {
            std::fill(row + left, row + right + 1, value);
            continue;
        }
        for (int64_t x = left; x <= right; ++x) {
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
