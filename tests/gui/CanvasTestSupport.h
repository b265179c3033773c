#pragma once
// Shared pieces of the canvas and palette tests: layers with tilesets made in memory, renders
// into memory device contexts, and real mouse events.
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "harness/GuiTest.h"
#include "model/LayerList.h"
#include "model/SpriteType.h"
#include "support/TestFiles.h"
#include "ui/PictureConversion.h"

// A strip of `count` square tiles of side `ts`; tile t is one solid colour, stripTileColour(t).
inline wxImage solidStrip(int count, int ts)
{
    wxImage img(count * ts, ts);
    for (int t = 0; t < count; ++t) {
        const wxColour c = stripTileColour(t);
        img.SetRGB(wxRect(t * ts, 0, ts, ts), c.Red(), c.Green(), c.Blue());
    }
    return img;
}

inline void giveTileset(Layer& layer, const wxImage& strip)
{
    layer.tileset.image = toPicture(strip);
    layer.tileset.tileSize = static_cast<uint32_t>(strip.GetHeight());
    layer.tileset.tileCount = strip.GetWidth() / strip.GetHeight();
}

// Appends a layer (at the bottom) of w x h cells with an 8-tile strip of side ts, every cell
// holding `tile`.
inline Layer& appendLayer(YarbMap& doc, uint32_t w, uint32_t h, int ts, uint32_t tile = 1)
{
    doc.layerList.layers.push_back(std::make_unique<Layer>(w, h));
    Layer& layer = *doc.layerList.layers.back();
    giveTileset(layer, solidStrip(8, ts));
    for (TileInfo& cell : layer.matrix.array) cell.tile = tile;
    doc.layerList.updateBounds();
    return layer;
}

// The pixels of `render` drawing into a w x h memory bitmap first filled with `fill`.
template <typename Render>
wxImage renderToImage(int w, int h, Render render, const wxColour& fill = wxColour(1, 2, 3))
{
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
        render(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour pixelAt(const wxImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.GetWidth() || y >= img.GetHeight()) {
        ADD_FAILURE() << "pixel " << x << "," << y << " outside the rendered image";
        return wxColour();
    }
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

// True when every pixel of the rectangle has the colour.
inline bool solidRect(const wxImage& img, const wxRect& r, const wxColour& c)
{
    for (int y = r.y; y < r.GetBottom() + 1; ++y)
        for (int x = r.x; x < r.GetRight() + 1; ++x)
            if (pixelAt(img, x, y) != c) return false;
    return true;
}

// A mouse event as the toolkit delivers it to `window`.
inline void sendMouse(wxWindow& window, wxEventType type, int x, int y, bool left = false, bool right = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    event.SetPosition(wxPoint(x, y));
    event.SetLeftDown(left);
    event.SetRightDown(right);
    window.GetEventHandler()->ProcessEvent(event);
}
