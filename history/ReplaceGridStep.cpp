/*
 * Supplies the functions SwapStep<LayerGridAccess> is built on. They exchange a layer's grid and
 * terrain cells with a copy the step holds, so one swap serves both directions. When the sizes
 * differ, the list's bounds are recomputed and the layer's settings are reported changed.
 */
#include "history/ReplaceGridStep.h"

#include <utility>

#include "history/MemorySize.h"
#include "model/LayerList.h"

DocumentChange LayerGridAccess::swap(LayerList& list, Value& value)
{
    MapMatrix<TileInfo>& grid = value.layer->matrix;
    MapMatrix<TileInfo>& other = value.grid;
    // Checked before the swap: a 10×8 grid exchanged with a 12×8 one counts as resized.
    const bool resized = grid.width != other.width || grid.height != other.height;
    // Vector swap trades buffers, so each exchange copies no cells.
    grid.array.swap(other.array);
    std::swap(grid.width, other.width);
    std::swap(grid.height, other.height);
    std::swap(value.layer->terrainCells, value.terrainCells);
    DocumentChange change;
    change.merge(DocumentChange::ofCells(*value.layer, CellRect()));
    if (resized) {
        // Runs after width and height are swapped, so the bounds reflect the grid now in the
        // layer.
        list.updateBounds();
        change.merge(DocumentChange::of(DocumentChange::layerSettings, value.layer));
    }
    return change;
}

bool LayerGridAccess::savesSame(const LayerList&, const Value& value)
{
    const MapMatrix<TileInfo>& now = value.layer->matrix;
    const MapMatrix<TileInfo>& other = value.grid;
    // True only when grid and terrain cells already match, i.e. the step would change nothing.
    return now.width == other.width && now.height == other.height && now.array == other.array &&
           value.layer->terrainCells == value.terrainCells;
}

size_t LayerGridAccess::heldBytes(const Value& value)
{
    // The Value lives inside the step, so only the held array and terrain cells are added.
    return memorySize::of(value.grid) + value.terrainCells.memoryBytes();
}

ReplaceGridStep::ReplaceGridStep(DocumentChoices& choices, LayerList& list, Layer* layer, MapMatrix<TileInfo> grid,
                                 TerrainCells terrainCells, const wxString& label)
    : SwapStep(choices, list, Value{layer, std::move(grid), std::move(terrainCells)}, label)
{
}
