/*
 * The editor's map window. Its event table routes paint, mouse and key input: view moves (Space or
 * middle-button drags, the wheel, arrow keys) go through its ViewNavigator, and the rest goes to
 * the current tool, while left and right releases and capture loss reach every tool. The tools are
 * made once in the constructor from the registry. Document and settings subscriptions then forward
 * changes to the tools and repaint only what a change touched. Painting goes to the
 * CanvasRenderer, and the status bar's position, zoom and message fields follow the mouse.
 */
#include "editor/EditorCanvas.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "editor/EditorFrame.h"
#include "history/DocumentEdits.h"
#include "model/DocumentChange.h"
#include "model/LayerList.h"
#include "model/SpriteType.h"
#include "model/TileBrush.h"

wxBEGIN_EVENT_TABLE(EditorCanvas, wxScrolledWindow)
    EVT_PAINT(EditorCanvas::OnPaint)
    EVT_UPDATE_UI(wxID_ANY, EditorCanvas::OnUpdateUI)
    EVT_ERASE_BACKGROUND(EditorCanvas::OnEraseBackground)
    EVT_MOTION(EditorCanvas::OnMouseMotion)
    EVT_LEFT_DOWN(EditorCanvas::OnLeftDown)
    EVT_LEFT_UP(EditorCanvas::OnLeftUp)
    EVT_RIGHT_DOWN(EditorCanvas::OnRightDown)
    EVT_RIGHT_UP(EditorCanvas::OnRightUp)
    EVT_MOUSE_CAPTURE_LOST(EditorCanvas::OnCaptureLost)
    EVT_LEFT_DCLICK(EditorCanvas::OnLeftDClick)
    EVT_MOUSEWHEEL(EditorCanvas::OnMouseWheel)
    EVT_MIDDLE_DOWN(EditorCanvas::OnMiddleDown)
    EVT_MIDDLE_UP(EditorCanvas::OnMiddleUp)
    EVT_KEY_DOWN(EditorCanvas::OnKeyDown)
    EVT_KEY_UP(EditorCanvas::OnKeyUp)
    EVT_KILL_FOCUS(EditorCanvas::OnKillFocus)
wxEND_EVENT_TABLE()

EditorCanvas::EditorCanvas(wxWindow* parent, Document& document, EditorSettings& settings, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER,
                       "panel"),
      document_(document),
      settings_(settings)
{
    // Every paint fills its whole update area, so the window system need not erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One pixel per unit: a drag of the view follows the mouse exactly at every zoom.
    SetScrollRate(1, 1);
    // A tool registered after this canvas is made is missing from it.
    for (const std::string& id : toolRegistry::ids()) tools_.push_back({id, toolRegistry::make(id, *this)});
    // chooseTool, settingsChanged and OnMouseMotion use this pointer without a check, so a
    // SelectionTool must be registered under toolIds::selection.
    selection_ = dynamic_cast<SelectionTool*>(tool(toolIds::selection));
    // The subscriptions come after the tools because documentChanged forwards every change to each
    // of them.
    documentChanges_ = document_.subscribe([this](const DocumentChange& change) { documentChanged(change); });
    settingsChanges_ = settings_.subscribe([this](const SettingsChange& change) { settingsChanged(change); });
}

EditorCanvas::~EditorCanvas()
{
    // What the tools leave open (a stroke is kept as painted) goes unheard by this window.
    documentChanges_ = Document::Subscription();
    if (HasCapture()) ReleaseMouse();
    // Clearing the tools in the body destroys them while the rest of the canvas, which they reach
    // through their reference, still exists; member destruction alone would take renderer_ and
    // cache_ first, since they are declared after tools_.
    tools_.clear();
}

CanvasSettings EditorCanvas::canvasSettings() const
{
    return settingsSource ? settingsSource() : settings_.canvas();
}

CanvasTool* EditorCanvas::tool(const std::string& id) const
{
    for (const Tool& t : tools_)
        if (t.id == id) return t.tool.get();
    return nullptr;
}

