/*
 * Paints one update rectangle of the editor canvas. render first gathers what the whole paint
 * shares into a Frame: settings, document, zoom, map origin and parallax shift. It then places
 * sprites and sets up the grid once. Next it composes the rectangle in bands inside CanvasBuffer
 * and flushes each band to the context. Finally it draws the layer outline, cursor and camera
 * screen straight onto the context. Layers are walked from the back of the list in both
 * placeSprites and drawBand, so layerSprites_[i] belongs to the same layer in both. columnX_,
 * xInside_, tiles_, rowY_ and terrainRows_ are scratch space refilled for each layer in each band.
 */
#include "editor/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>

#include "editor/EditorCanvas.h"
#include "model/LayerList.h"
#include "model/Terrain.h"
#include "model/SpriteType.h"

namespace {

// Signed 32-bit arithmetic the way the game screen's numbers are combined (wrapping, not trapping).
int32_t mul32(int64_t a, int64_t b)
{
    // Multiplying in unsigned 64 bits and keeping the low 32 bits wraps instead of overflowing:
    // 65536 x 65536 gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)));
}

int trunc32(double v)
{
    return CanvasMapping::trunc32(v);
}

// The first row or column of tiles `step` apart from `start` that can reach device coordinate
// `u`; the exact rule of the caller decides from there.
uint32_t firstIndex(double start, int u, int zts, double step)
{
    // Starts one step before the estimate and subtracts a tile's side, so a tile beginning left of
    // u that still reaches it is not missed. Example: start 0, u 100, side 16, step 16 gives
    // floor(5.25) - 1 = 4.
    const double k = std::floor((u - zts - start) / step) - 1;
    return k <= 0 ? 0u : k >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(k);
}

}  // namespace

void CanvasRenderer::render(wxDC& dc, const wxRect& update)
{
    Frame f;
    f.settings = canvas_.canvasSettings();
    // An empty rectangle returns before the cache and the selection tool begin a frame.
    if (update.width <= 0 || update.height <= 0) return;

    canvas_.bitmapCache().beginFrame();
    canvas_.selectionTool().beginPaint();
    // A zoom that is not positive, NaN included, paints only the background.
    if (!(canvas_.editorSettings().editorZoom > 0)) {
        buffer_.begin(update, canvas_.backgroundBrush.GetColour());
        buffer_.flushTo(dc);
        return;
    }
    f.doc = &canvas_.document().map();
    f.current = canvas_.document().currentLayer();
    f.update = update;
    f.zoom = canvas_.editorSettings().editorZoom;
    const CanvasMapping::Point o = canvas_.mapping().origin();
    f.ox = static_cast<double>(o.x);
    f.oy = static_cast<double>(o.y);
    // Must come before overlayView, setUpGrid and the bands, which all read parX and parY.
    moveCamera(f);
    placeSprites(f);
    const CanvasView overlay = overlayView(f);
    // Done once per paint; every band reuses grid_ as set up here.
    const bool grid = setUpGrid(f);

    // Bands a few rows high keep the pixels being composed in the processor's cache; each band
    // goes through every layer in order, so the picture is the same as in one pass.
    const int bandHeight = 32;
    // Example: update y 10, height 70 gives bands starting at 10, 42 and 74, the last one 6 rows
    // high.
    for (int bandTop = update.y; bandTop <= update.GetBottom(); bandTop += bandHeight) {
        const wxRect band(update.x, bandTop, update.width, std::min(bandHeight, update.GetBottom() + 1 - bandTop));
        drawBand(dc, f, band, grid, overlay);
    }

    // With a transparent brush, the rectangles that follow are only outlined.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    drawCurrentLayer(dc, f);
    drawCameraScreen(dc, f);
}

