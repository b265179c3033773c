/*
 * Bucket fill as an undoable action. The constructor stamps the fill cell with a fresh uid from a
 * counter and records the cell under the click. apply floods from (x, y) over cells with that
 * cell's tile and pattern; revert floods from the same start over cells carrying the stamped uid
 * and writes the recorded cell back. Both directions share the one scanline walk in fillRegion.
 */
#include "editor/EditorActionFloodFill.h"

#include <utility>
#include <vector>

#include <wx/intl.h>

#include "model/EditingState.h"
#include "model/Layer.h"

namespace {

// Scanline fill over the row-major grid with an explicit work list: writes `value` into every
// cell 4-connected to (sx, sy) through cells for which `matches` holds. When the written value
// still matches, visited cells are marked so the walk still ends.
template <typename Match>
void fillRegion(MapMatrix<TileInfo>& grid, int32_t sx, int32_t sy, const TileInfo& value, Match matches)
{
    const int64_t w = grid.width;
    const int64_t h = grid.height;
    // A start outside the grid, or an array shorter than width × height, leaves the grid
    // untouched.
    if (!grid.contains(sx, sy) || grid.array.size() < static_cast<size_t>(w * h)) return;
    TileInfo* cells = grid.array.data();

    std::vector<bool> visited;
    // Marks are needed only when `value` itself matches, as with a fill of the same tile and
    // pattern; otherwise each written cell stops matching and closes itself.
    if (matches(value)) visited.assign(static_cast<size_t>(w * h), false);
    auto open = [&](int64_t i) { return matches(cells[i]) && (visited.empty() || !visited[i]); };

    std::vector<std::pair<int32_t, int32_t>> work;
    work.emplace_back(sx, sy);
    while (!work.empty()) {
        const auto [x, y] = work.back();
        work.pop_back();
        const int64_t row = y * w;
        // A seed whose cell was filled after it was pushed is skipped here.
        if (!open(row + x)) continue;
        int64_t left = x;
        while (left > 0 && open(row + left - 1)) --left;
        int64_t right = x;
        while (right + 1 < w && open(row + right + 1)) ++right;
        for (int64_t i = left; i <= right; ++i) {
            cells[row + i] = value;
            if (!visited.empty()) visited[row + i] = true;
        }
        // Seed every run of open cells in the rows above and below the span.
        for (const int64_t ny : {static_cast<int64_t>(y) - 1, static_cast<int64_t>(y) + 1}) {
            if (ny < 0 || ny >= h) continue;
            const int64_t nrow = ny * w;
            bool inRun = false;
            for (int64_t i = left; i <= right; ++i) {
                const bool o = open(nrow + i);
                // Only the first cell of each run is pushed. A span from 2 to 5, with open cells
                // at 2, 3 and 5 in the row above, seeds (2, y−1) and (5, y−1).
                if (o && !inRun) work.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(ny));
                inRun = o;
            }
        }
    }
}

}  // namespace

EditorActionFloodFill::EditorActionFloodFill(Layer* layer, int32_t x, int32_t y, const TileInfo& fill,
                                             uint32_t& uidCounter)
    : newCell(fill), layer(layer), x(x), y(y)
{
    // Zero is skipped: a counter at 0 stamps uid 1 and moves to 2, while one at 7 stamps 7 and
    // moves to 8.
    if (uidCounter == 0) uidCounter = 1;
    newCell.uid = uidCounter++;
    if (layer && layer->matrix.contains(x, y)) oldCell = layer->matrix.at(x, y);
}

EditorActionFloodFill::EditorActionFloodFill(Layer* layer, int32_t x, int32_t y, const TileInfo& fill)
    : EditorActionFloodFill(layer, x, y, fill, editingState().document->uidCounter)
{
}

void EditorActionFloodFill::apply()
{
    if (!layer) return;
    const TileInfo old = oldCell;
    fillRegion(layer->matrix, x, y, newCell, [&old](const TileInfo& c) {
        return c.tile == old.tile && c.pattern == old.pattern;
    });
}

void EditorActionFloodFill::revert()
{
    if (!layer) return;
    const uint32_t uid = newCell.uid;
    fillRegion(layer->matrix, x, y, oldCell, [uid](const TileInfo& c) { return c.uid == uid; });
}

wxString EditorActionFloodFill::name() const
{
    return _("bucket");
}