CanvasTool& EditorCanvas::currentTool() const
{
    // An id chosen through chooseTool wins while it names a registered tool. Otherwise the
    // settings' tool picks a built-in id, and pencil stays for any value the switch does not list.
    if (!chosenTool_.empty())
        if (CanvasTool* chosen = tool(chosenTool_)) return *chosen;
    // The pipette has no settings case, so it becomes current only through chooseTool.
    const char* id = toolIds::pencil;
    switch (settings_.tool()) {
    case EditorSettings::toolPencil: id = toolIds::pencil; break;
    case EditorSettings::toolBucket: id = toolIds::bucket; break;
    case EditorSettings::toolSelection: id = toolIds::selection; break;
    case EditorSettings::toolSprite: id = toolIds::sprite; break;
    case EditorSettings::toolTerrain: id = toolIds::terrain; break;
    }
    return *tool(id);
}

void EditorCanvas::chooseTool(const std::string& id)
{
    if (!tool(id)) return;
    chosenTool_ = id;
    // Switching cancels a floating paste, and the cursor and the whole view follow the new tool.
    selection_->cancelFloating();
    showPanCursor();
    Refresh(false);
}

CanvasMapping EditorCanvas::mapping() const
{
    CanvasMapping m;
    m.zoom = settings_.editorZoom;
    const wxPoint view = CalcUnscrolledPosition(wxPoint(0, 0));
    m.scrollX = view.x;
    m.scrollY = view.y;
    m.minPxX = document_.map().layerList.minPxX;
    m.minPxY = document_.map().layerList.minPxY;
    return m;
}

void EditorCanvas::Refresh(bool eraseBackground, const wxRect* rect)
{
    // With a null rect the whole client area is recorded, which is what the base call repaints.
    if (refreshRecord) refreshRecord->push_back(rect ? *rect : wxRect(GetClientSize()));
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void EditorCanvas::refreshCells(const Layer* layer, const CellRect& rect)
{
    const CanvasSettings settings = canvasSettings();
    // Parallax testing shifts layers away from their cells: everything then.
    if (!layer || settings.parallaxTest || layer->tileset.tileSize == 0) {
        Refresh(false);
        return;
    }
    CellRect cells = rect;
    if (cells.empty()) cells = CellRect{0, 0, int32_t(layer->matrix.width), int32_t(layer->matrix.height)};
    const CanvasMapping m = mapping();
    const double ts = layer->tileset.tileSize;
    // Example: zoom 2, tile size 16, cells.x 3, minPxX −32, pxOffsetX 0 and scrollX 10 give left =
    // 2 × (48 + 32) − 10 = 150.
    const double left = m.zoom * (ts * cells.x - m.minPxX + layer->pxOffsetX) - m.scrollX;
    const double top = m.zoom * (ts * cells.y - m.minPxY + layer->pxOffsetY) - m.scrollY;
    const double right = left + m.zoom * ts * cells.width, bottom = top + m.zoom * ts * cells.height;
    // Only what is on the screen; one pixel more on each side covers rounding at fractional zooms.
    const wxRect client(GetClientSize());
    const double l = std::max<double>(left - 1, client.x), t = std::max<double>(top - 1, client.y);
    const double r = std::min<double>(right + 1, client.GetRight() + 1);
    const double b = std::min<double>(bottom + 1, client.GetBottom() + 1);
    if (r <= l || b <= t) return;
    // floor on the near edges and ceil on the far ones make the rectangle cover every pixel it
    // partly touches.
    const wxRect area(int(std::floor(l)), int(std::floor(t)), int(std::ceil(r) - std::floor(l)),
                      int(std::ceil(b) - std::floor(t)));
    RefreshRect(area, false);
}

void EditorCanvas::OnPaint(wxPaintEvent&)
{
    // The paint DC is made before the shown check: a paint handler must create one even when it
    // draws nothing, or the update region stays invalid.
    wxAutoBufferedPaintDC dc(this);
    if (!IsShown()) return;
    wxRect update = GetUpdateRegion().GetBox();
    update.Intersect(wxRect(GetClientSize()));
    render(dc, update);
}

void EditorCanvas::render(wxDC& dc, const wxRect& update)
{
    renderer_.render(dc, update);
}

wxSize EditorCanvas::virtualSizeFor(float zoom) const
{
    const LayerList& layers = document_.map().layerList;
    return wxSize(CanvasMapping::trunc32(layers.pxWidth * double(zoom)), CanvasMapping::trunc32(layers.pxHeight * double(zoom)));
}

void EditorCanvas::setZoom(float zoom, wxPoint anchor)
{
    const float before = settings_.editorZoom;
    settings_.editorZoom = zoom;
    // Storing the new size here lets the next OnUpdateUI find it current, so that handler does not
    // set the virtual size again.
    mapVirtualSize_ = virtualSizeFor(zoom);
    nav_.zoomed(mapVirtualSize_, anchor, before, zoom);
    Refresh(false);
}

void EditorCanvas::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Update-UI events of child windows reach this handler too; only the canvas's own event
    // refreshes the background colour and the virtual size.
    if (event.GetEventObject() == this) {
        const YarbMap& doc = document_.map();
        backgroundBrush.SetColour(wxColour(doc.map.bgColor.r, doc.map.bgColor.g, doc.map.bgColor.b));
        const wxSize wanted = virtualSizeFor(settings_.editorZoom);
        // The virtual size is set only when the map bounds or the zoom changed it.
        if (mapVirtualSize_ != wanted) {
            mapVirtualSize_ = wanted;
            SetVirtualSize(wanted);
        }
    }
    Update();
}

