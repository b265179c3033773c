#include <optional>

#include <wx/event.h>
#include <wx/log.h>

#include "editor/EditorCanvas.h"
#include "editor/TileTool.h"
#include "history/DocumentEdits.h"
#include "model/Layer.h"
#include "model/TileBrush.h"
#include "ui/CanvasBuffer.h"

const char toolIds::pencil[] = "pencil";

namespace {

// Paints the cells the mouse moves over with the palette's brush; in the complex mode it places
// whole stamps, outlined under the mouse. A stroke, from button-down to button-up, is one step.
class PencilTool : public TileTool {
public:
    using TileTool::TileTool;

    ~PencilTool() override
    {
        // A stroke still open is kept as painted.
        if (edit_) edit_->finish();
    }

    void press(wxMouseEvent& event) override
    {
        if (event.LeftDown()) beginStroke();
        TileTool::press(event);
    }

    void release(wxMouseEvent&) override { endStroke(); }
    void captureLost() override { endStroke(); }

    void anyMotion(const wxMouseEvent& event) override
    {
        // A stroke whose release was missed ends at the first motion without the button; one that
        // Undo ended paints no more until the next press.
        if (stroke_ != Stroke::none && !(event.LeftIsDown() || event.LeftDown())) endStroke();
        if (stroke_ == Stroke::painting && !(edit_ && edit_->open())) stroke_ = Stroke::interrupted;
    }

    bool busy() const override { return stroke_ != Stroke::none; }

    CellRect outline() const override
    {
        const Layer* layer = canvas_.document().currentLayer();
        if (!layer || canvas_.editorSettings().tileMode() != EditorSettings::tilesComplex) return CellRect();
        const int32_t x = canvas_.tileCursorX, y = canvas_.tileCursorY;
        if (!CanvasMapping::cellOnGrid(*layer, x, y)) return CellRect();
        const uint32_t w = layer->stamp.empty() ? 1 : layer->stamp.width;
        const uint32_t h = layer->stamp.empty() ? 1 : layer->stamp.height;
        return CellRect{x, y, int32_t(w), int32_t(h)};
    }

    void drawOverlay(CanvasBuffer& buffer, const CanvasView& view) override
    {
        const CellRect stamp = outline();
        const Layer* layer = canvas_.document().currentLayer();
        if (stamp.empty() || !layer || canvas_.canvasSettings().parallaxTest) return;
        const double step = layer->tileset.tileSize * view.zoom;
        auto at = [&](int64_t cells, double origin) { return CanvasMapping::trunc32(cells * step + origin); };
        const int x = at(stamp.x, view.layerX), y = at(stamp.y, view.layerY);
        buffer.dashedOutline(x, y, at(int64_t(stamp.x) + stamp.width, view.layerX) - x,
                             at(int64_t(stamp.y) + stamp.height, view.layerY) - y,
                             canvas_.cursorPen.GetColour(), *wxWHITE);
    }

protected:
    bool write(Layer& layer, int64_t column, int64_t row, const wxMouseEvent& event) override
    {
        if (stroke_ == Stroke::none) beginStroke();
        if (canvas_.canvasSettings().parallaxTest) {
            wxLogWarning(_("You can't paint while testing parallaxing. Disable it at the Screen tab in the "
                           "Properties window."));
        } else if (stroke_ == Stroke::painting && edit_) {
            // Stamps keep their empty cells' places unless Shift is held.
            EditorSettings& settings = canvas_.editorSettings();
            TileBrush brush(layer, settings.tileMode(), settings.random);
            edit_->paint(layer, column, row, brush, event.ShiftDown());
        }
        return true;
    }

private:
    enum class Stroke { none, painting, interrupted };

    void beginStroke()
    {
        endStroke();  // a press without its release (lost outside the program) ends the last stroke
        // Every cell of the stroke is painted as the mouse moves; Undo takes the stroke back whole.
        const bool stamps = canvas_.editorSettings().tileMode() == EditorSettings::tilesComplex;
        edit_.emplace(canvas_.document().editTarget(), stamps ? _("stamp") : _("draw tiles"));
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
    std::optional<documentEdits::Stroke> edit_;
};

const ToolRegistrar<PencilTool> registrar(toolIds::pencil);

}  // namespace
