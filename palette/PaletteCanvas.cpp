#include "palette/PaletteCanvas.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>

#include "model/DocumentChange.h"
#include "model/EditingState.h"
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
wxEND_EVENT_TABLE()

namespace {

// The tileset stays in view with the selection tool too: picks made there serve the next paint.
bool showsTiles(const EditingState& st)
{
    return st.tool == EditingState::toolPencil || st.tool == EditingState::toolBucket ||
           st.tool == EditingState::toolSelection;
}

bool usableTileset(const Layer& layer)
{
    return layer.tileset.tileCount > 0 && layer.tileset.tileSize > 0 && layer.tileset.image.isOk();
}

}  // namespace

PaletteCanvas::PaletteCanvas(wxWindow* parent, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER,
                       "panel")
{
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
    if (refreshCount) ++*refreshCount;
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void PaletteCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (!IsShown()) return;
    wxRect update = GetUpdateRegion().GetBox();
    update.Intersect(wxRect(GetClientSize()));
    render(dc, update);
}

void PaletteCanvas::render(wxDC& dc, const wxRect& update)
{
    if (update.IsEmpty()) return;
    const EditingState& st = editingState();
    cache_.beginFrame();
    buffer_.begin(update, *wxWHITE);

    const Layer* layer = st.currentLayer;
    if (!layer) {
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
    if (!showsTiles(st)) {
        buffer_.flushTo(dc);
        return;
    }

    const double zoom = st.paletteZoom;
    const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
    const Picture& image = layer->tileset.image;
    const int w = static_cast<int>(image.width() * zoom), h = static_cast<int>(image.height() * zoom);
    if (const ScaledImage* scaled = cache_.scaled(image, w, h)) {
        buffer_.copy(*scaled, origin.x, origin.y);
    } else if (w > 0 && h > 0) {
        const ScaledImage whole =
            ScaledImage::fromImage(image, wxRect(0, 0, image.width(), image.height()), image.width(), image.height());
        buffer_.copyScaled(whole, origin.x, origin.y, w, h);
    }
    buffer_.flushTo(dc);

    const double ts = layer->tileset.tileSize;
    const int side = static_cast<int>(ts * zoom);
    // Filled bands rather than pen lines: exact pixels at every zoom.
    auto ring = [&dc](const wxRect& r, int width, const wxColour& colour) {
        if (r.width <= 0 || r.height <= 0) return;
        const int w = std::min(width, std::min(r.width, r.height));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(r.x, r.y, r.width, w);
        dc.DrawRectangle(r.x, r.GetBottom() + 1 - w, r.width, w);
        dc.DrawRectangle(r.x, r.y, w, r.height);
        dc.DrawRectangle(r.GetRight() + 1 - w, r.y, w, r.height);
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const uint32_t tile : highlighted()) {
        const wxRect square(static_cast<int>(ts * zoom * tile + origin.x), origin.y, side, side);
        if (!square.Intersects(update)) continue;
        ring(square, highlightWidth, highlightDark);
        ring(wxRect(square).Deflate(highlightWidth), highlightWidth, highlightLight);
    }
}

std::vector<uint32_t> PaletteCanvas::highlighted() const
{
    const EditingState& st = editingState();
    const Layer* layer = st.currentLayer;
    std::vector<uint32_t> tiles;
    if (!layer) return tiles;
    if (running_) {
        for (uint32_t t = std::min(runStart_, runEnd_); t <= std::max(runStart_, runEnd_); ++t) tiles.push_back(t);
        return tiles;
    }
    const bool stampShown = (st.tileMode == EditingState::tilesComplex ||
                             (st.tileMode == EditingState::tilesPattern && layer->patternFromStamp)) &&
                            !layer->stamp.empty();
    if (stampShown) {
        // Every tile the stamp holds, once (a stamp lifted from the canvas may be large).
        const uint32_t count = static_cast<uint32_t>(std::max(layer->tileset.tileCount, 0));
        std::vector<char> seen(count, 0);
        for (const TileInfo& c : layer->stamp.cells)
            if (c.tile < count && !seen[c.tile]) {
                seen[c.tile] = 1;
                tiles.push_back(c.tile);
            }
        return tiles;
    }
    if ((st.tileMode == EditingState::tilesRandom || st.tileMode == EditingState::tilesPattern) &&
        !layer->pickedTiles.empty())
        return layer->pickedTiles;
    tiles.push_back(layer->selectedTile.tile);
    return tiles;
}

wxSize PaletteCanvas::stripSize()
{
    const EditingState& st = editingState();
    const Layer* layer = st.currentLayer;
    if (!layer || !showsTiles(st) || !usableTileset(*layer)) return wxSize(0, 0);
    return wxSize(static_cast<int>(layer->tileset.image.width() * st.paletteZoom),
                  static_cast<int>(layer->tileset.image.height() * st.paletteZoom));
}

void PaletteCanvas::showCurrentLayer()
{
    const wxSize wanted = stripSize();
    if (virtualSize_ != wanted) {
        virtualSize_ = wanted;
        SetVirtualSize(wanted);
    }
    Refresh(false);
}

void PaletteCanvas::setZoom(float zoom, wxPoint anchor)
{
    EditingState& st = editingState();
    const float before = st.paletteZoom;
    st.paletteZoom = zoom;
    virtualSize_ = stripSize();
    nav_.zoomed(virtualSize_, anchor, before, zoom);
    Refresh(false);
}

void PaletteCanvas::OnMouseWheel(wxMouseEvent& event)
{
    if (event.ControlDown()) {
        const int steps = nav_.zoomSteps(event);
        auto* frame = dynamic_cast<PaletteFrame*>(wxGetTopLevelParent(this));
        if (steps != 0 && frame) frame->zoomBy(steps, event.GetPosition());
        return;
    }
    nav_.wheelScroll(event, true);
}

void PaletteCanvas::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (event.GetEventObject() == this) {
        const wxSize wanted = stripSize();
        if (virtualSize_ != wanted) {
            virtualSize_ = wanted;
            SetVirtualSize(wanted);
        }
    }
    Update();
}

