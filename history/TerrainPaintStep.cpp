/*
 * Records the cells a terrain-brush dab changes and swaps each cell's tile and terrain with the
 * layer's, so apply and revert are the same exchange run forwards or backwards. The first dab's
 * cells sit in a fixed array. mergeWith appends the later dabs of a stroke into heap blocks and
 * grows the dirty rectangle to cover them. The last two functions let SwapStep exchange a layer's
 * whole terrain cells at once.
 */
#include "history/TerrainPaintStep.h"

#include <algorithm>
#include <utility>

#include <wx/intl.h>

#include "model/Layer.h"

namespace {

// The smallest rectangle holding every changed cell, empty when there are none: cells (2,3) and
// (4,1) give x 2, y 1, width 3, height 3.
CellRect boundsOf(const TerrainPaintStep::Change* changes, size_t count)
{
    if (count == 0) return CellRect();
    int32_t left = changes[0].x, top = changes[0].y, right = left, bottom = top;
    for (size_t i = 1; i < count; ++i) {
        left = std::min(left, changes[i].x);
        right = std::max(right, changes[i].x);
        top = std::min(top, changes[i].y);
        bottom = std::max(bottom, changes[i].y);
    }
    return CellRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

// Changes past maxCells are dropped, so count_ is at most nine and fits its byte.
TerrainPaintStep::TerrainPaintStep(Layer* layer, const Change* changes, size_t count)
    : layer_(layer), count_(uint8_t(std::min(count, maxCells)))
{
    std::copy(changes, changes + count_, changes_);
    rect_ = boundsOf(changes_, count_);
}

void TerrainPaintStep::swap(Layer& layer, Change& c)
{
    // A grid made smaller since keeps only the cells it still has.
    if (!layer.matrix.contains(c.x, c.y)) return;
    std::swap(layer.matrix.at(c.x, c.y), c.cell);
    // held tracks the layer's terrain: after the set and the swap, held 3 and terrain 5 become
    // held 5 and terrain 3, ready for the way back.
    if (c.held != c.terrain) {
        layer.terrainCells.set(uint32_t(c.x), uint32_t(c.y), c.terrain);
        std::swap(c.held, c.terrain);
    }
}

DocumentChange TerrainPaintStep::apply()
{
    if (!layer_) return DocumentChange();
    for (uint8_t i = 0; i < count_; ++i) swap(*layer_, changes_[i]);
    for (size_t i = 0; i < laterCount_; ++i) swap(*layer_, later(i));
    return DocumentChange::ofCells(*layer_, rect_);
}

DocumentChange TerrainPaintStep::revert()
{
    // Backwards: a later dab may have changed a cell again.
    if (!layer_) return DocumentChange();
    for (size_t i = laterCount_; i > 0; --i) swap(*layer_, later(i - 1));
    for (uint8_t i = count_; i > 0; --i) swap(*layer_, changes_[i - 1]);
    return DocumentChange::ofCells(*layer_, rect_);
}

bool TerrainPaintStep::mergeWith(const UndoStep& next)
{
    const auto* dab = dynamic_cast<const TerrainPaintStep*>(&next);
    // A dab that has already taken in others is refused, so later_ stays one flat sequence in
    // stroke order.
    if (!dab || dab->layer_ != layer_ || count_ == 0 || dab->laterCount_ > 0) return false;
    for (uint8_t i = 0; i < dab->count_; ++i) {
        // A new block of 1024 changes is added only when the last one is full.
        if (laterCount_ == later_.size() * blockSize) later_.emplace_back(new Change[blockSize]);
        later(laterCount_++) = dab->changes_[i];
    }
    const CellRect& r = dab->rect_;
    // The union of both rectangles: {5,5,2,2} with {3,6,1,4} gives {3,5,4,5}, covering rows 5 to
    // 9.
    if (r.x < rect_.x) rect_.width += rect_.x - r.x, rect_.x = r.x;
    if (r.y < rect_.y) rect_.height += rect_.y - r.y, rect_.y = r.y;
    rect_.width = std::max(rect_.width, r.x + r.width - rect_.x);
    rect_.height = std::max(rect_.height, r.y + r.height - rect_.y);
    return true;
}

size_t TerrainPaintStep::memorySize() const
{
    // Every allocated block is counted whole, however few of its cells are used.
    return sizeof(*this) + later_.capacity() * sizeof(later_[0]) + later_.size() * blockSize * sizeof(Change);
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
