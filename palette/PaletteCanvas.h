#pragma once
#include <wx/pen.h>
#include <wx/scrolwin.h>

#include "editor/CanvasBuffer.h"
#include "editor/ScaledBitmapCache.h"

// Shows the whole tileset of the current layer; a click on a tile makes it the layer's brush.
class PaletteCanvas : public wxScrolledWindow {
public:
    wxPen highlightPen{wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID};

    explicit PaletteCanvas(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Draws the update rectangle (client coordinates) into any device context.
    void render(wxDC& dc, const wxRect& update);

    ScaledBitmapCache& bitmapCache() { return cache_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxSize virtualSize_{-1, -1};
    ScaledBitmapCache cache_;
    CanvasBuffer buffer_;

    wxDECLARE_EVENT_TABLE();
};