void PaletteCanvas::OnEraseBackground(wxEraseEvent&)
{
}

long PaletteCanvas::tileAt(const wxPoint& pos) const
{
    const EditingState& st = editingState();
    const Layer* layer = st.currentLayer;
    if (!layer || !showsTiles(st) || !usableTileset(*layer) || !(st.paletteZoom > 0)) return -1;
    const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
    const int px = static_cast<int>((pos.x - origin.x) / st.paletteZoom);
    const int py = static_cast<int>((pos.y - origin.y) / st.paletteZoom);
    const Picture& image = layer->tileset.image;
    if (px < 0 || px >= image.width() || py < 0 || py >= image.height()) return -1;
    return static_cast<long>(static_cast<uint32_t>(px) / layer->tileset.tileSize);
}

void PaletteCanvas::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    EditingState& st = editingState();
    Layer* layer = st.currentLayer;
    const long tile = tileAt(event.GetPosition());
    if (!layer || tile < 0) return;
    const uint32_t t = static_cast<uint32_t>(tile);
    TileInfo brush;
    brush.tile = t;
    if (st.tileMode == EditingState::tilesComplex) {
        // A run of tiles dragged across the strip becomes the stamp when the button goes up.
        running_ = true;
        runStart_ = runEnd_ = t;
        layer->selectedTile = brush;
        if (!HasCapture()) CaptureMouse();
        Refresh(false);
        return;
    }
    const bool sets = st.tileMode == EditingState::tilesRandom || st.tileMode == EditingState::tilesPattern;
    if (sets && event.ControlDown()) {
        // Ctrl+click adds a tile to the set, or takes it out again.
        std::vector<uint32_t>& picks = layer->pickedTiles;
        const auto found = std::find(picks.begin(), picks.end(), t);
        if (found != picks.end()) {
            picks.erase(found);
            if (!picks.empty()) brush.tile = picks.front();
        } else {
            picks.push_back(t);
        }
    } else {
        layer->pickedTiles.assign(1, t);
    }
    layer->selectedTile = brush;
    layer->patternFromStamp = false;
    Refresh(false);
    notifyDocumentChange(DocumentChange::brush, layer);
}

void PaletteCanvas::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!running_) return;
    const EditingState& st = editingState();
    const Layer* layer = st.currentLayer;
    if (!layer || !usableTileset(*layer) || !(st.paletteZoom > 0)) return;
    // The run follows the mouse along the strip, whatever its height.
    const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
    const double px = (event.GetX() - origin.x) / st.paletteZoom;
    const double last = layer->tileset.tileCount - 1;
    const uint32_t t = static_cast<uint32_t>(std::clamp(std::floor(px / layer->tileset.tileSize), 0.0, last));
    if (t != runEnd_) {
        runEnd_ = t;
        Refresh(false);
    }
}

void PaletteCanvas::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (HasCapture()) ReleaseMouse();
    finishRun();
}

void PaletteCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    finishRun();
}

void PaletteCanvas::finishRun()
{
    if (!running_) return;
    running_ = false;
    Layer* layer = editingState().currentLayer;
    if (!layer) return;
    std::vector<uint32_t> run;
    for (uint32_t t = std::min(runStart_, runEnd_); t <= std::max(runStart_, runEnd_); ++t) run.push_back(t);
    layer->stamp = TileBlock::row(run, layer->tileset.path.path);
    layer->patternFromStamp = true;
    TileInfo brush;
    brush.tile = run.front();
    layer->selectedTile = brush;
    Refresh(false);
    notifyDocumentChange(DocumentChange::brush, layer);
}
