/*
 * Converts between device pixels of the canvas, map pixels and layer pixels, and from layer pixels
 * to cells. Map to device is (map - minPx) x zoom - scroll; device to map divides by the zoom and
 * truncates toward zero. Layer pixels differ from map pixels by the layer's pixel offset.
 */
#include "editor/CanvasMapping.h"

#include "model/Layer.h"
#include "model/SpriteType.h"

CanvasMapping::Point CanvasMapping::deviceToMap(int dx, int dy) const
{
    // Example: dx 10, scrollX 20, zoom 2, minPxX -5 gives 30 / 2 - 5 = 10.
    return {static_cast<int64_t>((dx + scrollX) / zoom + minPxX), static_cast<int64_t>((dy + scrollY) / zoom + minPxY)};
}

CanvasMapping::Point CanvasMapping::deviceToLayer(const Layer& layer, int dx, int dy) const
{
    return {static_cast<int64_t>((dx + scrollX) / zoom - layer.pxOffsetX + minPxX),
            static_cast<int64_t>((dy + scrollY) / zoom - layer.pxOffsetY + minPxY)};
}

CanvasMapping::Point CanvasMapping::origin() const
{
    return {-static_cast<int64_t>(minPxX * zoom + scrollX), -static_cast<int64_t>(minPxY * zoom + scrollY)};
}

CanvasMapping::Point CanvasMapping::layerPixelToCell(int64_t lx, int64_t ly, uint32_t tileSize)
{
    if (tileSize == 0) return {-1, -1};
    // A negative lx wraps: -1 with tile size 16 gives 4294967295 / 16 = 268435455, a column no
    // grid contains.
    return {static_cast<uint32_t>(lx) / tileSize, static_cast<uint32_t>(ly) / tileSize};
}

bool CanvasMapping::cellOnGrid(const Layer& layer, int64_t column, int64_t row)
{
    return layer.matrix.contains(column, row);
}

bool CanvasMapping::cellSquare(const Layer& layer, int64_t column, int64_t row, int& x, int& y, int& side) const
{
    if (!cellOnGrid(layer, column, row)) return false;
    const double ts = layer.tileset.tileSize;
    // The inverse of deviceToLayer, for the cell's top-left layer pixel ts x column.
    x = static_cast<int>(zoom * (ts * column - minPxX + layer.pxOffsetX) - scrollX);
    y = static_cast<int>(zoom * (ts * row - minPxY + layer.pxOffsetY) - scrollY);
    side = static_cast<int>(ts * zoom);
    return true;
}

int CanvasMapping::trunc32(double v)
{
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(v);
}

int64_t CanvasMapping::floorDiv(int64_t a, int64_t b)
{
    // Subtracts one when there is a remainder and the signs differ: -7 / 2 gives -3 - 1 = -4. b
    // must not be zero.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

wxSize CanvasMapping::spriteSize(const SpriteType* type, uint32_t tileSize)
{
    const SpriteBox box = spriteBox(type, tileSize);
    return {box.width, box.height};
}

CanvasMapping::Point CanvasMapping::centredOnCell(const Layer& layer, int64_t x, int64_t y, const wxSize& size)
{
    const int64_t ts = layer.tileset.tileSize;
    // floorDiv puts pixels left of or above the layer into negative cells instead of cell 0.
    const int64_t c = floorDiv(x - layer.pxOffsetX, ts), r = floorDiv(y - layer.pxOffsetY, ts);
    // (2c + 1) x ts / 2 is the cell centre in one integer division: ts 16, c 2 gives 40; ts 15
    // gives 37.
    return Point{layer.pxOffsetX + ((2 * c + 1) * ts) / 2 - size.x / 2, layer.pxOffsetY + ((2 * r + 1) * ts) / 2 - size.y / 2};
}
