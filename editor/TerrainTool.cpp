#include <optional>

#include <wx/event.h>
#include <wx/log.h>

#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "editor/TileTool.h"
#include "history/DocumentEdits.h"
#include "model/Layer.h"

const char toolIds::terrain[] = "terrain";

namespace {

// Paints the chosen terrain of the current layer: the left button adds the cells the mouse
// passes over, the right one takes them out again, and the cells around take the tiles the
// terrain's layout gives. A stroke, from button-down to button-up, is one step. In the fill
// mode a left click fills the bucket's region with the terrain.
class TerrainTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;

    ~TerrainTool() override
    {
        // A stroke still open is kept as painted.
        if (edit_) edit_->finish();
    }

    void press(wxMouseEvent& event) override
    {
        if (event.LeftDown() || event.RightDown()) {
            endStroke();  // a press without its release (lost outside the program) ends the last stroke
            if (!canvas_.editorSettings().terrainFill()) beginStroke(event.LeftDown());
        }
        canvas_.followMouse(event);
        if (event.LeftDown() && canvas_.editorSettings().terrainFill()) fillAt(event);
    }

    bool move(wxMouseEvent& event) override
    {
        if (stroke_ == Stroke::none || !(event.LeftIsDown() || event.LeftDown() || event.RightIsDown() ||
                                         event.RightDown()))
            return true;
        Layer* layer = canvas_.document().currentLayer();
        int64_t column = 0, row = 0;
        if (!layer || !TileTool::cellAt(canvas_, *layer, event, column, row)) return true;
        if (canvas_.canvasSettings().parallaxTest) {
            wxLogWarning(_("You can't paint while testing parallaxing. Disable it at the Screen tab in the "
                           "Properties window."));
            return true;
        }
        const int terrain = chosenTerrain(*layer);
        if (stroke_ == Stroke::painting && edit_ && terrain >= 0)
            edit_->paint(*layer, uint32_t(terrain), column, row, adding_);
        return true;
    }

    void release(wxMouseEvent&) override { endStroke(); }
    void releaseRight(wxMouseEvent&) override { endStroke(); }
    void captureLost() override { endStroke(); }

    void anyMotion(const wxMouseEvent& event) override
    {
        // A stroke whose release was missed ends at the first motion without its button; one that
        // Undo ended paints no more until the next press.
        const bool held = adding_ ? event.LeftIsDown() || event.LeftDown() : event.RightIsDown() || event.RightDown();
        if (stroke_ != Stroke::none && !held) endStroke();
        if (stroke_ == Stroke::painting && !(edit_ && edit_->open())) stroke_ = Stroke::interrupted;
    }

    bool key(wxKeyEvent& event) override
    {
        if (event.GetKeyCode() != WXK_ESCAPE || stroke_ == Stroke::none) return false;
        endStroke();
        return true;
    }

    bool busy() const override { return stroke_ != Stroke::none; }

private:
    enum class Stroke { none, painting, interrupted };

    // The terrain painted on `layer`, or -1 when it has none (the status bar then says how to
    // make one).
    int chosenTerrain(const Layer& layer)
    {
        const int terrain = canvas_.editorSettings().terrainAmong(layer.terrains.size());
        if (terrain < 0) {
            if (EditorFrame* frame = wxDynamicCast(wxGetTopLevelParent(&canvas_), EditorFrame))
                frame->statusBar->SetStatusText(noTerrainHint(), EditorFrame::STATUS_MESSAGE);
        }
        return terrain;
    }

    void fillAt(const wxMouseEvent& event)
    {
        Layer* layer = canvas_.document().currentLayer();
        int64_t column = 0, row = 0;
        if (!layer || !TileTool::cellAt(canvas_, *layer, event, column, row)) return;
        if (canvas_.canvasSettings().parallaxTest) {
            wxLogWarning(_("You can't paint while testing parallaxing. Disable it at the Screen tab in the "
                           "Properties window."));
            return;
        }
        const int terrain = chosenTerrain(*layer);
        if (terrain >= 0) documentEdits::fillTerrain(canvas_.document().editTarget(), *layer, uint32_t(terrain), column, row);
    }

    void beginStroke(bool add)
    {
        edit_.emplace(canvas_.document().editTarget());
        adding_ = add;
        stroke_ = Stroke::painting;
        if (!canvas_.HasCapture()) canvas_.CaptureMouse();
    }

    void endStroke()
    {
        if (stroke_ == Stroke::none) return;
        const bool open = stroke_ == Stroke::painting;
        stroke_ = Stroke::none;
        if (canvas_.HasCapture()) canvas_.ReleaseMouse();
        if (open && edit_) edit_->finish();
        edit_.reset();
    }

    Stroke stroke_ = Stroke::none;
    bool adding_ = true;
    std::optional<documentEdits::TerrainStroke> edit_;
};

const ToolRegistrar<TerrainTool> registrar(toolIds::terrain);

}  // namespace

wxString noTerrainHint()
{
    return _("This layer has no terrain: in the palette choose a layout, press \"New terrain from block\" and "
             "click the block's first tile.");
}
