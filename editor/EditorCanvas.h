#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "editor/CanvasGrid.h"
#include "editor/CanvasMapping.h"
#include "editor/CanvasRenderer.h"
#include "editor/CanvasTool.h"
#include "editor/SelectionTool.h"
#include "ui/CanvasBuffer.h"
#include "ui/ScaledBitmapCache.h"
#include "ui/ViewNavigator.h"

struct CellRect;
struct DocumentChange;
class EditorFrame;
class Layer;
struct SpriteType;

// The scrolled surface of the editor window on which the map is drawn and edited.
class EditorCanvas : public wxScrolledWindow {
public:
    wxPen cursorPen{wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID};
    wxPen layerOutlinePen{wxColour(0, 192, 0), 1, wxPENSTYLE_SOLID};
    wxBrush spriteLabelBrush{wxColour(96, 96, 96)};  // behind the name of a type without an image
    wxPen spriteBoxPen{wxColour(255, 255, 255), 1, wxPENSTYLE_SOLID};
    wxBrush backgroundBrush{*wxWHITE, wxBRUSHSTYLE_SOLID};
    // Round the cells of a terrain whose tile lies past the end of the strip.
    wxColour missingTerrainColour{255, 0, 0};
    int32_t tileCursorX = -1;  // cell under the mouse, as last seen
    int32_t tileCursorY = -1;
    // The current layer's cell edges over the tiles (View > Show grid).
    bool showGrid = false;

    // When set, the canvas settings come from here instead of the editor settings (tests).
    std::function<CanvasSettings()> settingsSource;
    // When set, every refreshed rectangle is recorded here (the whole window as its client rect).
    std::vector<wxRect>* refreshRecord = nullptr;

    EditorCanvas(wxWindow* parent, Document& document, EditorSettings& settings, wxWindowID id = wxID_ANY);
    ~EditorCanvas() override;

    Document& document() const { return document_; }
    EditorSettings& editorSettings() const { return settings_; }

    // Draws the update rectangle (client coordinates) into any device context.
    void render(wxDC& dc, const wxRect& update);

    // The device-to-map mapping at the current zoom, scroll position and bounds.
    CanvasMapping mapping() const;

    // The virtual size last set from the map bounds and the zoom.
    wxSize mapVirtualSize() const { return mapVirtualSize_; }
    // The scrollable size of the map at `zoom`.
    wxSize virtualSizeFor(float zoom) const;

    // Sets the editor zoom, keeping the map point under `anchor` (client pixels) where it is.
    void setZoom(float zoom, wxPoint anchor);
    // Scrolling, the wheel, dragging the view.
    ViewNavigator& navigator() { return nav_; }

    ScaledBitmapCache& bitmapCache() { return cache_; }
    SelectionTool& selectionTool() { return *selection_; }

    // The canvas settings of the editor settings (or of settingsSource, where a test sets one).
    CanvasSettings canvasSettings() const;

    // This canvas's object of a registered tool, or null.
    CanvasTool* tool(const std::string& id) const;
    // The tool the mouse uses: one chosen by its id, else the built-in tool of the editor settings.
    CanvasTool& currentTool() const;
    // Chooses a registered tool by its id until the editor settings choose another tool.
    void chooseTool(const std::string& id);
    // Handles a mouse event as a motion: the chosen tool's part, the position, the cursor square.
    void followMouse(wxMouseEvent& event);

    // The selection tool's text for the status bar changed (empty: the zoom shows again), and
    // its hint for the message field (empty: the hint it showed goes).
    void selectionStatusChanged(const wxString& text, const wxString& hint);

    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Repaints the cells of `rect` on `layer` (its whole area when the rectangle is empty), or
    // everything when there is no layer.
    void refreshCells(const Layer* layer, const CellRect& rect);

private:
    Document& document_;
    EditorSettings& settings_;
    // Repaints what a change of the document touched, at once.
    void documentChanged(const DocumentChange& change);
    // Another tool was chosen: a floating block goes, the stamp preview follows; so does it for
    // another tile mode.
    void settingsChanged(const SettingsChange& change);
    Document::Subscription documentChanges_;
    EditorSettings::Subscription settingsChanges_;

    void OnPaint(wxPaintEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnLeftDClick(wxMouseEvent& event);

    // The status bar's position field for the mouse at `pos` over `layer`.
    // The editor window the canvas is in, or null outside one (tests of a bare canvas).
    EditorFrame* editorFrame() const;
    void showPosition(const Layer& layer, const wxPoint& pos);
    // The cursor square and the tool's outline follow the mouse.
    void moveCursor(const Layer& layer, const wxMouseEvent& event);

    // Getting around: Ctrl+wheel zooms, the wheel scrolls (Shift: sideways), the middle button
    // or Space with the left button drags the view, the arrow keys scroll.
    void OnMouseWheel(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    enum class Pan { none, middle, left };
    bool beginPan(const wxMouseEvent& event, Pan button);
    // Ends a drag of the view with `button` (any with Pan::none); false when there was none.
    bool endPan(Pan button);
    void showPanCursor();
    Pan pan_ = Pan::none;
    bool spaceHeld_ = false;
    ViewNavigator nav_{*this};


    // One object of every registered tool, in the order they were registered.
    struct Tool {
        std::string id;
        std::unique_ptr<CanvasTool> tool;
    };
    std::vector<Tool> tools_;
    SelectionTool* selection_ = nullptr;
    std::string chosenTool_;  // a tool chosen by its id, or empty

    void refreshCell(const CanvasMapping& m, const Layer& layer, int64_t column, int64_t row);

    wxSize mapVirtualSize_{-1, -1};
    ScaledBitmapCache cache_;
    wxString shownHint_;  // the selection tool's hint in the message field
    wxString shownMissing_;  // the missing terrain tile under the mouse, in the message field
    CanvasRenderer renderer_{*this};

    wxDECLARE_EVENT_TABLE();
};
