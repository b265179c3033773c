/*
 * Changes a tile index in every matching cell of the given layers and records each layer's cell
 * positions. The same positions serve apply, which writes `to`, and revert, which writes `from`.
 * When some matched cells belonged to a terrain, a terrain-cells copy is swapped in and out with
 * them.
 */
#include "history/ReplaceTilesStep.h"

#include <utility>

#include <wx/intl.h>

#include "model/Layer.h"

void ReplaceTilesStep::leaveTerrains(const Layer& layer, Entry& e)
{
    const TerrainCells& now = layer.terrainCells;
    if (now.empty()) return;
    const uint32_t w = layer.matrix.width;
    TerrainCells after = now;
    for (uint32_t i : e.cells) {
        // A flat index maps to column i % w and row i / w: with width 10, index 23 is cell (3, 2).
        const uint32_t x = i % w, y = i / w;
        if (now.at(x, y) != TerrainCells::none) after.set(x, y, TerrainCells::none);
    }
    // If no matched cell had a terrain, nothing is kept and write does no terrain swap.
    if (after == now) return;
    e.terrainSwap = true;
    e.terrainCells = std::move(after);
}

ReplaceTilesStep::ReplaceTilesStep(DocumentChoices& choices, const std::vector<Layer*>& layers,
                                                   uint32_t from, uint32_t to)
    : DocumentStep(choices), from_(from), to_(to)
{
    // Equal indices leave no entries, so the step reports no change.
    if (from == to) return;
    for (Layer* layer : layers) {
        Entry e{layer, {}, false, {}};
        const std::vector<TileInfo>& cells = layer->matrix.array;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].tile == from) e.cells.push_back(static_cast<uint32_t>(i));
        if (!e.cells.empty()) {
            // memorySize counts capacity, and the vector is kept for the step's life.
            e.cells.shrink_to_fit();
            leaveTerrains(*layer, e);
            entries_.push_back(std::move(e));
        }
    }
}

DocumentChange ReplaceTilesStep::write(uint32_t tile)
{
    DocumentChange change;
    for (Entry& e : entries_) {
        std::vector<TileInfo>& cells = e.layer->matrix.array;
        for (uint32_t i : e.cells)
            if (i < cells.size()) cells[i].tile = tile;
        // Each call exchanges the layer's terrain cells with the held ones. Apply gives the
        // cleared version and revert the original, as long as the calls alternate.
        if (e.terrainSwap) std::swap(e.layer->terrainCells, e.terrainCells);
        change.merge(DocumentChange::ofCells(*e.layer, CellRect()));
    }
    return change;
}

size_t ReplaceTilesStep::memorySize() const
{
    size_t size = sizeof(*this);
    for (const Entry& e : entries_) size += sizeof(e) + e.cells.capacity() * sizeof(uint32_t) + e.terrainCells.memoryBytes();
    return size;
}

wxString ReplaceTilesStep::name() const
{
    return _("replace tiles");
}

bool ReplaceTilesStep::changesSomething() const
{
    return !entries_.empty();
}