void EditorCanvas::OnEraseBackground(wxEraseEvent&)
{
}

void EditorCanvas::refreshCell(const CanvasMapping& m, const Layer& layer, int64_t column, int64_t row)
{
    int x, y, side;
    // Cells off the grid show no cursor: nothing to repaint there.
    if (!m.cellSquare(layer, column, row, x, y, side)) return;
    // One pixel more on each side covers the rounding of the drawn square at fractional zooms.
    RefreshRect(wxRect(x - 1, y - 1, side + 2, side + 2), false);
}

void EditorCanvas::followMouse(wxMouseEvent& event)
{
    // A tool can push its own event through the whole motion path.
    OnMouseMotion(event);
}

void EditorCanvas::OnMouseMotion(wxMouseEvent& event)
{
    event.Skip();
    // During a view drag a motion moves only the view; tools and the cursor square do not hear it.
    if (pan_ != Pan::none) {
        const bool held = pan_ == Pan::middle ? event.MiddleIsDown() : event.LeftIsDown();
        if (held)
            nav_.dragTo(event.GetPosition());
        else
            endPan(pan_);  // released where the canvas did not see it
        return;
    }
    Layer* layer = document_.currentLayer();
    // A missing or hidden layer, one with no tiles, or a zero tile size gives no tool the motion
    // and leaves the position field and the cursor square as they were.
    if (!layer || layer->tileset.tileCount <= 0 || layer->tileset.tileSize == 0 || layer->hidden) return;

    CanvasTool& current = currentTool();
    // A pasted block or pasted sprites follow the mouse whichever tool is chosen.
    if (&current != selection_ && (selection_->floating() || selection_->floatingSprites())) selection_->move(event);
    // The order is the floating paste, then every tool's anyMotion, then the current tool's move,
    // whose result decides whether the cursor square follows.
    for (const Tool& t : tools_) t.tool->anyMotion(event);
    const bool follow = current.move(event);
    showPosition(*layer, event.GetPosition());
    if (follow) moveCursor(*layer, event);
}

