/*
 * Shows the current layer's tileset wrapped into rows as wide as the canvas, and turns clicks and
 * drags on it into the layer's brush, picked set or stamp. Wrap maps tile numbers to logical
 * squares and back, and wrap() builds one from the zoom and the client width. render uses it to
 * draw only the rows that meet the update rectangle, then the terrain glyphs, then the highlight
 * rings. A complex-mode drag sets running_ on button down and moves runEnd_ with the mouse, and
 * finishRun turns the run into the stamp on release or on lost capture.
 */
#include "palette/PaletteCanvas.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"
#include "model/Terrain.h"
#include "palette/PaletteFrame.h"

wxBEGIN_EVENT_TABLE(PaletteCanvas, wxScrolledWindow)
    EVT_PAINT(PaletteCanvas::OnPaint)
    EVT_UPDATE_UI(wxID_ANY, PaletteCanvas::OnUpdateUI)
    EVT_ERASE_BACKGROUND(PaletteCanvas::OnEraseBackground)
    EVT_LEFT_DOWN(PaletteCanvas::OnLeftDown)
    EVT_MOTION(PaletteCanvas::OnMotion)
    EVT_LEFT_UP(PaletteCanvas::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(PaletteCanvas::OnCaptureLost)
    EVT_MOUSEWHEEL(PaletteCanvas::OnMouseWheel)
    EVT_SIZE(PaletteCanvas::OnSize)
wxEND_EVENT_TABLE()

namespace {

// The tileset stays in view with the selection tool too: picks made there serve the next paint;
// with the terrain tool it shows the terrain's block.
bool showsTiles(const EditorSettings& settings)
{
    return settings.tool() == EditorSettings::toolPencil || settings.tool() == EditorSettings::toolBucket ||
           settings.tool() == EditorSettings::toolSelection || settings.tool() == EditorSettings::toolTerrain;
}

// The glyph of a neighbour pattern: a 3 x 3 mark whose squares are the neighbours and the
// centre, light where filled, in a dark frame. `cell` is the side of one square.
void drawGlyph(CanvasBuffer& buffer, int x, int y, int cell, uint8_t pattern)
{
    // Bit i of the pattern is the neighbour at (dx[i], dy[i]): bit 0 is above, and the bits go
    // clockwise round to bit 7, above-left.
    static const int8_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int8_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static const wxColour frame(0, 0, 0), filled(255, 255, 255), empty(96, 96, 96);
    // Three squares plus four one-pixel frame lines: with cell 2 the glyph is 10 pixels square,
    // and its squares start 3 pixels apart.
    const int side = 3 * cell + 4;
    buffer.fill(x, y, side, side, frame);
    auto square = [&](int col, int row, bool on) {
        buffer.fill(x + 1 + col * (cell + 1), y + 1 + row * (cell + 1), cell, cell, on ? filled : empty);
    };
    square(1, 1, true);
    for (int i = 0; i < 8; ++i) square(1 + dx[i], 1 + dy[i], (pattern >> i) & 1);
}

bool usableTileset(const Layer& layer)
{
    // A strip that loaded no tiles, or whose image is not usable, shows a message instead of
    // tiles.
    return layer.tileset.tileCount > 0 && layer.tileset.tileSize > 0 && layer.tileset.image.isOk();
}

}  // namespace

wxSize PaletteCanvas::Wrap::size() const
{
    // Only a single row is narrower than the full column count: 5 tiles in 8 columns of 32 pixels
    // give 160 x 32.
    if (count <= 0) return wxSize(0, 0);
    return wxSize(std::min(count, columns) * side, rows() * side);
}

wxRect PaletteCanvas::Wrap::square(uint32_t tile) const
{
    // On a long strip zoomed in, row times side can pass what an int holds, so y is capped at
    // INT32_MAX. A number past the count still gets the place it would have.
    const int64_t column = tile % uint32_t(columns), row = tile / uint32_t(columns);
    return wxRect(int(column * side), int(std::min<int64_t>(row * side, INT32_MAX)), side, side);
}

long PaletteCanvas::Wrap::tileAt(int x, int y) const
{
    // Negative pixels are turned away before dividing, because division rounds toward zero and x =
    // -5 would otherwise land in column 0.
    if (count <= 0 || side <= 0 || x < 0 || y < 0) return -1;
    const int column = x / side, row = y / side;
    // Pixels right of the last column, and past the last tile of a short last row, are off the
    // tiles.
    if (column >= columns) return -1;
    const int64_t tile = int64_t(row) * columns + column;
    return tile < count ? long(tile) : -1;
}

uint32_t PaletteCanvas::Wrap::nearestTile(int x, int y) const
{
    // Clamped to the grid, then to the last tile: with 8 columns and 10 tiles, a point below and
    // right of everything gives row 1, column 7, tile 15, which is cut to 9.
    if (count <= 0 || side <= 0) return 0;
    const int column = std::clamp(x < 0 ? 0 : x / side, 0, columns - 1);
    const int row = std::clamp(y < 0 ? 0 : y / side, 0, rows() - 1);
    return uint32_t(std::min<int64_t>(int64_t(row) * columns + column, count - 1));
}

PaletteCanvas::PaletteCanvas(wxWindow* parent, Document& document, EditorSettings& settings, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER,
                       "panel"),
      document_(document),
      settings_(settings)
{
    // OnPaint covers every pixel of the update rectangle itself, so the system's background erase
    // is not wanted.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    // One pixel per unit, so that a zoom keeps the point under the mouse exactly.
    SetScrollRate(1, 1);
    wxFont font = GetFont();
    font.SetPointSize(12);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
}

void PaletteCanvas::Refresh(bool eraseBackground, const wxRect* rect)
{
    // Counts each request, even when several of them end in a single paint.
    if (refreshCount) ++*refreshCount;
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void PaletteCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // The paint DC is still made while hidden, since a paint event needs one, but nothing is
    // drawn.
    if (!IsShown()) return;
    wxRect update = GetUpdateRegion().GetBox();
    // Clipped to the client area, so the buffer never reaches past the window.
    update.Intersect(wxRect(GetClientSize()));
    render(dc, update);
}

void PaletteCanvas::render(wxDC& dc, const wxRect& update)
{
    if (update.IsEmpty()) return;
    cache_.beginFrame();
    buffer_.begin(update, *wxWHITE);

    const Layer* layer = document_.currentLayer();
    if (!layer) {
        // The message is drawn straight on the DC, after the white buffer has been flushed.
        buffer_.flushTo(dc);
        dc.SetFont(GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(_("No layer selected"), 2, 2);
        return;
    }
    if (!usableTileset(*layer)) {
        buffer_.flushTo(dc);
        dc.SetFont(GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(_("Invalid layer tileset. Check the image."), 2, 2);
        return;
    }
    // With any other tool the palette stays white.
    if (!showsTiles(settings_)) {
        buffer_.flushTo(dc);
        return;
    }

    // The logical origin in client pixels, negative once scrolled; offsetting a logical square by
    // it gives its client position.
    const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
    const Picture& image = layer->tileset.image;
    const uint32_t ts = layer->tileset.tileSize;
    const Wrap w = wrap();
    // Only the rows that reach the update rectangle.
    if (w.side > 0 && w.count > 0) {
        // With side 32, origin.y -100 and an update from y 0 to 63, rows 3 to 5 are drawn.
        const int firstRow = std::max(0, (update.y - origin.y) / w.side);
        const int lastRow = std::min(w.rows() - 1, (update.GetBottom() - origin.y) / w.side);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 0; column < w.columns; ++column) {
                const int64_t t = int64_t(row) * w.columns + column;
                // The last row may be short.
                if (t >= w.count) break;
                const int x = origin.x + column * w.side, y = origin.y + row * w.side;
                // Squares left or right of the update rectangle are skipped, but the loop goes on
                // to reach the ones inside it.
                if (x > update.GetRight() || x + w.side <= update.x) continue;
                if (const ScaledImage* tile = cache_.tile(image, ts, uint32_t(t), w.side)) {
                    buffer_.copy(*tile, x, y);
                } else {
                    // A tile too big to keep scaled: scaled while copying.
                    const ScaledImage one = ScaledImage::fromImage(image, wxRect(int(t * ts), 0, int(ts), int(ts)),
                                                                   int(ts), int(ts));
                    buffer_.copyScaled(one, x, y, w.side, w.side);
                }
            }
        }
    }
    // The glyphs go into the buffer before the flush so that they lie over the tiles; the rings
    // are drawn on the DC afterwards, over both.
    drawTerrainGlyphs(*layer, w, origin, update);
    buffer_.flushTo(dc);

    // Filled bands rather than pen lines: exact pixels at every zoom.
    auto ring = [&dc](const wxRect& r, int width, const wxColour& colour) {
        if (r.width <= 0 || r.height <= 0) return;
        // The band is no wider than the square's shorter side, so a tiny square is simply filled
        // instead of its bands reaching past it.
        const int w = std::min(width, std::min(r.width, r.height));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(r.x, r.y, r.width, w);
        dc.DrawRectangle(r.x, r.GetBottom() + 1 - w, r.width, w);
        dc.DrawRectangle(r.x, r.y, w, r.height);
        dc.DrawRectangle(r.GetRight() + 1 - w, r.y, w, r.height);
    };
    // With no pen, DrawRectangle fills only the band, with no outline pixel.
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const uint32_t tile : highlighted()) {
        // A brush tile number past the strip rings the place it would have.
        wxRect square = w.square(tile);
        square.Offset(origin);
        if (!square.Intersects(update)) continue;
        ring(square, highlightWidth, highlightDark);
        // The light ring sits inside the dark one: with width 2, the dark ring covers pixels 0 to
        // 1 in from each edge and the light ring pixels 2 to 3.
        ring(wxRect(square).Deflate(highlightWidth), highlightWidth, highlightLight);
    }
}