void CanvasRenderer::moveCamera(Frame& f) const
{
    // Parallax base: how far the camera has moved the screen, at the canvas zoom.
    if (!f.settings.parallaxTest) return;
    const LayerList& layers = f.doc->layerList;
    const int32_t halfW = static_cast<int32_t>(f.doc->map.screenPxWidth / 2);
    const int32_t halfH = static_cast<int32_t>(f.doc->map.screenPxHeight / 2);
    // The 32-bit product wraps like mul32 and is divided by 100 in floating point before scaling
    // by the zoom.
    f.parX = f.zoom *
             (halfW - mul32(int64_t(f.settings.cameraX) + layers.minPxX, int64_t(layers.pxWidth) - halfW) / 100.0);
    f.parY = f.zoom *
             (halfH - mul32(int64_t(f.settings.cameraY) + layers.minPxY, int64_t(layers.pxHeight) - halfH) / 100.0);
}

void CanvasRenderer::placeSprites(const Frame& f)
{
    // The sprites of every layer within the update rectangle, in map pixels: no layer offset,
    // no parallax shift.
    const LayerList& layers = f.doc->layerList;
    const wxRect& update = f.update;
    const double zoom = f.zoom;
    // One entry per layer, filled in the same reverse order that drawBand walks.
    layerSprites_.resize(layers.layers.size());
    size_t li = 0;
    for (auto it = layers.layers.rbegin(); it != layers.layers.rend(); ++it, ++li) {
        std::vector<SpriteDraw>& draws = layerSprites_[li];
        draws.clear();
        for (const Sprite& sprite : (*it)->spriteList.sprites) {
            const wxSize is = CanvasMapping::spriteSize(sprite.type, (*it)->tileset.tileSize);
            SpriteDraw d;
            d.type = sprite.type;
            d.x = trunc32(sprite.pxX * zoom + f.ox);
            d.y = trunc32(sprite.pxY * zoom + f.oy);
            d.w = trunc32(is.x * zoom);
            d.h = trunc32(is.y * zoom);
            // Tested in 64 bits so that x + w cannot overflow; sprites wholly outside the update
            // rectangle are dropped.
            if (int64_t(d.x) + d.w < update.x || int64_t(d.y) + d.h < update.y || d.x > update.GetRight() ||
                d.y > update.GetBottom())
                continue;
            d.hasImage = sprite.type && !sprite.type->imgPath.empty();
            // Null when the cache does not give a scaled image; drawSprites then scales while
            // copying.
            if (d.hasImage) d.scaled = canvas_.bitmapCache().scaled(sprite.type->image, d.w, d.h);
            draws.push_back(d);
        }
    }
}

CanvasView CanvasRenderer::overlayView(const Frame& f) const
{
    // What lies over the layers is placed on the current layer's grid as its tiles are.
    CanvasView overlay;
    overlay.zoom = f.zoom;
    overlay.ox = f.ox;
    overlay.oy = f.oy;
    if (const Layer* current = f.current) {
        // A scroll factor of 100 gives no parallax shift, 50 shifts by -0.5 x parX. Truncating
        // matches the tile origin in drawTiles.
        overlay.layerX = std::trunc((current->scrollFactorX / 100.0 - 1) * f.parX + current->pxOffsetX * f.zoom + f.ox);
        overlay.layerY = std::trunc((current->scrollFactorY / 100.0 - 1) * f.parY + current->pxOffsetY * f.zoom + f.oy);
    }
    return overlay;
}

bool CanvasRenderer::setUpGrid(const Frame& f)
{
    const Layer* layer = f.current;
    if (!canvas_.showGrid || !layer) return false;
    // Where the tiles of the layer are drawn, the parallax shift included.
    const double zoom = f.zoom;
    const double lx = (layer->scrollFactorX / 100.0 - 1) * f.parX + layer->pxOffsetX * zoom + f.ox;
    const double ly = (layer->scrollFactorY / 100.0 - 1) * f.parY + layer->pxOffsetY * zoom + f.oy;
    // The navigator's view is the scroll that ties the dashes to the map.
    return grid_.setUp(f.update, lx, ly, layer->tileset.tileSize, zoom, layer->matrix.width, layer->matrix.height,
                       canvas_.navigator().view());
}

