#include "editor/EditorCanvas.h"

#include <wx/dcbuffer.h>

#include "model/EditingState.h"

wxBEGIN_EVENT_TABLE(EditorCanvas, wxScrolledWindow)
    EVT_PAINT(EditorCanvas::OnPaint)
    EVT_UPDATE_UI(wxID_ANY, EditorCanvas::OnUpdateUI)
    EVT_ERASE_BACKGROUND(EditorCanvas::OnEraseBackground)
    EVT_MOTION(EditorCanvas::OnMouseMotion)
    EVT_LEFT_DOWN(EditorCanvas::OnLeftDown)
    EVT_RIGHT_DOWN(EditorCanvas::OnRightDown)
wxEND_EVENT_TABLE()

EditorCanvas::EditorCanvas(wxWindow* parent, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER,
                       "panel")
{
    // Every paint fills its whole update area, so the window system need not erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(5, 5);
}

void EditorCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (!IsShown()) return;
    wxRect update = GetUpdateRegion().GetBox();
    update.Intersect(wxRect(GetClientSize()));
    render(dc, update);
}

void EditorCanvas::render(wxDC&, const wxRect&)
{
}

void EditorCanvas::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (event.GetEventObject() == this) {
        const EditingState& st = editingState();
        if (st.document) {
            const YarbMap& doc = *st.document;
            backgroundBrush.SetColour(wxColour(doc.map.bgColor.r, doc.map.bgColor.g, doc.map.bgColor.b));
            const wxSize wanted(static_cast<int>(doc.layerList.pxWidth * st.editorZoom),
                                static_cast<int>(doc.layerList.pxHeight * st.editorZoom));
            if (mapVirtualSize_ != wanted) {
                mapVirtualSize_ = wanted;
                SetVirtualSize(wanted);
            }
        }
    }
    Update();
}

void EditorCanvas::OnEraseBackground(wxEraseEvent&)
{
}

void EditorCanvas::OnMouseMotion(wxMouseEvent& event)
{
    event.Skip();
}

void EditorCanvas::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
}

void EditorCanvas::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
}
