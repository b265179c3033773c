#pragma once
#include <cstdint>
#include <vector>

#include <wx/pen.h>
#include <wx/scrolwin.h>

#include "ui/CanvasBuffer.h"
#include "ui/ScaledBitmapCache.h"
#include "ui/ViewNavigator.h"

class Document;
class EditorSettings;
class Layer;

// Shows the whole tileset of the current layer; a click on a tile makes it the layer's brush.
// The strip is wrapped into rows that fit the canvas's width (display only: the tile numbers
// stay the strip's).
class PaletteCanvas : public wxScrolledWindow {
public:
    // Where the tiles are shown: tile t in column t % columns of row t / columns, each a square
    // of `side` pixels, in logical (unscrolled) pixels.
    struct Wrap {
        int side = 0;
        int columns = 1;
        int count = 0;

        int rows() const { return count > 0 ? (count + columns - 1) / columns : 0; }
        wxSize size() const;
        wxRect square(uint32_t tile) const;
        // The tile at a logical pixel, or -1 off the tiles.
        long tileAt(int x, int y) const;
        // The tile nearest a logical pixel (a run dragged past the tiles).
        uint32_t nearestTile(int x, int y) const;
    };

    // The brush highlight: a dark ring round a light one, each highlightWidth pixels wide, inside
    // the tile's square, so it shows on tiles of any colour.
    wxColour highlightDark{0, 0, 0};
    wxColour highlightLight{255, 255, 255};
    static constexpr int highlightWidth = 2;
    // When set, counts every repaint asked of the canvas.
    int* refreshCount = nullptr;

    PaletteCanvas(wxWindow* parent, Document& document, EditorSettings& settings, wxWindowID id = wxID_ANY);

    // Sizes the scrollable area for what is shown now (the current layer's strip at the palette
    // zoom, nothing for the other tools) and repaints.
    void showCurrentLayer();
    // How the current layer's strip is wrapped at the palette zoom and the canvas's width (no
    // tiles for other tools or without a usable tileset).
    Wrap wrap() const;
    // The scrollable size for what is shown now.
    wxSize stripSize() const;
    // The scrollable size last set.
    wxSize stripVirtualSize() const { return virtualSize_; }

    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // Sets the palette zoom, keeping the point under `anchor` (client pixels) where it is.
    void setZoom(float zoom, wxPoint anchor);
    ViewNavigator& navigator() { return nav_; }

    // Draws the update rectangle (client coordinates) into any device context.
    void render(wxDC& dc, const wxRect& update);

    ScaledBitmapCache& bitmapCache() { return cache_; }

private:
    Document& document_;
    EditorSettings& settings_;

    void OnPaint(wxPaintEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // A new width wraps the strip anew.
    void OnSize(wxSizeEvent& event);

    // The tile under a device position, or -1.
    long tileAt(const wxPoint& pos) const;
    // The tiles highlighted: the brush, the picked set, the stamp's tiles or the run being dragged.
    std::vector<uint32_t> highlighted() const;
    // The terrain tool's glyphs over the chosen terrain's block: which neighbours each tile
    // stands for.
    void drawTerrainGlyphs(const Layer& layer, const Wrap& w, const wxPoint& origin, const wxRect& update);
    int glyphLayout_ = -1;  // the layout glyphPatterns_ holds the patterns of
    std::vector<uint8_t> glyphPatterns_;
    // Ends a run dragged across the palette: it becomes the stamp.
    void finishRun();

    bool running_ = false;  // a run of tiles is being dragged (the complex mode)
    uint32_t runStart_ = 0, runEnd_ = 0;
    // Ctrl+wheel zooms; the wheel scrolls.
    void OnMouseWheel(wxMouseEvent& event);

    wxSize virtualSize_{-1, -1};
    ViewNavigator nav_{*this};
    ScaledBitmapCache cache_;
    CanvasBuffer buffer_;

    wxDECLARE_EVENT_TABLE();
};
