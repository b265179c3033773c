#pragma once
#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>

// The scrolled surface of the editor window on which the map is drawn and edited.
class EditorCanvas : public wxScrolledWindow {
public:
    wxPen cursorPen{wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID};
    wxPen layerOutlinePen{wxColour(0, 192, 0), 1, wxPENSTYLE_SOLID};
    wxPen missingImagePen{wxColour(255, 0, 0), 3, wxPENSTYLE_SOLID};
    wxPen spriteBoxPen{wxColour(255, 255, 255), 1, wxPENSTYLE_SOLID};
    wxBrush backgroundBrush{*wxWHITE, wxBRUSHSTYLE_SOLID};
    int32_t tileCursorX = -1;  // cell under the mouse, as last seen
    int32_t tileCursorY = -1;

    explicit EditorCanvas(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Draws the update rectangle (client coordinates) into any device context.
    void render(wxDC& dc, const wxRect& update);

    // The virtual size last set from the map bounds and the zoom.
    wxSize mapVirtualSize() const { return mapVirtualSize_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

    wxSize mapVirtualSize_{-1, -1};

    wxDECLARE_EVENT_TABLE();
};