void PaletteCanvas::drawTerrainGlyphs(const Layer& layer, const Wrap& w, const wxPoint& origin, const wxRect& update)
{
    if (settings_.tool() != EditorSettings::toolTerrain) return;
    const int chosen = settings_.terrainAmong(layer.terrains.size());
    // No glyphs when the settings choose no terrain among this layer's terrains.
    if (chosen < 0) return;
    const Terrain& terrain = layer.terrains[size_t(chosen)];
    // Squares of 2 pixels on 16-pixel tiles at 100 %, growing with the tiles; none where they
    // would not fit.
    const int cell = std::max(2, w.side / 8);
    const int side = 3 * cell + 4;
    if (side + 2 > w.side) return;
    const uint32_t frames = tilesNeeded(terrain.layout);
    // The patterns are worked out only when the layout changes; glyphLayout_ starts at -1, so the
    // first call fills them.
    if (glyphLayout_ != int(terrain.layout)) {
        glyphPatterns_.resize(frames);
        for (uint32_t f = 0; f < frames; ++f) glyphPatterns_[f] = framePattern(terrain.layout, f);
        glyphLayout_ = int(terrain.layout);
    }
    for (uint32_t f = 0; f < frames; ++f) {
        // Added in 64 bits, so a first tile near the top of the range does not wrap round; frames
        // past the strip stop the loop.
        const uint64_t tile = uint64_t(terrain.firstTile) + f;
        if (tile >= uint64_t(w.count)) break;
        wxRect square = w.square(uint32_t(tile));
        square.Offset(origin);
        if (!square.Intersects(update)) continue;
        // One pixel in from the square's corner.
        drawGlyph(buffer_, square.x + 1, square.y + 1, cell, glyphPatterns_[f]);
    }
}

