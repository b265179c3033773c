#pragma once
#include <cstdint>

#include "editor/CanvasTool.h"

class Layer;

// The pencil and the bucket: the left button writes tiles into the cell under the mouse, the
// right one picks the brush from the map (the pipette).
class TileTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;

    void press(wxMouseEvent& event) override;
    bool move(wxMouseEvent& event) override;

    // The cell of the current layer under a device position; false off the grid.
    static bool cellAt(EditorCanvas& canvas, const Layer& layer, const wxMouseEvent& event, int64_t& column,
                       int64_t& row);

protected:
    // The left button held over cell (column, row); false leaves the cursor square where it was.
    virtual bool write(Layer& layer, int64_t column, int64_t row, const wxMouseEvent& event) = 0;
};
