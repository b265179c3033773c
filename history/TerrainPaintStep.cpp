#include "history/TerrainPaintStep.h"

#include <algorithm>
#include <utility>

#include <wx/intl.h>

#include "model/Layer.h"

TerrainPaintStep::TerrainPaintStep(Layer* layer, const Change* changes, size_t count)
    : layer_(layer), changes_(new Change[count]), count_(uint8_t(std::min(count, maxCells)))
{
    std::copy(changes, changes + count_, changes_.get());
    for (uint8_t i = 0; i < count_; ++i) rect_.unite(CellRect{changes[i].x, changes[i].y, 1, 1});
}

bool TerrainPaintStep::changes(const Layer& layer, int32_t x, int32_t y, const TileInfo& cell, int32_t before,
                               int32_t after)
{
    return layer.matrix.contains(x, y) && (before != after || !(layer.matrix.at(x, y) == cell));
}

DocumentChange TerrainPaintStep::swap()
{
    if (!layer_) return DocumentChange();
    for (uint8_t i = 0; i < count_; ++i) {
        Change& c = changes_[i];
        // A grid made smaller since keeps only the cells it still has.
        if (!layer_->matrix.contains(c.x, c.y)) continue;
        std::swap(layer_->matrix.at(c.x, c.y), c.cell);
        if (c.held != c.terrain) {
            layer_->terrainCells.set(uint32_t(c.x), uint32_t(c.y), c.terrain);
            std::swap(c.held, c.terrain);
        }
    }
    return DocumentChange::ofCells(*layer_, rect_);
}

wxString TerrainPaintStep::name() const
{
    return _("paint terrain");
}

DocumentChange LayerTerrainCellsAccess::swap(Layer& layer, TerrainCells& value)
{
    std::swap(layer.terrainCells, value);
    return DocumentChange::ofCells(layer, CellRect());
}

bool LayerTerrainCellsAccess::savesSame(const Layer& layer, const TerrainCells& value)
{
    return layer.terrainCells == value;
}