std::vector<uint32_t> PaletteCanvas::highlighted() const
{
    const Layer* layer = document_.currentLayer();
    std::vector<uint32_t> tiles;
    // The terrain tool marks its block with glyphs instead.
    if (!layer || settings_.tool() == EditorSettings::toolTerrain) return tiles;
    // While dragging, every tile from the lower end to the upper, in whichever direction the drag
    // went.
    if (running_) {
        for (uint32_t t = std::min(runStart_, runEnd_); t <= std::max(runStart_, runEnd_); ++t) tiles.push_back(t);
        return tiles;
    }
    // Shown in the complex mode, or in the pattern mode when the pattern came from a stamp, as
    // long as the stamp has cells.
    const bool stampShown = (settings_.tileMode() == EditorSettings::tilesComplex ||
                             (settings_.tileMode() == EditorSettings::tilesPattern && layer->patternFromStamp)) &&
                            !layer->stamp.empty();
    if (stampShown) {
        // Every tile the stamp holds, once (a stamp lifted from the canvas may be large).
        const uint32_t count = static_cast<uint32_t>(std::max(layer->tileset.tileCount, 0));
        // `seen` has one slot per tile of the strip, so stamp tiles past the strip are not listed.
        std::vector<char> seen(count, 0);
        for (const TileInfo& c : layer->stamp.cells)
            if (c.tile < count && !seen[c.tile]) {
                seen[c.tile] = 1;
                tiles.push_back(c.tile);
            }
        return tiles;
    }
    // The random and pattern modes show their picked set; otherwise the brush tile alone, even one
    // past the strip.
    if ((settings_.tileMode() == EditorSettings::tilesRandom || settings_.tileMode() == EditorSettings::tilesPattern) &&
        !layer->pickedTiles.empty())
        return layer->pickedTiles;
    tiles.push_back(layer->selectedTile.tile);
    return tiles;
}