void CanvasRenderer::drawBand(wxDC& dc, const Frame& f, const wxRect& band, bool grid, const CanvasView& overlay)
{
    buffer_.begin(band, canvas_.backgroundBrush.GetColour());
    // hideLayers 0 stops after the current layer, hiding those above it; 1 draws only the current
    // layer; other values draw every visible layer.
    const bool allAbove = f.settings.hideLayers == 0, allExcept = f.settings.hideLayers == 1;
    const LayerList& layers = f.doc->layerList;
    size_t layerIndex = 0;
    for (auto it = layers.layers.rbegin(); it != layers.layers.rend(); ++it, ++layerIndex) {
        const Layer& layer = **it;
        if (layer.hidden) continue;
        if (allExcept && &layer != f.current) continue;
        // A layer without tiles or with zero tile size is skipped along with its sprites.
        if (layer.tileset.tileCount <= 0 || layer.tileset.tileSize == 0) continue;
        drawTiles(f, layer, band);
        drawSprites(dc, layerSprites_[layerIndex], band);
        if (&layer == f.current && (allAbove || allExcept)) break;
    }
    // Grid after all layers and overlay after the grid, so each lies above what came before.
    if (grid) grid_.draw(buffer_);
    drawOverlay(overlay);
    buffer_.flushTo(dc);
}

uint32_t CanvasRenderer::findColumns(const Layer& layer, double lxT, double zoom, const wxRect& band)
{
    const int ux = band.x, uw = band.width;
    const uint32_t ts = layer.tileset.tileSize;
    const double step = ts * zoom;
    const int zts = trunc32(step);
    std::vector<int>& xs = columnX_;
    xs.clear();
    const uint32_t c0 = firstIndex(lxT, ux, zts, step);
    for (uint32_t col = c0; col < layer.matrix.width; ++col) {
        // The same formula as the grid's edges, so grid lines fall on tile edges.
        const int x = trunc32(static_cast<uint32_t>(col * ts) * zoom + lxT);
        if (int64_t(x) + zts < ux) {
            // A placeholder keeps index i tied to column c0 + i, so the row loop can read cells[i]
            // directly.
            xs.push_back(INT32_MIN);  // left of the update rectangle
            continue;
        }
        if (x > ux + uw - 1) break;
        xs.push_back(x);
    }
    xInside_.resize(xs.size());
    // Example: band x 0, width 100, column x 90, side 16 reaches 106, so it is not wholly inside
    // and needs clipping.
    for (size_t i = 0; i < xs.size(); ++i) xInside_[i] = xs[i] >= ux && int64_t(xs[i]) + zts <= ux + uw;
    return c0;
}

