/*
 * Maps the mouse to a cell of the current layer and routes a held button. The right button goes to
 * the pipette tool, and the left goes to the subclass's write.
 */
#include "editor/TileTool.h"

#include <wx/event.h>

#include "editor/EditorCanvas.h"
#include "model/Layer.h"

bool TileTool::cellAt(EditorCanvas& canvas, const Layer& layer, const wxMouseEvent& event, int64_t& column,
                      int64_t& row)
{
    const CanvasMapping::Point lp = canvas.mapping().deviceToLayer(layer, event.GetX(), event.GetY());
    const CanvasMapping::Point cell = CanvasMapping::layerPixelToCell(lp.x, lp.y, layer.tileset.tileSize);
    column = cell.x;
    row = cell.y;
    // column and row are filled even off the grid; only the result says whether the cell is on it.
    return CanvasMapping::cellOnGrid(layer, cell.x, cell.y);
}

void TileTool::press(wxMouseEvent& event)
{
    canvas_.followMouse(event);
}

bool TileTool::move(wxMouseEvent& event)
{
    Layer* layer = canvas_.document().currentLayer();
    int64_t column = 0, row = 0;
    if (!layer || !cellAt(canvas_, *layer, event, column, row)) return true;
    // The right button wins when both are held.
    if (event.RightIsDown() || event.RightDown()) return canvas_.tool(toolIds::pipette)->move(event);
    if (event.LeftIsDown() || event.LeftDown()) return write(*layer, column, row, event);
    return true;
}
