#pragma once
#include <cstdint>

#include <wx/gdicmn.h>

class Layer;
struct SpriteType;

// How device pixels of the editor canvas map to map pixels, layer pixels and cells, and back.
// Everything is truncated toward zero, the way the canvas and its mouse tools agree on.
struct CanvasMapping {
    double zoom = 1.0;
    int scrollX = 0, scrollY = 0;   // logical position of the client area's top-left corner
    int32_t minPxX = 0, minPxY = 0; // bounds of the layer list

    struct Point {
        int64_t x = 0, y = 0;
        bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    };

    Point deviceToMap(int dx, int dy) const;
    Point deviceToLayer(const Layer& layer, int dx, int dy) const;
    // Device position of map pixel (0, 0), before any parallax shift.
    Point origin() const;

    // Cell of a layer pixel by unsigned division: left of or above the layer gives huge numbers
    // that lie on no cell.
    static Point layerPixelToCell(int64_t lx, int64_t ly, uint32_t tileSize);
    static bool cellOnGrid(const Layer& layer, int64_t column, int64_t row);

    // Device square of a cell of `layer` (x, y, side), as refreshed while the mouse moves.
    // False for cells off the grid, whose huge numbers must not reach integer arithmetic.
    bool cellSquare(const Layer& layer, int64_t column, int64_t row, int& x, int& y, int& side) const;

    // Truncation toward zero of a value that may lie far outside the int range.
    static int trunc32(double v);
    // Division rounding toward minus infinity.
    static int64_t floorDiv(int64_t a, int64_t b);
    // Width and height of a sprite of `type` on a layer with tiles of `tileSize` pixels.
    static wxSize spriteSize(const SpriteType* type, uint32_t tileSize);
    // Where a sprite of `size` goes to be centred on the centre of the cell of `layer` that holds
    // map pixel (x, y) ("Align to grid when adding"). The layer has a tile size.
    static Point centredOnCell(const Layer& layer, int64_t x, int64_t y, const wxSize& size);
};
