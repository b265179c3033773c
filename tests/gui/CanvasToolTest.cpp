// A tool defined outside the editor's folder: it registers itself from this file, and the canvas
// hands it the real mouse events once it is chosen.
#include <algorithm>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "editor/CanvasTool.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "history/DocumentEdits.h"

namespace {

// Clears the cells of the rectangle dragged from press to release, as one step.
class EraserTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    // Names of the handlers that acted, in order, so the test can check that the canvas delivered
    // each mouse event to this tool.
    std::vector<std::string> heard;

    void press(wxMouseEvent& event) override
    {
        if (!event.LeftDown()) return;
        heard.push_back("press");
        // Remembers the starting cell. When the press lands off the grid, pressed_ stays false,
        // and the following moves and the release do nothing.
        pressed_ = cellOf(event, startX_, startY_);
        // Capturing the mouse lets the release reach the canvas even if the pointer has left it
        // during the drag.
        if (pressed_ && !canvas_.HasCapture()) canvas_.CaptureMouse();
    }
    bool move(wxMouseEvent&) override
    {
        if (pressed_) heard.push_back("move");
        return true;
    }
    void release(wxMouseEvent& event) override
    {
        if (!pressed_) return;
        pressed_ = false;
        heard.push_back("release");
        if (canvas_.HasCapture()) canvas_.ReleaseMouse();
        int64_t x = 0, y = 0;
        cellOf(event, x, y);
        // Builds the rectangle from the two corners, whatever the drag direction: from press (1,
        // 1) to release (3, 2) it is x 1, y 1, width 3, height 2.
        const CellRect rect{int32_t(std::min(x, startX_)), int32_t(std::min(y, startY_)),
                            int32_t(std::abs(x - startX_) + 1), int32_t(std::abs(y - startY_) + 1)};
        documentEdits::clearCells(canvas_.document().editTarget(), canvas_.document().currentLayer(), rect);
    }

private:
    // Maps the event's device position to a layer pixel and then to a cell, and writes the cell
    // even when it is off the grid. Returns whether the cell is on the grid, and false when there
    // is no current layer.
    bool cellOf(const wxMouseEvent& event, int64_t& column, int64_t& row) const
    {
        const Layer* layer = canvas_.document().currentLayer();
        if (!layer) return false;
        const CanvasMapping::Point lp = canvas_.mapping().deviceToLayer(*layer, event.GetX(), event.GetY());
        const CanvasMapping::Point cell = CanvasMapping::layerPixelToCell(lp.x, lp.y, layer->tileset.tileSize);
        column = cell.x;
        row = cell.y;
        return CanvasMapping::cellOnGrid(*layer, cell.x, cell.y);
    }

    bool pressed_ = false;
    int64_t startX_ = 0, startY_ = 0;
};

// A static object that registers the tool under this name when the program starts, which is how
// the canvas's lookup by name finds it.
const ToolRegistrar<EraserTool> registrar("test eraser");

}  // namespace

TEST_F(GuiTest, ATestToolRegisteredBesideTheCanvasTakesTheMouseAndEditsTheDocument)
{
    // A 10 x 10 layer with 16-pixel tiles and every cell holding tile 5. At zoom 1, cell column =
    // device x / 16.
    Layer& layer = appendLayer(doc(), 10, 10, 16, 5);
    document().setCurrentLayer(&layer);
    EditorCanvas& canvas = *editor().canvas;
    auto* eraser = dynamic_cast<EraserTool*>(canvas.tool("test eraser"));
    ASSERT_NE(eraser, nullptr);

    canvas.chooseTool("test eraser");
    EXPECT_EQ(&canvas.currentTool(), eraser);
    sendMouse(canvas, wxEVT_LEFT_DOWN, 20, 20, true);  // cell (1, 1)
    sendMouse(canvas, wxEVT_MOTION, 40, 30, true);
    sendMouse(canvas, wxEVT_MOTION, 60, 40, true);     // cell (3, 2)
    sendMouse(canvas, wxEVT_LEFT_UP, 60, 40);
    EXPECT_EQ(eraser->heard, (std::vector<std::string>{"press", "move", "move", "release"}));
    // Only the 5 x 4 top-left corner is checked. The dragged cells, columns 1 to 3 and rows 1 to
    // 2, are cleared to 0; the rest keep tile 5.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(layer.matrix.at(x, y).tile, (x >= 1 && x <= 3 && y >= 1 && y <= 2) ? 0u : 5u) << x << "," << y;
    // The whole drag is a single undoable step.
    EXPECT_EQ(undoableSteps(), 1u);

    sendMenu(editor(), EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer.matrix.at(2, 2).tile, 5u);
    sendMenu(editor(), EditorFrameGui::ID_REDO);
    EXPECT_EQ(layer.matrix.at(2, 2).tile, 0u);

    // Choosing a built-in tool ends the choice: the pencil paints again.
    layer.selectedTile.tile = 2;
    editorSettings().setTool(EditorSettings::toolBucket);
    editorSettings().setTool(EditorSettings::toolPencil);
    EXPECT_NE(&canvas.currentTool(), eraser);
    sendMouse(canvas, wxEVT_LEFT_DOWN, 100, 100, true);
    sendMouse(canvas, wxEVT_LEFT_UP, 100, 100);
    // Device (100, 100) lies in cell (100 / 16, 100 / 16) = (6, 6), which the pencil paints with
    // the selected tile 2.
    EXPECT_EQ(layer.matrix.at(6, 6).tile, 2u);
    // After the switch the eraser received none of the pencil's events.
    EXPECT_EQ(eraser->heard.size(), 4u);
}
