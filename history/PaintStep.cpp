#include "history/PaintStep.h"

#include <wx/intl.h>

#include "model/DocumentChange.h"
#include "model/Layer.h"

PaintStep::PaintStep(Layer* layer, int32_t x, int32_t y, const TileInfo& newCell)
    : newCell(newCell), layer(layer), x(x), y(y)
{
    if (layer && layer->matrix.contains(x, y)) oldCell = layer->matrix.at(x, y);
}

void PaintStep::write(const TileInfo& value)
{
    if (!layer || !layer->matrix.contains(x, y)) return;
    layer->matrix.at(x, y) = value;
    notifyCellsChanged(*layer, CellRect{x, y, 1, 1});
}

void PaintStep::apply()
{
    write(newCell);
}

void PaintStep::revert()
{
    write(oldCell);
}

wxString PaintStep::name() const
{
    return _("draw tile");
}
