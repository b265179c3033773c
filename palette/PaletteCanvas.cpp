#include "palette/PaletteCanvas.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "model/DocumentChange.h"
#include "model/EditingState.h"
#include "palette/PaletteFrame.h"

wxBEGIN_EVENT_TABLE(PaletteCanvas, wxScrolledWindow)
    EVT_PAINT(PaletteCanvas::OnPaint)
    EVT_UPDATE_UI(wxID_ANY, PaletteCanvas::OnUpdateUI)
    EVT_ERASE_BACKGROUND(PaletteCanvas::OnEraseBackground)
    EVT_LEFT_DOWN(PaletteCanvas::OnLeftDown)
    EVT_MOUSEWHEEL(PaletteCanvas::OnMouseWheel)
wxEND_EVENT_TABLE()

namespace {

bool showsTiles(const EditingState& st)
{
    return st.tool == EditingState::toolPencil || st.tool == EditingState::toolBucket;
}

bool usableTileset(const Layer& layer)
{
    return layer.tileset.tileCount > 0 && layer.tileset.tileSize > 0 && layer.tileset.image.IsOk();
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
    const wxImage& image = layer->tileset.image;
    const int w = static_cast<int>(image.GetWidth() * zoom), h = static_cast<int>(image.GetHeight() * zoom);
    if (const ScaledImage* scaled = cache_.scaled(image, w, h)) {
        buffer_.copy(*scaled, origin.x, origin.y);
    } else if (w > 0 && h > 0) {
        const ScaledImage whole = ScaledImage::fromImage(image, wxRect(image.GetSize()), image.GetWidth(), image.GetHeight());
        buffer_.copyScaled(whole, origin.x, origin.y, w, h);
    }
    buffer_.flushTo(dc);

    const double ts = layer->tileset.tileSize;
    const int side = static_cast<int>(ts * zoom);
    const wxRect square(static_cast<int>(ts * zoom * layer->selectedTile.tile + origin.x), origin.y, side, side);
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
    ring(square, highlightWidth, highlightDark);
    ring(wxRect(square).Deflate(highlightWidth), highlightWidth, highlightLight);
}

wxSize PaletteCanvas::stripSize()
{
    const EditingState& st = editingState();
    const Layer* layer = st.currentLayer;
    if (!layer || !showsTiles(st) || !usableTileset(*layer)) return wxSize(0, 0);
    return wxSize(static_cast<int>(layer->tileset.image.GetWidth() * st.paletteZoom),
                  static_cast<int>(layer->tileset.image.GetHeight() * st.paletteZoom));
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

void PaletteCanvas::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    const EditingState& st = editingState();
    Layer* layer = st.currentLayer;
    if (!layer || !showsTiles(st) || !usableTileset(*layer) || !(st.paletteZoom > 0)) return;
    const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
    const int px = static_cast<int>((event.GetX() - origin.x) / st.paletteZoom);
    const int py = static_cast<int>((event.GetY() - origin.y) / st.paletteZoom);
    const wxImage& image = layer->tileset.image;
    if (px < 0 || px >= image.GetWidth() || py < 0 || py >= image.GetHeight()) return;
    TileInfo brush;
    brush.tile = static_cast<uint32_t>(px) / layer->tileset.tileSize;
    layer->selectedTile = brush;
    Refresh(false);
    notifyDocumentChange(DocumentChange::brush, layer);
}
