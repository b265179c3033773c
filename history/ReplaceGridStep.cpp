#include "history/ReplaceGridStep.h"

#include <utility>

#include "history/MemorySize.h"
#include "model/DocumentChange.h"
#include "model/LayerList.h"

ReplaceGridStep::ReplaceGridStep(DocumentChoices& choices, LayerList& list, Layer* layer,
                                                 MapMatrix<TileInfo> grid, const wxString& label)
    : DocumentStep(choices), list_(&list), layer_(layer), other_(std::move(grid)), label_(label)
{
    const MapMatrix<TileInfo>& now = layer->matrix;
    changes_ = now.width != other_.width || now.height != other_.height || now.array != other_.array;
}

void ReplaceGridStep::swap()
{
    MapMatrix<TileInfo>& grid = layer_->matrix;
    const bool resized = grid.width != other_.width || grid.height != other_.height;
    grid.array.swap(other_.array);
    std::swap(grid.width, other_.width);
    std::swap(grid.height, other_.height);
    DocumentChangeBatch batch;
    notifyCellsChanged(*layer_, CellRect());
    if (resized) {
        list_->updateBounds();
        notifyDocumentChange(DocumentChange::layerSettings, layer_);
    }
}

size_t ReplaceGridStep::memorySize() const
{
    return sizeof(*this) + memorySize::of(other_);
}
