#pragma once
#include <wx/gdicmn.h>

#include "ui/WheelAccumulator.h"

class wxMouseEvent;
class wxScrolledWindow;

// Moving around a scrolled canvas: the wheel, the view held on a point while the zoom changes,
// and the view dragged with the mouse. Positions are in pixels; the canvases scroll one pixel per
// unit so that a drag follows the mouse exactly.
class ViewNavigator {
public:
    // A wheel notch scrolls three lines of 16 pixels, as the toolkit scrolls text.
    static constexpr int wheelPixels = 48;

    explicit ViewNavigator(wxScrolledWindow& window) : window_(window) {}

    // The scroll position: the logical pixel at the client area's top-left corner.
    wxPoint view() const;
    // Scrolls to `view`, held inside the scrollable area.
    void scrollTo(wxPoint view);
    void scrollBy(int dx, int dy) { scrollTo(view() + wxPoint(dx, dy)); }

    // Whole zoom steps of a wheel event (positive: zoom in), fractions kept for the next one.
    int zoomSteps(const wxMouseEvent& event);
    // Scrolls for a wheel event: up and down, sideways for a horizontal wheel or with Shift.
    // With `sidewaysWhenFlat` a plain wheel scrolls sideways when there is nothing to scroll
    // up or down.
    void wheelScroll(const wxMouseEvent& event, bool sidewaysWhenFlat = false);

    // Sets the scrollable size for a new zoom and scrolls so that what lay under `anchor`
    // (client pixels) at zoom `before` lies under it at `after`, as far as the edges allow.
    void zoomed(const wxSize& virtualSize, wxPoint anchor, double before, double after);
    // The scroll position that keeps the point under `anchor`: the middle of the pixel under
    // it at `before` lies in the pixel under it at `after`.
    static wxPoint viewKeeping(wxPoint view, wxPoint anchor, double before, double after);

    // Dragging the view: what lies under the mouse follows it pixel for pixel.
    void beginDrag(wxPoint mouse);
    void dragTo(wxPoint mouse);
    void endDrag() { dragging_ = false; }
    bool dragging() const { return dragging_; }

private:
    wxScrolledWindow& window_;
    WheelAccumulator zoomWheel_, wheelX_, wheelY_;
    bool dragging_ = false;
    wxPoint dragMouse_, dragView_;
};