EditorFrame* EditorCanvas::editorFrame() const
{
    // wxDynamicCast yields null when the top-level window is not an EditorFrame.
    return wxDynamicCast(wxGetTopLevelParent(const_cast<EditorCanvas*>(this)), EditorFrame);
}

void EditorCanvas::showPosition(const Layer& layer, const wxPoint& pos)
{
    EditorFrame* frame = editorFrame();
    if (!frame) return;
    const CanvasMapping::Point lp = mapping().deviceToLayer(layer, pos.x, pos.y);
    // A layer pixel of (40, 8) on a layer offset by (16, 0) is map pixel (56, 8).
    const int64_t mapX = lp.x + layer.pxOffsetX, mapY = lp.y + layer.pxOffsetY;
    const CanvasMapping::Point cell = CanvasMapping::layerPixelToCell(lp.x, lp.y, layer.tileset.tileSize);
    // The position, and the tile there once the tool has made its edit.
    wxString status = wxString::Format(_("Map Px[%3d;%3d] | Layer Px[%3d;%3d]"), int(mapX), int(mapY), int(lp.x),
                                       int(lp.y));
    if (CanvasMapping::cellOnGrid(layer, cell.x, cell.y)) {
        status += wxString::Format(_(" Tile[%2d;%2d] "), int(cell.x), int(cell.y));
        status += wxString::Format("#%u", layer.matrix.at(uint32_t(cell.x), uint32_t(cell.y)).tile);
    }
    wxStatusBar* bar = frame->statusBar;
    if (bar->GetStatusText(EditorFrame::STATUS_POSITION) != status) bar->SetStatusText(status, EditorFrame::STATUS_POSITION);

    // A terrain cell whose tile the strip lacks names the pattern that tile would stand for.
    wxString missing;
    if (!layer.terrains.empty() && CanvasMapping::cellOnGrid(layer, cell.x, cell.y)) {
        const int32_t terrain = layer.terrainCells.at(cell.x, cell.y);
        if (terrain >= 0 && size_t(terrain) < layer.terrains.size() &&
            terrainTileAt(layer, uint32_t(terrain), cell.x, cell.y) >= uint32_t(std::max(layer.tileset.tileCount, 0))) {
            const Terrain& t = layer.terrains[size_t(terrain)];
            // Only cells of the same terrain count as neighbours, with the terrain's edge setting
            // passed along.
            const uint8_t neighbours =
                neighboursOf(cell.x, cell.y, layer.matrix.width, layer.matrix.height, t.edge,
                             [&](int64_t x, int64_t y) { return layer.terrainCells.at(x, y) == terrain; });
            missing = wxString::Format(_("Terrain \"%s\" has no tile for %s"), wxString(t.name),
                                       describeNeighbours(neighbours));
        }
    }
    const wxString message = bar->GetStatusText(EditorFrame::STATUS_MESSAGE);
    // The field is cleared only while it still shows this canvas's last terrain text, so a message
    // logged since then stays.
    if (!missing.empty() && message != missing)
        bar->SetStatusText(missing, EditorFrame::STATUS_MESSAGE);
    else if (missing.empty() && !shownMissing_.empty() && message == shownMissing_)
        bar->SetStatusText(wxString(), EditorFrame::STATUS_MESSAGE);
    shownMissing_ = missing;
}

