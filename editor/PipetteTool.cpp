#include <wx/event.h>
#include <wx/log.h>

#include "editor/EditorCanvas.h"
#include "editor/TileTool.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"

const char toolIds::pipette[] = "pipette";

namespace {

// A held button picks the cell under the mouse: it alone becomes the brush, in every tile mode.
// The pencil and the bucket lend it their right button.
class PipetteTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;

    void press(wxMouseEvent& event) override { canvas_.followMouse(event); }

    bool move(wxMouseEvent& event) override
    {
        Layer* layer = canvas_.document().currentLayer();
        int64_t c = 0, r = 0;
        const bool held = event.LeftIsDown() || event.LeftDown() || event.RightIsDown() || event.RightDown();
        if (!held || !layer || !TileTool::cellAt(canvas_, *layer, event, c, r)) return true;
        if (canvas_.canvasSettings().parallaxTest) {
            wxLogWarning(_("You can't pipette while testing parallaxing. Disable it at the Screen tab in the "
                           "Properties window."));
        } else if (layer->selectedTile != layer->matrix.at(c, r) || layer->pickedTiles.size() > 1 ||
                   !layer->stamp.empty()) {
            layer->selectedTile = layer->matrix.at(c, r);
            layer->pickedTiles.assign(1, layer->selectedTile.tile);
            layer->stamp = TileBlock();
            layer->patternFromStamp = false;
            canvas_.document().map().changes.notify(DocumentChange::brush, layer);
        }
        return true;
    }
};

const ToolRegistrar<PipetteTool> registrar(toolIds::pipette);

}  // namespace