void CanvasRenderer::drawTiles(const Frame& f, const Layer& layer, const wxRect& band)
{
    const int uy = band.y, uh = band.height;
    const TileSet& tileset = layer.tileset;
    const double zoom = f.zoom;
    const uint32_t ts = tileset.tileSize;
    const double step = ts * zoom;
    const int zts = trunc32(step);
    const double lx = (layer.scrollFactorX / 100.0 - 1) * f.parX + layer.pxOffsetX * zoom + f.ox;
    const double ly = (layer.scrollFactorY / 100.0 - 1) * f.parY + layer.pxOffsetY * zoom + f.oy;
    const double lxT = std::trunc(lx), lyT = std::trunc(ly);
    // Setting 2 applies to every layer, 1 only to the current one; lowest is the first tile index
    // drawn.
    const bool hideBelowCollidable =
        f.settings.hideNonCollidable == 2 || (f.settings.hideNonCollidable == 1 && &layer == f.current);
    const uint32_t lowest = hideBelowCollidable ? layer.firstCollidable : layer.firstVisible;
    const uint32_t count = static_cast<uint32_t>(tileset.tileCount);
    const uint32_t gw = layer.matrix.width, gh = layer.matrix.height;
    // Checked before the columns are found; a negative side or non-positive or NaN step draws
    // nothing.
    if (!(zts >= 0 && step > 0)) return;

    const uint32_t c0 = findColumns(layer, lxT, zoom, band);
    const std::vector<int>& xs = columnX_;
    // An address that is no ScaledImage tells "not looked up yet" apart from the cache's null
    // answer.
    const ScaledImage* const notLooked = reinterpret_cast<const ScaledImage*>(&tiles_);
    // Reset on each call, because tile indices refer to this layer's tileset.
    tiles_.assign(count, notLooked);
    // Only a terrain whose block runs past the strip's end can lack a tile.
    bool outlines = false;
    for (const Terrain& terrain : layer.terrains) outlines = outlines || terrain.blockEnd() > count;
    rowY_.clear();
    const uint32_t r0 = firstIndex(lyT, uy, zts, step);
    for (uint32_t row = r0; row < gh; ++row) {
        const int y = trunc32(static_cast<uint32_t>(row * ts) * zoom + lyT);
        // Rows above the band are recorded as INT32_MIN, so that rowY_[r] stays row r0 + r; the
        // row found past the band is removed below.
        if (outlines) rowY_.push_back(int64_t(y) + zts < uy ? INT32_MIN : y);
        if (int64_t(y) + zts < uy) continue;
        if (y > uy + uh - 1) {
            if (outlines) rowY_.pop_back();
            break;
        }
        // The matrix is read row by row with gw cells each; starting at c0 lines cells[i] up with
        // xs[i].
        const TileInfo* cells = layer.matrix.array.data() + static_cast<size_t>(row) * gw + c0;
        const bool rowInside = y >= uy && int64_t(y) + zts <= uy + uh;
        for (size_t i = 0; i < xs.size(); ++i) {
            const uint32_t t = cells[i].tile;
            // Skips tiles below the lowest shown index, tiles past the strip and columns left of
            // the band.
            if (t < lowest || t >= count || xs[i] == INT32_MIN) continue;
            const ScaledImage*& tile = tiles_[t];
            // Each tile index is looked up at most once per call.
            if (tile == notLooked) tile = canvas_.bitmapCache().tile(tileset.image, ts, t, zts);
            if (tile) {
                if (rowInside && xInside_[i])
                    buffer_.copyInside(*tile, xs[i], y);
                else
                    buffer_.copy(*tile, xs[i], y);
            } else if (zts > 0) {
                // A tile too big to keep scaled (larger than the window): scale while copying.
                const ScaledImage one =
                    ScaledImage::fromImage(tileset.image, wxRect(int(t * ts), 0, int(ts), int(ts)), int(ts), int(ts));
                buffer_.copyScaled(one, xs[i], y, zts, zts);
            }
        }
    }
    // Reads columnX_ and rowY_ as this call left them.
    if (outlines) outlineMissingTerrainTiles(layer, c0, rowY_, r0, zts);
}

void CanvasRenderer::outlineSquare(int x, int y, int side, const wxColour& colour)
{
    // Two pixels wide where the square is big enough to keep a middle.
    const int width = side > 4 ? 2 : 1;
    // A square that is clipped uses the buffer's outline; a square wholly inside is filled
    // directly into rows.
    if (!buffer_.inside(x, y, side, side)) {
        buffer_.outline(x, y, side, side, colour);
        if (width == 2) buffer_.outline(x + 1, y + 1, side - 2, side - 2, colour);
        return;
    }
    const uint32_t c = 0xff000000u | uint32_t(colour.Red()) << 16 | uint32_t(colour.Green()) << 8 | colour.Blue();
    for (int k = 0; k < side; ++k) {
        uint32_t* row = buffer_.row(y + k);
        // The first and last `width` rows are solid; the rows between get only the left and right
        // strips.
        if (k < width || k >= side - width) {
            std::fill(row + x, row + x + side, c);
        } else {
            std::fill(row + x, row + x + width, c);
            std::fill(row + x + side - width, row + x + side, c);
        }
    }
}

