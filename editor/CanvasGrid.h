#pragma once
#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

class CanvasBuffer;

// The cell edges of one layer, drawn over the tiles. The lines are dashes of black and white, both
// half transparent, so they show on light and dark tiles alike and leave the tiles visible.
// Only the edges between cells are drawn: the layer's outline closes the grid.
class CanvasGrid {
public:
    // Cells narrower than this many screen pixels get no grid: it would hide the tiles.
    static constexpr int minCellSide = 4;
    static constexpr int dash = 2;  // pixels of each colour along a line
    // Premultiplied ARGB of the two dash colours.
    static constexpr uint32_t dark = 0x80000000u, light = 0x80808080u;

    // Sets up the lines within `area` (device pixels) of a layer of `columns` x `rows` cells whose
    // cell (c, r) starts at device (trunc(c x tileSize x zoom + left), trunc(r x tileSize x zoom
    // + top)), as the tiles are drawn. `scroll` ties the dashes to the map, so that scrolling
    // moves them with it. False when there is nothing to draw (cells too small, no line there).
    bool setUp(const wxRect& area, double left, double top, uint32_t tileSize, double zoom, uint32_t columns,
               uint32_t rows, wxPoint scroll);
    // Draws the lines within the buffer's area.
    void draw(CanvasBuffer& buffer) const;

private:
    std::vector<int> xs_, ys_;            // the inner edges within the area, in increasing order
    int64_t left_ = 0, top_ = 0;          // the layer's first pixel
    int64_t right_ = 0, bottom_ = 0;      // one past its last pixel
    wxPoint scroll_;
};
