#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/cursor.h>

#include "model/DocumentChange.h"

class CanvasBuffer;
class EditorCanvas;
class wxKeyEvent;
class wxMouseEvent;

// Where a band of a paint puts the map: (ox, oy) is the device position of map pixel (0, 0),
// (layerX, layerY) that of the current layer's cell (0, 0).
struct CanvasView {
    double zoom = 1;
    double ox = 0, oy = 0;
    double layerX = 0, layerY = 0;
};

// A tool of the editor canvas: what the mouse does on the map while it is chosen. The canvas
// keeps what belongs to the view (dragging it, the wheel, the keys that scroll) and hands the
// rest of its input to the chosen tool. Each canvas has one object of every registered tool.
class CanvasTool {
public:
    explicit CanvasTool(EditorCanvas& canvas) : canvas_(canvas) {}
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool&) = delete;
    CanvasTool& operator=(const CanvasTool&) = delete;

    // A button went down (left or right) while the tool is chosen.
    virtual void press(wxMouseEvent& event) { (void)event; }
    // The mouse moved over the current layer while the tool is chosen; false leaves the cursor
    // square where it was.
    virtual bool move(wxMouseEvent& event)
    {
        (void)event;
        return true;
    }
    // The left button came up, or the canvas lost the mouse: every tool hears it, chosen or not,
    // so a drag never outlives its button.
    virtual void release(wxMouseEvent& event) { (void)event; }
    // The same for the right button.
    virtual void releaseRight(wxMouseEvent& event) { (void)event; }
    virtual void captureLost() {}
    // Every motion over the current layer, whichever tool is chosen.
    virtual void anyMotion(const wxMouseEvent& event) { (void)event; }
    virtual void doubleClick(wxMouseEvent& event) { (void)event; }
    // A key the canvas does not use itself; true when the tool used it.
    virtual bool key(wxKeyEvent& event)
    {
        (void)event;
        return false;
    }
    // What the tool draws over the layers in one band of a paint.
    virtual void drawOverlay(CanvasBuffer& buffer, const CanvasView& view)
    {
        (void)buffer;
        (void)view;
    }
    // The cells the tool outlines under the mouse (repainted as the mouse moves), or none.
    virtual CellRect outline() const { return CellRect(); }
    virtual wxCursor cursor() const { return wxNullCursor; }
    // In the middle of a drag the view may not take over (a pencil stroke).
    virtual bool busy() const { return false; }
    virtual void documentChanged(const DocumentChange& change) { (void)change; }

protected:
    EditorCanvas& canvas_;
};

// The canvas tools by their ids. A tool registers itself from its own source file:
//     const ToolRegistrar<MyTool> registrar("my-tool");
// and every canvas made afterwards has one.
namespace toolRegistry {
using Factory = std::function<std::unique_ptr<CanvasTool>(EditorCanvas&)>;
void add(const std::string& id, Factory factory);
// The ids in the order they were registered.
std::vector<std::string> ids();
std::unique_ptr<CanvasTool> make(const std::string& id, EditorCanvas& canvas);
}  // namespace toolRegistry

template <typename Tool>
struct ToolRegistrar {
    explicit ToolRegistrar(const std::string& id)
    {
        toolRegistry::add(id, [](EditorCanvas& canvas) { return std::make_unique<Tool>(canvas); });
    }
};

// The ids of the built-in tools, each defined beside its tool.
namespace toolIds {
extern const char pencil[];
extern const char bucket[];
extern const char pipette[];
extern const char sprite[];
extern const char selection[];
extern const char terrain[];
}  // namespace toolIds

// What the status bar says when the terrain tool finds no terrain on the layer to paint.
wxString noTerrainHint();