void CanvasRenderer::outlineMissingTerrainTiles(const Layer& layer, uint32_t firstColumn, const std::vector<int>& rowY,
                                                uint32_t firstRow, int side)
{
    const std::vector<int>& xs = columnX_;
    if (xs.empty() || side <= 0) return;
    const uint32_t count = static_cast<uint32_t>(std::max(layer.tileset.tileCount, 0));
    const int64_t gw = layer.matrix.width, gh = layer.matrix.height;
    // The terrains of the visible columns and one more on each side, for the row above, the
    // row and the row below: what a cell's neighbours are read from.
    const int64_t n = int64_t(xs.size()) + 2, x0 = int64_t(firstColumn) - 1;
    terrainRows_.resize(size_t(3 * n));
    int32_t* spans[3] = {terrainRows_.data(), terrainRows_.data() + n, terrainRows_.data() + 2 * n};
    auto load = [&](int32_t* out, int64_t y) {
        // Rows outside the map read as no terrain.
        if (y < 0 || y >= gh) std::fill(out, out + n, TerrainCells::none);
        else layer.terrainCells.rowSpan(y, x0, n, out);
    };
    const wxColour& red = canvas_.missingTerrainColour;
    // No row has index INT64_MIN + 1, so the first visible row always loads all three spans.
    int64_t loaded = INT64_MIN;  // the row spans[1] holds
    for (size_t r = 0; r < rowY.size(); ++r) {
        if (rowY[r] == INT32_MIN) continue;
        const int64_t row = int64_t(firstRow) + int64_t(r);
        if (loaded == row - 1) {
            // The next row down: two of the three rows are at hand already.
            std::rotate(spans, spans + 1, spans + 3);
            load(spans[2], row + 1);
        } else {
            load(spans[0], row - 1);
            load(spans[1], row);
            load(spans[2], row + 1);
        }
        loaded = row;
        for (size_t i = 0; i < xs.size(); ++i) {
            // Offset by one because span index 0 is column firstColumn - 1.
            const int32_t terrain = spans[1][i + 1];
            if (terrain < 0 || xs[i] == INT32_MIN || size_t(terrain) >= layer.terrains.size()) continue;
            const Terrain& t = layer.terrains[size_t(terrain)];
            // Every tile of a terrain whose block ends within the strip exists, so none of its
            // cells is outlined.
            if (t.blockEnd() <= count) continue;
            const int64_t column = int64_t(firstColumn) + int64_t(i);
            uint8_t neighbours;
            // All eight neighbours lie inside the map; a[0], a[1], a[2] are the left, same and
            // right columns of the row above.
            if (column > 0 && row > 0 && column + 1 < gw && row + 1 < gh) {
                // Inside the map every neighbour is read from the rows at hand.
                const int32_t* a = spans[0] + i;
                const int32_t* b = spans[1] + i;
                const int32_t* c = spans[2] + i;
                neighbours = uint8_t((a[1] == terrain ? north : 0) | (a[2] == terrain ? northEast : 0) |
                                     (b[2] == terrain ? east : 0) | (c[2] == terrain ? southEast : 0) |
                                     (c[1] == terrain ? south : 0) | (c[0] == terrain ? southWest : 0) |
                                     (b[0] == terrain ? west : 0) | (a[0] == terrain ? northWest : 0));
            } else {
                // At the map's border neighboursOf decides the edge rule from t.edge; the lambda
                // reads the loaded spans by row and column offset.
                neighbours = neighboursOf(column, row, gw, gh, t.edge, [&](int64_t x, int64_t y) {
                    return spans[y - row + 1][x - x0] == terrain;
                });
            }
            // Only a neighbour pattern whose tile lies past the strip is outlined.
            if (t.tileFor(neighbours) < count) continue;
            outlineSquare(xs[i], rowY[r], side, red);
        }
    }
}