void EditorCanvas::moveCursor(const Layer& layer, const wxMouseEvent& event)
{
    const CanvasMapping m = mapping();
    const CanvasMapping::Point lp = m.deviceToLayer(layer, event.GetX(), event.GetY());
    const CanvasMapping::Point cell = CanvasMapping::layerPixelToCell(lp.x, lp.y, layer.tileset.tileSize);
    // The cursor squares: the cell left and the cell entered, nothing else; with a tool's
    // outline (a stamp), the outline at both places.
    CanvasTool& current = currentTool();
    // Taken before the cursor moves, so the outline at the old cell can be repainted.
    const CellRect outlineBefore = current.outline();
    if (cell.x == tileCursorX && cell.y == tileCursorY) {
        // In the same cell, the square is repainted only while the left button is down, since the
        // tool may just have changed that cell.
        if (event.LeftIsDown() || event.LeftDown()) refreshCell(m, layer, cell.x, cell.y);
    } else {
        // Example: moving from (3, 4) to (4, 4) repaints those two squares and, when the tool has
        // an outline, the outline rectangles at both places.
        const int64_t pc = tileCursorX, pr = tileCursorY;
        tileCursorX = static_cast<int32_t>(cell.x);
        tileCursorY = static_cast<int32_t>(cell.y);
        refreshCell(m, layer, pc, pr);
        refreshCell(m, layer, cell.x, cell.y);
        const CellRect outlineAfter = current.outline();
        if (!outlineBefore.empty()) refreshCells(&layer, outlineBefore);
        if (!outlineAfter.empty()) refreshCells(&layer, outlineAfter);
    }
}

void EditorCanvas::settingsChanged(const SettingsChange& change)
{
    if (change.has(SettingsChange::tool)) {
        // A tool picked in the settings ends a tool chosen by id, so currentTool falls back to the
        // settings again.
        chosenTool_.clear();
        selection_->cancelFloating();
        showPanCursor();
    }
    Refresh(false);
}

void EditorCanvas::documentChanged(const DocumentChange& change)
{
    for (const Tool& t : tools_) t.tool->documentChanged(change);
    // The history and the brush are not drawn on the canvas.
    const unsigned onlyCells =
        DocumentChange::cells | DocumentChange::history | DocumentChange::undoRedo | DocumentChange::brush;
    // A change of only cells and history repaints just the cell rectangle of change.layer; a
    // change with any kind outside these four repaints everything.
    if (change.kinds & ~onlyCells)
        Refresh(false);
    else if (change.has(DocumentChange::cells))
        refreshCells(change.layer, change.cellRect);
}

void EditorCanvas::selectionStatusChanged(const wxString& text, const wxString& hint)
{
    EditorFrame* frame = editorFrame();
    // Only the canvas that the frame currently holds writes to its status bar.
    if (!frame || frame->canvas != this) return;
    wxStatusBar* bar = frame->statusBar;
    const wxString shown = text.empty() ? EditorFrame::zoomText(settings_.editorZoom) : text;
    if (bar->GetStatusText(EditorFrame::STATUS_ZOOM) != shown) bar->SetStatusText(shown, EditorFrame::STATUS_ZOOM);
    // The hint stays while something floats; a message logged meanwhile is left alone.
    const wxString message = bar->GetStatusText(EditorFrame::STATUS_MESSAGE);
    if (!hint.empty() && message != hint)
        bar->SetStatusText(hint, EditorFrame::STATUS_MESSAGE);
    else if (hint.empty() && !shownHint_.empty() && message == shownHint_)
        bar->SetStatusText(wxString(), EditorFrame::STATUS_MESSAGE);
    shownHint_ = hint;
}

void EditorCanvas::OnLeftDown(wxMouseEvent& event)
{
    // With Space held, the left button drags the view; when beginPan refuses because a tool is
    // busy or a drag is already on, the press goes to the tool instead.
    if (spaceHeld_ && beginPan(event, Pan::left)) return;
    currentTool().press(event);
}

void EditorCanvas::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    // The release that ends a left-button view drag is kept from the tools; any other left release
    // reaches every tool.
    if (endPan(Pan::left)) return;
    for (const Tool& t : tools_) t.tool->release(event);
}

void EditorCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    endPan(Pan::none);
    for (const Tool& t : tools_) t.tool->captureLost();
}

void EditorCanvas::OnLeftDClick(wxMouseEvent& event)
{
    event.Skip();
    currentTool().doubleClick(event);
}

void EditorCanvas::OnRightDown(wxMouseEvent& event)
{
    currentTool().press(event);
}

void EditorCanvas::OnRightUp(wxMouseEvent& event)
{
    event.Skip();
    for (const Tool& t : tools_) t.tool->releaseRight(event);
}