PaletteCanvas::Wrap PaletteCanvas::wrap() const
{
    const Layer* layer = document_.currentLayer();
    Wrap w;
    // With nothing to show, the Wrap stays empty: size() is 0 x 0 and tileAt gives -1.
    if (!layer || !showsTiles(settings_) || !usableTileset(*layer) || !(settings_.paletteZoom > 0)) return w;
    // The side is tileSize times zoom, truncated and at least 1: 16 at 1.5 gives 24, and 16 at
    // 0.01 gives 1.
    w.side = std::max(1, static_cast<int>(layer->tileset.tileSize * double(settings_.paletteZoom)));
    w.count = layer->tileset.tileCount;
    // At least one column, so a canvas narrower than one tile still shows a single column,
    // scrolled sideways.
    w.columns = std::max(1, GetClientSize().x / w.side);
    return w;
}

wxSize PaletteCanvas::stripSize() const
{
    return wrap().size();
}

void PaletteCanvas::showCurrentLayer()
{
    const wxSize wanted = stripSize();
    // virtualSize_ keeps the last size set, so an unchanged strip leaves the scrollable area as it
    // is.
    if (virtualSize_ != wanted) {
        virtualSize_ = wanted;
        SetVirtualSize(wanted);
    }
    Refresh(false);
}

void PaletteCanvas::setZoom(float zoom, wxPoint anchor)
{
    const float before = settings_.paletteZoom;
    // The tile under the anchor, and the point of it there.
    const wxPoint view = nav_.view();
    const Wrap old = wrap();
    // The view position plus the anchor is the logical pixel under the anchor.
    const long tile = old.tileAt(view.x + anchor.x, view.y + anchor.y);
    double fx = 0, fy = 0;
    if (tile >= 0) {
        const wxRect square = old.square(uint32_t(tile));
        // Where the anchor falls inside its tile, taken at the pixel's centre: pixel 10 of a
        // 32-pixel square gives 10.5 / 32, which is 21 pixels into a 64-pixel square.
        fx = (view.x + anchor.x - square.x + 0.5) / old.side;
        fy = (view.y + anchor.y - square.y + 0.5) / old.side;
    }
    settings_.paletteZoom = zoom;
    virtualSize_ = stripSize();
    if (tile < 0) {
        // Off the tiles, the navigator does the zoom itself from the old and new factors.
        nav_.zoomed(virtualSize_, anchor, before, zoom);
    } else {
        // The same tile stays under the anchor, wherever the new width wraps it.
        SetVirtualSize(virtualSize_);
        // Wrapped again at the new zoom: the columns change, so the tile may now sit in a
        // different row.
        const Wrap now = wrap();
        const wxRect square = now.square(uint32_t(tile));
        nav_.scrollTo(wxPoint(square.x + int(std::floor(fx * now.side)) - anchor.x,
                              square.y + int(std::floor(fy * now.side)) - anchor.y));
    }
    Refresh(false);
}

void PaletteCanvas::OnSize(wxSizeEvent& event)
{
    // Skipped so that the window's own handling of the new size still runs.
    event.Skip();
    const wxSize wanted = stripSize();
    if (virtualSize_ != wanted) {
        virtualSize_ = wanted;
        SetVirtualSize(wanted);
    }
    Refresh(false);
}

void PaletteCanvas::OnMouseWheel(wxMouseEvent& event)
{
    if (event.ControlDown()) {
        // Ctrl+wheel goes to the palette frame, with the mouse position (client pixels) as the
        // anchor.
        const int steps = nav_.zoomSteps(event);
        auto* frame = dynamic_cast<PaletteFrame*>(wxGetTopLevelParent(this));
        if (steps != 0 && frame) frame->zoomBy(steps, event.GetPosition());
        return;
    }
    nav_.wheelScroll(event);
}

void PaletteCanvas::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Update events from child windows reach this handler too; only the canvas's own event resizes
    // the scrollable area.
    if (event.GetEventObject() == this) {
        const wxSize wanted = stripSize();
        if (virtualSize_ != wanted) {
            virtualSize_ = wanted;
            SetVirtualSize(wanted);
        }
    }
    Update();
}