void CanvasRenderer::drawSprites(wxDC& dc, const std::vector<SpriteDraw>& draws, const wxRect& band)
{
    const int uy = band.y, uh = band.height;
    for (const SpriteDraw& d : draws) {
        // Within the update rectangle, culled against the band.
        if (int64_t(d.y) + d.h < uy || d.y > uy + uh - 1) continue;
        if (d.scaled) {
            buffer_.copy(*d.scaled, d.x, d.y);
        } else if (d.hasImage && d.type->image.isOk() && d.w > 0 && d.h > 0) {
            const Picture& img = d.type->image;
            const ScaledImage whole =
                ScaledImage::fromImage(img, wxRect(0, 0, img.width(), img.height()), img.width(), img.height());
            buffer_.copyScaled(whole, d.x, d.y, d.w, d.h);
        } else if (!d.hasImage) {
            // A type without an image is a box with its name; the text is the toolkit's
            // drawing, so what lies below goes to the context first.
            const wxRect box = band.Intersect(wxRect(d.x, d.y, d.w, d.h));
            if (!box.IsEmpty()) {
                // Sending the buffer to the context first keeps the layers below under the box;
                // the clipper limits drawing to the box's part in this band.
                buffer_.flushTo(dc);
                wxDCClipper clip(dc, box);
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(canvas_.spriteLabelBrush);
                dc.DrawRectangle(d.x, d.y, d.w, d.h);
                if (d.type && !d.type->name.empty()) {
                    dc.SetFont(*wxSMALL_FONT);
                    dc.SetTextForeground(canvas_.spriteBoxPen.GetColour());
                    dc.DrawText(d.type->name, d.x + 2, d.y + 1);
                }
            }
        }
        // Every sprite gets an outline, whichever way it was drawn.
        buffer_.outline(d.x, d.y, d.w, d.h, canvas_.spriteBoxPen.GetColour());
    }
}

void CanvasRenderer::drawOverlay(const CanvasView& view)
{
    // The selection tool's overlay (a floating block) shows whichever tool is chosen.
    SelectionTool& selection = canvas_.selectionTool();
    selection.drawOverlay(buffer_, view);
    CanvasTool& current = canvas_.currentTool();
    // Skips the selection tool when it is the current tool, so it is not drawn twice.
    if (&current != &selection) current.drawOverlay(buffer_, view);
}

void CanvasRenderer::drawCurrentLayer(wxDC& dc, const Frame& f)
{
    const Layer* current = f.current;
    if (!current) return;
    const double zoom = f.zoom, ox = f.ox, oy = f.oy;
    const double ts = current->tileset.tileSize;
    dc.SetPen(canvas_.layerOutlinePen);
    // One pixel outside the layer on each side, hence the -1 and +2.
    dc.DrawRectangle(trunc32(current->pxOffsetX * zoom + ox - 1), trunc32(current->pxOffsetY * zoom + oy - 1),
                     trunc32(current->matrix.width * zoom * ts + 2), trunc32(current->matrix.height * zoom * ts + 2));

    const int32_t cursorX = canvas_.tileCursorX, cursorY = canvas_.tileCursorY;
    // The sprite tool shows the cursor only when aligning to the grid; the parallax test hides it
    // for every tool.
    const bool cursorAllowed = canvas_.editorSettings().tool() != EditorSettings::toolSprite || f.settings.alignToGrid;
    if (!f.settings.parallaxTest && cursorAllowed && CanvasMapping::cellOnGrid(*current, cursorX, cursorY)) {
        const int cx = trunc32(current->pxOffsetX * zoom + ox), cy = trunc32(current->pxOffsetY * zoom + oy);
        const int side = trunc32(ts * zoom);
        dc.SetPen(canvas_.cursorPen);
        dc.DrawRectangle(trunc32(cursorX * ts * zoom + cx), trunc32(cursorY * ts * zoom + cy), side, side);
    }
}

void CanvasRenderer::drawCameraScreen(wxDC& dc, const Frame& f)
{
    if (!f.settings.parallaxTest) return;
    const LayerList& layers = f.doc->layerList;
    const MapSettings& map = f.doc->map;
    // The product wraps like mul32, is divided by 100 in floating point and is truncated to 32
    // bits.
    const int32_t rx = static_cast<int32_t>(
        mul32(int64_t(f.settings.cameraX) + layers.minPxX, int64_t(layers.pxWidth) - map.screenPxWidth) / 100.0);
    const int32_t ry = static_cast<int32_t>(
        mul32(int64_t(f.settings.cameraY) + layers.minPxY, int64_t(layers.pxHeight) - map.screenPxHeight) / 100.0);
    dc.SetPen(*wxBLUE_PEN);
    dc.DrawRectangle(trunc32(rx * f.zoom + f.ox), trunc32(ry * f.zoom + f.oy), trunc32(map.screenPxWidth * f.zoom),
                     trunc32(map.screenPxHeight * f.zoom));
}