void EditorCanvas::OnMouseWheel(wxMouseEvent& event)
{
    // Ctrl+wheel only zooms, through the frame and anchored at the mouse; zero steps, or no editor
    // frame, do nothing.
    if (event.ControlDown()) {
        const int steps = nav_.zoomSteps(event);
        auto* frame = dynamic_cast<EditorFrame*>(wxGetTopLevelParent(this));
        if (steps != 0 && frame) frame->zoomBy(steps, event.GetPosition());
        return;
    }
    nav_.wheelScroll(event);
}

bool EditorCanvas::beginPan(const wxMouseEvent& event, Pan button)
{
    // Not in the middle of a pencil stroke or of another drag.
    if (pan_ != Pan::none) return false;
    for (const Tool& t : tools_)
        if (t.tool->busy()) return false;
    pan_ = button;
    nav_.beginDrag(event.GetPosition());
    // Capturing keeps motions and the release coming while the mouse is outside the window.
    if (!HasCapture()) CaptureMouse();
    showPanCursor();
    return true;
}

bool EditorCanvas::endPan(Pan button)
{
    // A mismatched button ends nothing: a left release during a middle-button drag returns false
    // and then reaches the tools.
    if (pan_ == Pan::none || (button != Pan::none && button != pan_)) return false;
    pan_ = Pan::none;
    nav_.endDrag();
    if (HasCapture()) ReleaseMouse();
    showPanCursor();
    return true;
}

void EditorCanvas::showPanCursor()
{
    // The hand shows while a drag is on or Space is held; otherwise the current tool's cursor
    // shows, and wxNullCursor gives the window's standard one.
    SetCursor(pan_ != Pan::none || spaceHeld_ ? wxCursor(wxCURSOR_HAND) : currentTool().cursor());
}

void EditorCanvas::OnMiddleDown(wxMouseEvent& event)
{
    event.Skip();
    beginPan(event, Pan::middle);
}

void EditorCanvas::OnMiddleUp(wxMouseEvent& event)
{
    event.Skip();
    endPan(Pan::middle);
}

void EditorCanvas::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE && !event.HasAnyModifiers()) {
        // Held down (the key repeats), it turns the left button into a drag of the view.
        if (!spaceHeld_) {
            spaceHeld_ = true;
            showPanCursor();
        }
        return;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: dx = -1; break;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: dx = 1; break;
    case WXK_UP: case WXK_NUMPAD_UP: dy = -1; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: dy = 1; break;
    default: break;
    }
    const int modifiers = event.GetModifiers();
    // Keys other than arrows, and arrows with any modifier besides plain Shift, go to the current
    // tool; a key the tool does not use is skipped on to the parent.
    if ((dx == 0 && dy == 0) || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT)) {
        if (!currentTool().key(event)) event.Skip();
        return;
    }
    // One tile of the current layer, or with Shift a whole screen.
    int stepX, stepY;
    if (modifiers == wxMOD_SHIFT) {
        stepX = GetClientSize().x;
        stepY = GetClientSize().y;
    } else {
        const Layer* layer = document_.currentLayer();
        const double ts = layer && layer->tileset.tileSize ? layer->tileset.tileSize : 16;
        // At tile size 16 and zoom 2.5 a press scrolls 40 pixels; at zoom 0.01 the product rounds
        // to 0, and the one-pixel floor applies.
        stepX = stepY = std::max(1, static_cast<int>(std::lround(ts * settings_.editorZoom)));
    }
    nav_.scrollBy(dx * stepX, dy * stepY);
}

void EditorCanvas::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
    if (event.GetKeyCode() == WXK_SPACE && spaceHeld_) {
        spaceHeld_ = false;
        showPanCursor();
    }
}

void EditorCanvas::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // The key's release goes to whichever window has the focus now.
    spaceHeld_ = false;
    showPanCursor();
}
