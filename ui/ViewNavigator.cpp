/*
 * Converts between the scrolled window's units and pixels, holds every move inside the scrollable
 * area, and builds wheel, zoom and drag handling on scrollTo; three separate WheelAccumulators
 * keep the leftover turns for zooming, sideways and vertical scrolling apart.
 */
#include "ui/ViewNavigator.h"

#include <algorithm>
#include <cmath>

#include <wx/event.h>
#include <wx/scrolwin.h>

wxPoint ViewNavigator::view() const
{
    int ux = 1, uy = 1;
    window_.GetScrollPixelsPerUnit(&ux, &uy);
    const wxPoint start = window_.GetViewStart();
    // A rate of 0 on an axis is treated as 1, so the result is still in pixels.
    return wxPoint(start.x * std::max(ux, 1), start.y * std::max(uy, 1));
}

void ViewNavigator::scrollTo(wxPoint to)
{
    int ux = 1, uy = 1;
    window_.GetScrollPixelsPerUnit(&ux, &uy);
    ux = std::max(ux, 1);
    uy = std::max(uy, 1);
    // The farthest view is the virtual size less the client size: 1000 wide in a 400-pixel client
    // allows x from 0 to 600; when the content is smaller the room is negative and the view is
    // held at 0.
    const wxSize room = window_.GetVirtualSize() - window_.GetClientSize();
    const int x = std::clamp(to.x, 0, std::max(room.x, 0)), y = std::clamp(to.y, 0, std::max(room.y, 0));
    window_.Scroll(x / ux, y / uy);
}

int ViewNavigator::zoomSteps(const wxMouseEvent& event)
{
    return zoomWheel_.add(event.GetWheelRotation(), event.GetWheelDelta());
}

void ViewNavigator::wheelScroll(const wxMouseEvent& event, bool sidewaysWhenFlat)
{
    const int rotation = event.GetWheelRotation(), delta = event.GetWheelDelta();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        scrollBy(wheelX_.add(rotation, delta, wheelPixels), 0);  // turned right: the view moves right
        return;
    }
    // flat means the content fits vertically, so an up-down turn has nothing to move.
    const bool flat = window_.GetVirtualSize().y <= window_.GetClientSize().y;
    if (event.ShiftDown() || (sidewaysWhenFlat && flat))
        scrollBy(-wheelX_.add(rotation, delta, wheelPixels), 0);  // up: left
    else
        scrollBy(0, -wheelY_.add(rotation, delta, wheelPixels));  // up: up
}

void ViewNavigator::zoomed(const wxSize& virtualSize, wxPoint anchor, double before, double after)
{
    // The old view is read before the resize, so the new view is worked out from the position at
    // the old zoom.
    const wxPoint from = view();
    window_.SetVirtualSize(virtualSize);
    scrollTo(viewKeeping(from, anchor, before, after));
}

wxPoint ViewNavigator::viewKeeping(wxPoint view, wxPoint anchor, double before, double after)
{
    // A zoom that is zero, negative or NaN leaves the view as it was.
    if (!(before > 0) || !(after > 0)) return view;
    auto keep = [&](int v, int a) {
        // View 100, anchor 50, before 1, after 2: point 150.5, times 2 is 301, minus 50 gives view
        // 251, so client pixel 50 shows logical 301, inside the 300..301 block of that image
        // pixel.
        const double point = (v + a + 0.5) / before;  // the middle of the pixel under the anchor
        return static_cast<int>(std::floor(point * after)) - a;
    };
    return wxPoint(keep(view.x, anchor.x), keep(view.y, anchor.y));
}

void ViewNavigator::beginDrag(wxPoint mouse)
{
    dragging_ = true;
    dragMouse_ = mouse;
    dragView_ = view();
}

void ViewNavigator::dragTo(wxPoint mouse)
{
    // Moving the mouse 10 pixels right moves the view 10 pixels left, so the content follows the
    // pointer.
    if (dragging_) scrollTo(dragView_ - (mouse - dragMouse_));
}