// Left empty: the paint covers the update rectangle.
void PaletteCanvas::OnEraseBackground(wxEraseEvent&)
{
}

long PaletteCanvas::tileAt(const wxPoint& pos) const
{
    const wxPoint logical = CalcUnscrolledPosition(pos);
    return wrap().tileAt(logical.x, logical.y);
}

void PaletteCanvas::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    const long tile = tileAt(event.GetPosition());
    // A click off the tiles, or with no layer, does nothing.
    if (!layer || tile < 0) return;
    const uint32_t t = static_cast<uint32_t>(tile);
    if (settings_.tool() == EditorSettings::toolTerrain) {
        // The terrain tool paints terrains, not tiles: a click only makes a new terrain.
        auto* frame = dynamic_cast<PaletteFrame*>(wxGetTopLevelParent(this));
        // A click counts only while the frame is picking a terrain block.
        if (frame && frame->pickingTerrainBlock()) frame->pickTerrainBlock(t);
        return;
    }
    TileInfo brush;
    brush.tile = t;
    if (settings_.tileMode() == EditorSettings::tilesComplex) {
        // A run of tiles dragged across the strip becomes the stamp when the button goes up.
        running_ = true;
        // The run starts and ends at the clicked tile; the brush changes now, the stamp only when
        // the run is finished.
        runStart_ = runEnd_ = t;
        layer->selectedTile = brush;
        // The capture keeps motion and release events coming while the mouse is outside the
        // canvas.
        if (!HasCapture()) CaptureMouse();
        Refresh(false);
        return;
    }
    const bool sets = settings_.tileMode() == EditorSettings::tilesRandom || settings_.tileMode() == EditorSettings::tilesPattern;
    if (sets && event.ControlDown()) {
        // Ctrl+click adds a tile to the set, or takes it out again.
        std::vector<uint32_t>& picks = layer->pickedTiles;
        const auto found = std::find(picks.begin(), picks.end(), t);
        if (found != picks.end()) {
            picks.erase(found);
            // Taking a tile out puts the brush on the first remaining pick; taking out the last
            // one leaves the set empty and the brush on the clicked tile.
            if (!picks.empty()) brush.tile = picks.front();
        } else {
            picks.push_back(t);
        }
    } else {
        // A plain click makes the set the clicked tile alone.
        layer->pickedTiles.assign(1, t);
    }
    layer->selectedTile = brush;
    // After a pick, the pattern mode uses the picked tiles instead of the stamp.
    layer->patternFromStamp = false;
    Refresh(false);
    document_.map().changes.notify(DocumentChange::brush, layer);
}

void PaletteCanvas::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!running_) return;
    const Wrap w = wrap();
    // With no tiles shown, the run keeps its end.
    if (w.count <= 0) return;
    // The run follows the mouse through the rows, in the strip's order, to the nearest tile.
    const wxPoint logical = CalcUnscrolledPosition(event.GetPosition());
    const uint32_t t = w.nearestTile(logical.x, logical.y);
    // A repaint only when the end moves to another tile.
    if (t != runEnd_) {
        runEnd_ = t;
        Refresh(false);
    }
}

void PaletteCanvas::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (HasCapture()) ReleaseMouse();
    // Does nothing when no run is going, as after a click in the other modes.
    finishRun();
}

void PaletteCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // A lost capture still ends the run with the tiles reached so far, so running_ is never left
    // set.
    finishRun();
}

void PaletteCanvas::finishRun()
{
    if (!running_) return;
    // Cleared first, so a second call (a release and then a lost capture) does nothing.
    running_ = false;
    Layer* layer = document_.currentLayer();
    if (!layer) return;
    std::vector<uint32_t> run;
    // Always in ascending order: a drag from 7 back to 4 gives 4, 5, 6, 7.
    for (uint32_t t = std::min(runStart_, runEnd_); t <= std::max(runStart_, runEnd_); ++t) run.push_back(t);
    layer->stamp = TileBlock::row(run, layer->tileset.path.path);
    // The run replaces the stamp, and the pattern mode now repeats it as well.
    layer->patternFromStamp = true;
    TileInfo brush;
    // The brush is the lowest tile of the run, not necessarily the tile first clicked.
    brush.tile = run.front();
    layer->selectedTile = brush;
    Refresh(false);
    document_.map().changes.notify(DocumentChange::brush, layer);
}
