#pragma once
#include <cstdint>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;
struct ScaledImage;

// Off-screen pixels of one update rectangle. Tiles and sprite images are copied in here (a
// canvas shows tens of thousands of tiles; one toolkit call per tile is far too slow), and the
// result goes to the device context in one copy. Pen drawing that must lie between two copied
// images goes through flushTo first.
class CanvasBuffer {
public:
    // Takes the rectangle (device pixels) and fills it with an opaque colour.
    void begin(const wxRect& area, const wxColour& background);

    const wxRect& area() const { return area_; }

    // Copies an image unscaled with its top-left corner at device (x, y), honouring its coverage.
    void copy(const ScaledImage& image, int x, int y);
    // The same for an image known to lie wholly inside the area (the common case of tiles).
    void copyInside(const ScaledImage& image, int x, int y);
    bool inside(int x, int y, int w, int h) const
    {
        return x >= area_.x && y >= area_.y && x + w <= area_.x + area_.width && y + h <= area_.y + area_.height;
    }
    // Copies `image` scaled to w x h by nearest neighbour, for images too big to keep scaled.
    void copyScaled(const ScaledImage& image, int x, int y, int w, int h);
    // Fills the rectangle (x, y, w, h), clipped to the area, with an opaque colour.
    void fill(int x, int y, int w, int h, const wxColour& colour);
    // The outline of the rectangle (x, y, w, h) one pixel wide, as a 1-pixel pen draws it.
    void outline(int x, int y, int w, int h, const wxColour& colour);
    // The same in dashes of two colours that alternate every `dash` pixels along the screen, so it
    // shows on tiles of any colour.
    void dashedOutline(int x, int y, int w, int h, const wxColour& first, const wxColour& second, int dash = 4);
    // Copies an image unscaled at half opacity: each covered pixel becomes the average of the
    // image's and the one below (rounded up).
    void blendHalf(const ScaledImage& image, int x, int y);

    // The pixels of device row y (within the area), indexed by device x: for overlays drawn
    // pixel by pixel.
    uint32_t* row(int y)
    {
        clearIfFlushed();
        return pixels_.data() + static_cast<size_t>(y - area_.y) * area_.width - area_.x;
    }

    // Draws what the buffer holds onto the device context and starts over with clear pixels,
    // so that what comes next lies on top of whatever is drawn on the context meanwhile.
    void flushTo(wxDC& dc);

    // ARGB (premultiplied) pixel of device (x, y), for tests.
    uint32_t pixel(int x, int y) const;

private:
    wxRect area_;
    std::vector<uint32_t> pixels_;
    bool opaque_ = true;
    bool pendingClear_ = false;  // flushed: clear before drawing on

    void clearIfFlushed();  // nothing flushed yet: the buffer replaces what the context holds
};
