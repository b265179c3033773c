/*
 * Writes one cell of a layer. Apply sets the new tile and clears its terrain, and revert restores
 * the old tile and terrain. Both old values are read once, at construction.
 */
#include "history/PaintStep.h"

#include <wx/intl.h>

#include "model/Layer.h"

PaintStep::PaintStep(Layer* layer, int32_t x, int32_t y, const TileInfo& newCell)
    : newCell(newCell), layer(layer), x(x), y(y)
{
    // Without a layer, or outside the grid, oldCell and oldTerrain keep their defaults.
    if (layer && layer->matrix.contains(x, y)) {
        oldCell = layer->matrix.at(x, y);
        oldTerrain = layer->terrainCells.at(x, y);
    }
}

DocumentChange PaintStep::write(const TileInfo& value, int32_t terrain)
{
    if (!layer || !layer->matrix.contains(x, y)) return DocumentChange();
    layer->matrix.at(x, y) = value;
    // A cell that had no terrain is left untouched in the terrain cells on both apply and revert.
    if (oldTerrain != TerrainCells::none) layer->terrainCells.set(uint32_t(x), uint32_t(y), terrain);
    return DocumentChange::ofCells(*layer, CellRect{x, y, 1, 1});
}

DocumentChange PaintStep::apply()
{
    return write(newCell, TerrainCells::none);
}

DocumentChange PaintStep::revert()
{
    return write(oldCell, oldTerrain);
}

wxString PaintStep::name() const
{
    return _("draw tile");
}
