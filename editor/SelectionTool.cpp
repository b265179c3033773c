/*
 * Implements the selection tool of the editor canvas, which handles rectangles of cells and
 * sprites on the current layer. Mouse handlers drive a small state machine (`drag_`): selecting a
 * rectangle, moving a lifted block, or dragging selected sprites. Separately, a pasted block or
 * pasted sprites can float with the mouse until a click drops them. Document edits go through
 * `documentEdits` on the document's edit target. The overlay code paints the floating block, the
 * dashed selection outline and the sprite boxes into the canvas buffer. `documentChanged` keeps
 * the stored layer pointers, the selection and the floating state consistent when layers, sprites
 * or the document change.
 */
#include "editor/SelectionTool.h"

#include <algorithm>
#include <optional>
#include <set>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "editor/Clipboard.h"
#include "editor/EditorCanvas.h"
#include "export/ClipboardData.h"
#include "history/DocumentEdits.h"
#include "model/DocumentBudget.h"
#include "model/LayerList.h"
#include "model/SpriteType.h"
#include "model/TileNumbers.h"
#include "palette/PaletteFrame.h"
#include "sprites/SpritePropertiesDlg.h"
#include "ui/CanvasBuffer.h"
#include "ui/Prompter.h"

namespace {

// Where a sprite dragged or dropped at (x, y) goes: there, or with "Align to grid when adding"
// centred on the centre of the cell under its centre, as when a sprite is added.
wxPoint placeSprite(const Layer& layer, const Sprite& sprite, int64_t x, int64_t y, bool alignToGrid)
{
    // With alignment, the sprite's centre picks the cell: a 32x32 sprite dragged to (100, 50)
    // passes its centre (116, 66) to centredOnCell, and the result becomes the new top-left. A
    // tile size of 0 skips alignment.
    if (alignToGrid && layer.tileset.tileSize > 0) {
        const wxSize is = CanvasMapping::spriteSize(sprite.type, layer.tileset.tileSize);
        const CanvasMapping::Point at = CanvasMapping::centredOnCell(layer, x + is.x / 2, y + is.y / 2, is);
        x = at.x;
        y = at.y;
    }
    // Positions are computed in 64 bits and clamped into the int range of wxPoint, so a far drag
    // saturates instead of wrapping.
    return wxPoint(int(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), int(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
}

// A layer needs tiles and a positive tile size before cells can be selected or painted; the size
// check also keeps cellAt's floorDiv from dividing by zero.
bool usable(const Layer* layer)
{
    return layer && layer->tileset.tileCount > 0 && layer->tileset.tileSize > 0;
}

// The two outline colours; the selected-sprite boxes draw a second outline with them swapped.
const wxColour dashDark(0, 0, 0);
const wxColour dashLight(255, 255, 255);

}  // namespace

const char toolIds::selection[] = "selection";

namespace {

// A namespace-scope object built during static initialisation with the selection id and the
// SelectionTool type.
const ToolRegistrar<SelectionTool> registrar(toolIds::selection);

}  // namespace

SelectionTool::SelectionTool(EditorCanvas& canvas) : CanvasTool(canvas) {}

SelectionTool::~SelectionTool() = default;

void SelectionTool::press(wxMouseEvent& event)
{
    // Skip lets the press go on to other handlers; only a left press is acted on here.
    event.Skip();
    if (event.LeftDown()) onLeftDown(event);
}

bool SelectionTool::move(wxMouseEvent& event)
{
    // Every motion goes to onMotion, with or without a button held; the result is true in every
    // case.
    onMotion(event);
    return true;
}

Document& SelectionTool::document() const
{
    return canvas_.document();
}

EditorSettings& SelectionTool::editorSettings() const
{
    return canvas_.editorSettings();
}

wxClipboard& SelectionTool::board() const
{
    // A tool-specific `clipboard` takes the place of the global wx clipboard when set.
    return clipboard ? *clipboard : *wxTheClipboard;
}

Layer* SelectionTool::editableLayer() const
{
    Layer* layer = document().currentLayer();
    // Commands that change cells or sprites use this: null for a missing, unusable or hidden
    // layer.
    return usable(layer) && !layer->hidden ? layer : nullptr;
}

CellRect SelectionTool::selection() const
{
    const Layer* layer = document().currentLayer();
    // rect_ belongs to layer_ only; after another layer becomes current, nothing reads as
    // selected.
    if (!layer || layer != layer_) return CellRect();
    // Clipped on each read, since the grid can shrink after the rectangle was stored.
    return clipToGrid(rect_, layer->matrix.width, layer->matrix.height);
}

CellRect SelectionTool::floatingRect() const
{
    if (!floating_) return CellRect();
    // The float position is kept in 64 bits; it is narrowed here for the rectangle.
    return CellRect{int32_t(floatX_), int32_t(floatY_), int32_t(block_.width), int32_t(block_.height)};
}

const std::vector<Sprite*>& SelectionTool::selectedSprites()
{
    // Pointers to sprites that left the layer are dropped before the list is handed out.
    pruneSprites();
    return sprites_;
}

bool SelectionTool::cellAt(const wxPoint& pos, int64_t& column, int64_t& row) const
{
    const Layer* layer = document().currentLayer();
    // Returns false and leaves column and row untouched; callers start them at 0.
    if (!usable(layer)) return false;
    const CanvasMapping m = canvas_.mapping();
    const CanvasMapping::Point lp = m.deviceToLayer(*layer, pos.x, pos.y);
    // floorDiv rounds towards minus infinity: with 16-pixel tiles, layer x = -1 is column -1, not
    // 0.
    column = CanvasMapping::floorDiv(lp.x, layer->tileset.tileSize);
    row = CanvasMapping::floorDiv(lp.y, layer->tileset.tileSize);
    return true;
}

bool SelectionTool::parallaxRefuses() const
{
    const CanvasSettings settings = canvas_.canvasSettings();
    if (!settings.parallaxTest) return false;
    // The warning is logged on every refused action.
    wxLogWarning(_("You can't paint while testing parallaxing. Disable it at the Screen tab in the Properties "
                   "window."));
    return true;
}

void SelectionTool::refreshRect(const CellRect& rect)
{
    const Layer* layer = document().currentLayer();
    if (!layer || rect.empty()) return;
    // One cell more on each side: the outline lies on the border cells.
    canvas_.refreshCells(layer, CellRect{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2});
}

void SelectionTool::refreshSprites()
{
    canvas_.Refresh(false);
}

// Refreshes only when the visible selection changed, and both the old and the new area, so the old
// outline is erased.
void SelectionTool::setSelection(Layer* layer, const CellRect& rect)
{
    const CellRect before = selection();
    layer_ = layer;
    rect_ = layer ? clipToGrid(rect, layer->matrix.width, layer->matrix.height) : CellRect();
    if (before == selection()) return;
    refreshRect(before);
    refreshRect(selection());
}

wxString SelectionTool::statusText() const
{
    CellRect r;
    if (floating_)
        r = floatingRect();
    else if (drag_ == Drag::selecting)
        r = selection();
    else
        return wxString();
    // For a 5x2 rectangle at column 3, row 4 this reads "Sel[ 3; 4] 5x2".
    return wxString::Format(_("Sel[%2d;%2d] %dx%d"), r.x, r.y, r.width, r.height);
}

wxString SelectionTool::hint() const
{
    if (drag_ == Drag::moving)
        return _("Release to drop the tiles: their empty cells keep what is under them. Hold Shift to drop them "
                 "whole.");
    if (floating_)
        return _("Click to drop the tiles: their empty cells keep what is under them. Shift+click drops them "
                 "whole. Escape puts them away.");
    if (!floatSprites_.empty()) return _("Click to drop the sprites. Escape puts them away.");
    return wxString();
}

void SelectionTool::updateStatus()
{
    canvas_.selectionStatusChanged(statusText(), hint());
}

// --- Mouse -------------------------------------------------------------------------------------

void SelectionTool::onLeftDown(const wxMouseEvent& event)
{
    Layer* layer = editableLayer();
    // A press during a drag is ignored. The order below decides priority: a floating block, then
    // floating sprites, then a sprite hit, then a press inside the selection, and otherwise a new
    // rectangle.
    if (!layer || drag_ != Drag::none) return;
    int64_t c = 0, r = 0;
    // The result is not checked: editableLayer already required a usable layer.
    cellAt(event.GetPosition(), c, r);

    if (floating_) {
        dropFloating(c, r, event.ShiftDown());
        return;
    }
    if (!floatSprites_.empty()) {
        const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
        dropSprites(mp.x, mp.y);
        return;
    }

    // A sprite under the mouse comes first: the topmost, the one drawn last.
    const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
    if (Sprite* hit = spriteAt(*layer, mp.x, mp.y)) {
        pressSprite(event, *layer, hit, mp.x, mp.y);
        return;
    }
    if (!sprites_.empty()) {
        sprites_.clear();
        refreshSprites();
    }

    const CellRect sel = selection();
    // The far edges are summed in 64 bits so x + width cannot overflow.
    if (!sel.empty() && c >= sel.x && r >= sel.y && c < int64_t(sel.x) + sel.width && r < int64_t(sel.y) + sel.height) {
        if (parallaxRefuses()) return;
        liftSelection(*layer, sel, c, r);
        return;
    }
    startSelecting(*layer, c, r);
}

void SelectionTool::pressSprite(const wxMouseEvent& event, Layer& layer, Sprite* hit, int64_t mapX, int64_t mapY)
{
    // Picking a sprite drops the cell selection; sprites and cells are never selected at once.
    setSelection(nullptr, CellRect());
    pruneSprites();
    if (spriteLayer_ != &layer) sprites_.clear();
    spriteLayer_ = &layer;
    const auto found = std::find(sprites_.begin(), sprites_.end(), hit);
    // Ctrl or Shift toggles the sprite; taking one out ends the press without a drag. A plain
    // click on an already selected sprite keeps the group, so the whole group drags.
    if (event.ControlDown() || event.ShiftDown()) {
        if (found != sprites_.end()) {
            sprites_.erase(found);
            refreshSprites();
            return;
        }
        sprites_.push_back(hit);
    } else if (found == sprites_.end()) {
        sprites_.assign(1, hit);
    }
    refreshSprites();
    // Dragging moves every selected sprite.
    spriteStart_.clear();
    // Start positions are keyed by sprite address; onMotion offsets from them, cancelDrag restores
    // them, and finishSpriteMove compares against them.
    for (Sprite* s : sprites_) spriteStart_[s] = wxPoint(s->pxX, s->pxY);
    spriteGrabX_ = mapX;
    spriteGrabY_ = mapY;
    drag_ = Drag::sprites;
    dragMoved_ = false;
    if (!canvas_.HasCapture()) canvas_.CaptureMouse();
}

void SelectionTool::liftSelection(Layer& layer, const CellRect& sel, int64_t c, int64_t r)
{
    // The block is lifted: its place becomes default cells and it floats with the mouse until
    // the button goes up, all one step.
    block_ = TileBlock::copyOf(layer, sel);
    // The pending move is built on the edit target; finishMove either lands it or resets it.
    move_.emplace(document().editTarget(), &layer, sel);
    // The source rectangle is kept for clamping the drag and for telling whether the block moved
    // at all.
    moveFrom_ = sel;
    floatX_ = sel.x;
    floatY_ = sel.y;
    floating_ = true;
    floatingIsMove_ = true;
    // The pressed cell is the anchor; the block moves by the mouse's offset from it.
    anchorX_ = c;
    anchorY_ = r;
    drag_ = Drag::moving;
    dragMoved_ = false;
    if (!canvas_.HasCapture()) canvas_.CaptureMouse();
    refreshRect(sel);
    updateStatus();
}

void SelectionTool::startSelecting(Layer& layer, int64_t c, int64_t r)
{
    // A new rectangle from the cell pressed (the nearest cell of the grid).
    const int64_t w = layer.matrix.width, h = layer.matrix.height;
    if (w == 0 || h == 0) return;
    // A press beside the grid is remembered so that a click without a drag there clears the
    // selection on release.
    pressOffGrid_ = !layer.matrix.contains(c, r);
    // The anchor snaps to the nearest grid cell: on a 20-wide grid, column -3 becomes 0 and column
    // 25 becomes 19.
    anchorX_ = std::clamp<int64_t>(c, 0, w - 1);
    anchorY_ = std::clamp<int64_t>(r, 0, h - 1);
    drag_ = Drag::selecting;
    dragMoved_ = false;
    setSelection(&layer, CellRect{int32_t(anchorX_), int32_t(anchorY_), 1, 1});
    if (!canvas_.HasCapture()) canvas_.CaptureMouse();
    updateStatus();
}

void SelectionTool::onMotion(const wxMouseEvent& event)
{
    Layer* layer = document().currentLayer();
    if (!usable(layer)) return;
    int64_t c = 0, r = 0;
    cellAt(event.GetPosition(), c, r);

    switch (drag_) {
    case Drag::none:
        if (!floatSprites_.empty()) {
            const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
            moveFloatingSprites(mp.x, mp.y);
            return;
        }
        // Without a button held, a pasted block follows the mouse cell by cell without clamping;
        // cells past the edges are discarded when it is dropped.
        if (floating_ && (c != floatX_ || r != floatY_)) {
            refreshRect(floatingRect());
            floatX_ = c;
            floatY_ = r;
            refreshRect(floatingRect());
            updateStatus();
        }
        return;
    case Drag::selecting: {
        const int64_t w = layer->matrix.width, h = layer->matrix.height;
        // The rectangle spans the anchor and the clamped mouse cell inclusively: anchor (5, 2) and
        // mouse (3, 6) give x 3, y 2, width 3, height 5.
        const int64_t x = std::clamp<int64_t>(c, 0, w - 1), y = std::clamp<int64_t>(r, 0, h - 1);
        const int64_t left = std::min(anchorX_, x), top = std::min(anchorY_, y);
        const CellRect rect{int32_t(left), int32_t(top), int32_t(std::max(anchorX_, x) - left + 1),
                            int32_t(std::max(anchorY_, y) - top + 1)};
        // Any change of rectangle counts as a drag, so the release no longer clears an off-grid
        // press.
        if (!(rect == selection())) dragMoved_ = true;
        setSelection(layer, rect);
        updateStatus();
        return;
    }
    case Drag::moving: {
        // The block stops at the grid's edges: nothing of it ever leaves the layer.
        const int64_t w = layer->matrix.width, h = layer->matrix.height;
        // With moveFrom_ at x 4 and width 3 on a 10-wide grid, anchor 5 and mouse at 12 give 4 + 7
        // = 11, clamped to 7. The clipped selection is never wider than the grid, so the upper
        // bound is never below 0.
        const int64_t x = std::clamp<int64_t>(moveFrom_.x + (c - anchorX_), 0, w - moveFrom_.width);
        const int64_t y = std::clamp<int64_t>(moveFrom_.y + (r - anchorY_), 0, h - moveFrom_.height);
        if (x != floatX_ || y != floatY_) {
            refreshRect(floatingRect());
            floatX_ = x;
            floatY_ = y;
            refreshRect(floatingRect());
            updateStatus();
        }
        return;
    }
    case Drag::sprites: {
        const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
        const CanvasSettings settings = canvas_.canvasSettings();
        // Every selected sprite shifts by the same map delta from its own start, then is aligned
        // on its own.
        const int64_t dx = mp.x - spriteGrabX_, dy = mp.y - spriteGrabY_;
        pruneSprites();
        for (Sprite* s : sprites_) {
            const auto start = spriteStart_.find(s);
            if (start == spriteStart_.end()) continue;
            // Sprites are moved in place during the drag; the history step is recorded only on
            // release.
            const wxPoint at = placeSprite(*layer, *s, start->second.x + dx, start->second.y + dy, settings.alignToGrid);
            if (s->pxX != at.x || s->pxY != at.y) {
                s->pxX = at.x;
                s->pxY = at.y;
                dragMoved_ = true;
            }
        }
        refreshSprites();
        return;
    }
    }
}

void SelectionTool::onLeftUp(const wxMouseEvent& event)
{
    // The capture is released first, whatever the state, so a stray capture never outlives the
    // press.
    if (canvas_.HasCapture()) canvas_.ReleaseMouse();
    switch (drag_) {
    case Drag::none:
        return;
    case Drag::selecting:
        drag_ = Drag::none;
        // A click beside the layer clears the selection.
        if (pressOffGrid_ && !dragMoved_) setSelection(nullptr, CellRect());
        break;
    case Drag::moving:
        // Shift at release drops the block whole instead of keeping what lies under its empty
        // cells.
        finishMove(event.ShiftDown());
        break;
    case Drag::sprites:
        finishSpriteMove();
        break;
    }
    updateStatus();
}

void SelectionTool::onCaptureLost()
{
    // Losing the capture, for example to another window, is treated like Escape during a drag.
    cancelDrag();
}

void SelectionTool::onDoubleClick(const wxMouseEvent& event)
{
    Layer* layer = editableLayer();
    // A double click does nothing while a block floats.
    if (!layer || floating_) return;
    const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
    if (Sprite* hit = spriteAt(*layer, mp.x, mp.y)) editSpriteProperties(*hit);
}

void SelectionTool::finishMove(bool whole)
{
    drag_ = Drag::none;
    Layer* layer = layer_;
    floating_ = false;
    floatingIsMove_ = false;
    const CellRect to{int32_t(floatX_), int32_t(floatY_), moveFrom_.width, moveFrom_.height};
    // A block released where it was lifted, or after its layer stopped being current, is not
    // landed and its pending move is discarded.
    if (to == moveFrom_ || !layer || layer != document().currentLayer()) {
        move_.reset();
        refreshRect(moveFrom_);
    } else {
        // land takes the block; the moved rectangle then becomes the selection.
        if (move_) move_->land(to.x, to.y, std::move(block_), whole);
        move_.reset();
        setSelection(layer, to);
        refreshRect(to);
    }
    block_ = TileBlock();
}

void SelectionTool::cancelDrag()
{
    if (canvas_.HasCapture()) canvas_.ReleaseMouse();
    // drag_ is cleared first, so anything that runs during the clean-up sees no drag.
    const Drag drag = std::exchange(drag_, Drag::none);
    if (drag == Drag::moving) {
        floating_ = false;
        floatingIsMove_ = false;
        refreshRect(floatingRect());
        move_.reset();
        block_ = TileBlock();
    } else if (drag == Drag::sprites) {
        // The sprites go back where they were.
        pruneSprites();
        // Positions are restored directly, with no history step, matching the drag that changed
        // them directly.
        for (Sprite* s : sprites_) {
            const auto start = spriteStart_.find(s);
            if (start == spriteStart_.end()) continue;
            s->pxX = start->second.x;
            s->pxY = start->second.y;
        }
        refreshSprites();
    }
    spriteStart_.clear();
    updateStatus();
}

// --- Commands ----------------------------------------------------------------------------------

void SelectionTool::selectAll()
{
    // Select All also puts away anything floating and drops the sprite selection.
    cancelFloating();
    Layer* layer = document().currentLayer();
    if (!layer) return;
    if (!sprites_.empty()) {
        sprites_.clear();
        refreshSprites();
    }
    setSelection(layer, CellRect{0, 0, int32_t(layer->matrix.width), int32_t(layer->matrix.height)});
}

void SelectionTool::deselect()
{
    cancelFloating();
    setSelection(nullptr, CellRect());
    if (!sprites_.empty()) {
        sprites_.clear();
        refreshSprites();
    }
}

void SelectionTool::escape()
{
    // While busy() reports true, Escape only puts away floating things and keeps the selection;
    // otherwise it clears everything.
    if (busy())
        cancelFloating();
    else
        deselect();
}

void SelectionTool::cancelFloating()
{
    // A drag is cancelled first: for a lifted block this also clears floating_, leaving nothing
    // more to do below.
    if (drag_ != Drag::none) cancelDrag();
    if (!floatSprites_.empty()) {
        floatSprites_.clear();
        floatStart_.clear();
        refreshSprites();
        updateStatus();
    }
    if (!floating_) return;
    refreshRect(floatingRect());
    floating_ = false;
    floatingIsMove_ = false;
    block_ = TileBlock();
    updateStatus();
}

void SelectionTool::documentChanged(const DocumentChange& change)
{
    // Layer pointers stored here go stale when the current layer, the layer list or the whole
    // document changes.
    if (change.has(DocumentChange::currentLayer | DocumentChange::layerList | DocumentChange::document)) {
        if (layer_ && layer_ != document().currentLayer()) {
            layer_ = nullptr;
            rect_ = CellRect();
        }
        if (spriteLayer_ != document().currentLayer()) {
            spriteLayer_ = nullptr;
            sprites_.clear();
        }
        // A floating block belongs to the layer it floats over; a move in progress is put back
        // once this change has been announced (callbacks never edit the document).
        if ((floating_ || drag_ != Drag::none) && change.has(DocumentChange::currentLayer | DocumentChange::document)) {
            if (drag_ == Drag::none) {
                floating_ = false;
                block_ = TileBlock();
            } else {
                // During a drag the undo of the lift waits for CallAfter, since the document must
                // not be edited from inside its own change callback.
                canvas_.CallAfter([this] { cancelFloating(); });
            }
        }
    }
    // Sprite pointers can dangle after sprite edits or a new document, so the list is pruned.
    if (change.has(DocumentChange::sprites | DocumentChange::document)) pruneSprites();
    // Floating sprites point to their types and belong to the layer they float over.
    if (!floatSprites_.empty() &&
        change.has(DocumentChange::spriteTypes | DocumentChange::document | DocumentChange::currentLayer)) {
        floatSprites_.clear();
        floatStart_.clear();
        canvas_.Refresh(false);
        updateStatus();
    }
    // A resized grid can leave the stored rectangle partly outside; it is clipped to the new size.
    if (layer_ && change.has(DocumentChange::layerSettings))
        rect_ = clipToGrid(rect_, layer_->matrix.width, layer_->matrix.height);
}

void SelectionTool::deleteSelection()
{
    if (drag_ != Drag::none || floating_) return;
    Layer* layer = editableLayer();
    if (!layer) return;
    pruneSprites();
    // Selected sprites on this layer take precedence over a cell selection.
    if (!sprites_.empty() && spriteLayer_ == layer) {
        removeSelectedSprites(_("remove sprite"));
        return;
    }
    const CellRect sel = selection();
    if (sel.empty()) return;
    documentEdits::clearCells(document().editTarget(), layer, sel);
}

bool SelectionTool::copy()
{
    if (drag_ != Drag::none) return false;
    pruneSprites();
    // Selected sprites take precedence over cells. The result is false when nothing is selected or
    // the clipboard write fails.
    if (!sprites_.empty()) return copySprites();
    Layer* layer = document().currentLayer();
    const CellRect sel = selection();
    if (!layer || sel.empty()) {
        wxLogWarning(_("Nothing is selected to copy."));
        return false;
    }
    const TileBlock block = TileBlock::copyOf(*layer, sel);
    if (!canvasClipboard::writeTiles(board(), block)) return false;
    wxLogStatus(_("Copied %u x %u tiles"), block.width, block.height);
    return true;
}

void SelectionTool::cut()
{
    if (drag_ != Drag::none || floating_) return;
    Layer* layer = editableLayer();
    pruneSprites();
    // The sprite state and the rectangle are read before copy(), and nothing is removed unless the
    // copy succeeded.
    const bool spritesSelected = !sprites_.empty();
    const CellRect sel = selection();
    if (!copy() || !layer) return;
    if (spritesSelected) {
        removeSelectedSprites(_("cut"));
        return;
    }
    documentEdits::cutCells(document().editTarget(), layer, sel);
}

void SelectionTool::paste()
{
    if (drag_ != Drag::none) return;
    Layer* layer = document().currentLayer();
    if (!layer) {
        wxLogWarning(_("No Selected Layer"));
        return;
    }
    if (layer->hidden) {
        wxLogWarning(_("Can't paste on a hidden layer"));
        return;
    }
    if (!usable(layer)) {
        wxLogWarning(_("The current layer has no usable tileset to paste tiles on."));
        return;
    }

    // The floating block is held beside the document's cells: together they stay within its budget.
    DocumentBudget budget(document().map());
    // The clipboard is read with the tile count, so the reader can judge tile numbers against this
    // tileset; kinds other than tiles and sprites are ignored.
    canvasClipboard::Content content = canvasClipboard::read(board(), budget, layer->tileset.tileCount);
    if (content.kind == canvasClipboard::Content::sprites) {
        pasteSprites(content.spriteBytes.data(), content.spriteBytes.size());
        return;
    }
    if (content.kind != canvasClipboard::Content::tiles) return;
    TileBlock block = std::move(content.block);

    // The block floats with the mouse until a click drops it.
    editorSettings().setTool(EditorSettings::toolSelection);
    cancelFloating();
    if (!sprites_.empty()) {
        sprites_.clear();
        refreshSprites();
    }
    startFloating(std::move(block), canvas_.ScreenToClient(wxGetMousePosition()));
}

void SelectionTool::startFloating(TileBlock block, const wxPoint& mouse)
{
    const Layer* layer = document().currentLayer();
    int64_t c = 0, r = 0;
    const wxRect client(canvas_.GetClientSize());
    // With the mouse outside the canvas, the block starts at the top-left cell in view, pulled
    // into the grid: if client (0, 0) lies over column -4, it starts at column 0.
    if (!client.Contains(mouse) || !cellAt(mouse, c, r)) {
        // The mouse is elsewhere: the top-left cell of the layer that is in view.
        cellAt(wxPoint(0, 0), c, r);
        c = std::clamp<int64_t>(c, 0, std::max<int64_t>(0, int64_t(layer->matrix.width) - 1));
        r = std::clamp<int64_t>(r, 0, std::max<int64_t>(0, int64_t(layer->matrix.height) - 1));
    }
    floatBlock(std::move(block), c, r);
}

void SelectionTool::floatBlock(TileBlock block, int64_t column, int64_t row)
{
    cancelFloating();
    block_ = std::move(block);
    // An empty block never floats.
    floating_ = !block_.empty();
    floatingIsMove_ = false;
    floatX_ = column;
    floatY_ = row;
    refreshRect(floatingRect());
    updateStatus();
}

void SelectionTool::dropFloating(int64_t column, int64_t row, bool whole)
{
    Layer* layer = editableLayer();
    // The block keeps floating when the drop is refused.
    if (!layer || parallaxRefuses()) return;
    floatX_ = column;
    floatY_ = row;
    refreshRect(floatingRect());
    floating_ = false;
    TileBlock block = std::move(block_);
    block_ = TileBlock();
    // Cells beyond the grid's edges are dropped.
    const CellRect landed = documentEdits::pasteBlock(document().editTarget(), layer, column, row, std::move(block), whole);
    setSelection(layer, landed);
    updateStatus();
}

bool SelectionTool::useSelectionAsStamp()
{
    Layer* layer = document().currentLayer();
    const CellRect sel = selection();
    if (!layer || sel.empty()) {
        wxLogWarning(_("Nothing is selected to use as a stamp."));
        return false;
    }
    // The stamp is written straight onto the layer, outside documentEdits, and only the brush
    // change is announced.
    layer->stamp = TileBlock::copyOf(*layer, sel);
    layer->patternFromStamp = true;
    document().map().changes.notify(DocumentChange::brush, layer);
    return true;
}

// --- Drawing -----------------------------------------------------------------------------------

void SelectionTool::drawFloatingBlock(CanvasBuffer& buffer, const View& v, const Layer& layer)
{
    // The floating block at half opacity, drawn with the current layer's tileset and its rule for
    // tiles that are not drawn.
    const wxRect& band = buffer.area();
    const double step = layer.tileset.tileSize * v.zoom;
    auto cellX = [&](int64_t c) { return CanvasMapping::trunc32(c * step + v.layerX); };
    auto cellY = [&](int64_t r) { return CanvasMapping::trunc32(r * step + v.layerY); };
    const int zts = CanvasMapping::trunc32(step);
    const uint32_t count = uint32_t(layer.tileset.tileCount);
    const uint32_t lowest = layer.firstVisible;
    // Only the rows and columns of the block that reach the band.
    auto first = [&](int edge, double origin, int64_t at) {
        // The first block row or column that can reach the band, with one spare for truncation:
        // step 32, origin 0, band top 100 and floatY_ 2 give floor(100 / 32) - 2 - 1 = 0.
        return std::max<int64_t>(0, int64_t(std::floor((edge - origin) / step)) - at - 1);
    };
    auto last = [&](int edge, double origin, int64_t at, uint32_t size) {
        // The end (exclusive) of the same range with two spare, capped at the block size: band
        // bottom 200 gives floor(200 / 32) - 2 + 2 = 6.
        return std::min<int64_t>(size, int64_t(std::floor((edge - origin) / step)) - at + 2);
    };
    const int64_t r0 = first(band.y, v.layerY, floatY_), r1 = last(band.GetBottom(), v.layerY, floatY_, block_.height);
    const int64_t c0 = first(band.x, v.layerX, floatX_), c1 = last(band.GetRight(), v.layerX, floatX_, block_.width);
    columnX_.clear();
    // Each column's screen x is computed once here and reused for every row.
    for (int64_t c = c0; c < c1; ++c) columnX_.push_back(cellX(floatX_ + c));
    // Each tile is looked up once per paint.
    const ScaledImage* const notLooked = reinterpret_cast<const ScaledImage*>(&tileLookup_);
    if (tileLookup_.size() != count) tileLookup_.assign(count, notLooked);
    ScaledBitmapCache& cache = canvas_.bitmapCache();
    for (int64_t r = r0; r < r1; ++r) {
        const int y = cellY(floatY_ + r);
        if (int64_t(y) + zts < band.y || y > band.GetBottom()) continue;
        const TileInfo* row = &block_.cells[size_t(r) * block_.width];
        for (int64_t c = c0; c < c1; ++c) {
            const uint32_t t = row[c].tile;
            // Tiles below the layer's first visible tile, or past the tileset, are not drawn.
            if (t < lowest || t >= count) continue;
            const ScaledImage*& tile = tileLookup_[t];
            if (tile == notLooked) tile = cache.tile(layer.tileset.image, layer.tileset.tileSize, t, zts);
            if (tile) buffer.blendHalf(*tile, columnX_[size_t(c - c0)], y);
        }
    }
    const CellRect f = floatingRect();
    // Width and height come from the rounded far edges, so the outline meets the cells as they are
    // drawn.
    buffer.dashedOutline(cellX(f.x), cellY(f.y), cellX(int64_t(f.x) + f.width) - cellX(f.x),
                         cellY(int64_t(f.y) + f.height) - cellY(f.y), dashDark, dashLight);
}

void SelectionTool::drawOverlay(CanvasBuffer& buffer, const View& v)
{
    const Layer* layer = document().currentLayer();
    const wxRect& band = buffer.area();
    if (!layer) return;
    const double ts = layer->tileset.tileSize;
    const double step = ts * v.zoom;
    auto cellX = [&](int64_t c) { return CanvasMapping::trunc32(c * step + v.layerX); };
    auto cellY = [&](int64_t r) { return CanvasMapping::trunc32(r * step + v.layerY); };

    if (floating_ && usable(layer) && step > 0 && !block_.empty()) drawFloatingBlock(buffer, v, *layer);

    // While a lifted block floats, its old outline is hidden; a pasted block leaves the existing
    // selection outlined.
    const CellRect sel = floating_ && floatingIsMove_ ? CellRect() : selection();
    if (!sel.empty())
        buffer.dashedOutline(cellX(sel.x), cellY(sel.y), cellX(int64_t(sel.x) + sel.width) - cellX(sel.x),
                             cellY(int64_t(sel.y) + sel.height) - cellY(sel.y), dashDark, dashLight);

    // Floating sprites at half opacity, each in a dashed box.
    for (const Sprite& s : floatSprites_) {
        const wxSize is = CanvasMapping::spriteSize(s.type, layer->tileset.tileSize);
        const int x = CanvasMapping::trunc32(s.pxX * v.zoom + v.ox), y = CanvasMapping::trunc32(s.pxY * v.zoom + v.oy);
        const int w = CanvasMapping::trunc32(is.x * v.zoom), h = CanvasMapping::trunc32(is.y * v.zoom);
        // Sprites wholly outside the band are skipped; those without a usable image still get
        // their box.
        if (int64_t(x) + w < band.x || int64_t(y) + h < band.y || x > band.GetRight() || y > band.GetBottom()) continue;
        if (s.type && s.type->image.isOk() && w > 0 && h > 0)
            if (const ScaledImage* scaled = canvas_.bitmapCache().scaled(s.type->image, w, h))
                buffer.blendHalf(*scaled, x, y);
        buffer.dashedOutline(x - 1, y - 1, w + 2, h + 2, dashDark, dashLight);
    }

    // Selected sprites are outlined only while their layer is current.
    if (!sprites_.empty() && spriteLayer_ == layer) {
        for (const Sprite* s : sprites_) {
            const wxSize is = CanvasMapping::spriteSize(s->type, layer->tileset.tileSize);
            const int x = CanvasMapping::trunc32(s->pxX * v.zoom + v.ox), y = CanvasMapping::trunc32(s->pxY * v.zoom + v.oy);
            const int w = CanvasMapping::trunc32(is.x * v.zoom), h = CanvasMapping::trunc32(is.y * v.zoom);
            // Round the sprite's box, outside it.
            buffer.dashedOutline(x - 2, y - 2, w + 4, h + 4, dashDark, dashLight);
            buffer.dashedOutline(x - 1, y - 1, w + 2, h + 2, dashLight, dashDark);
        }
    }
}

// --- Sprites -----------------------------------------------------------------------------------

Sprite* SelectionTool::spriteAt(const Layer& layer, int64_t mapX, int64_t mapY) const
{
    // The sprite drawn last lies on top.
    auto& sprites = const_cast<Layer&>(layer).spriteList.sprites;
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        const wxSize is = CanvasMapping::spriteSize(it->type, layer.tileset.tileSize);
        // The bounds are inclusive: a 32-pixel sprite at x 0 is hit from x 0 to 32.
        if (mapX >= it->pxX && mapX <= int64_t(it->pxX) + is.x && mapY >= it->pxY && mapY <= int64_t(it->pxY) + is.y)
            return &*it;
    }
    return nullptr;
}

void SelectionTool::pruneSprites()
{
    const Layer* layer = document().currentLayer();
    if (sprites_.empty()) return;
    // A selection from another layer is dropped whole.
    if (!layer || spriteLayer_ != layer) {
        sprites_.clear();
        return;
    }
    std::set<const Sprite*> present;
    // Addresses of the sprites still on the layer; any stored pointer not among them is removed.
    for (const Sprite& s : layer->spriteList.sprites) present.insert(&s);
    sprites_.erase(std::remove_if(sprites_.begin(), sprites_.end(), [&](Sprite* s) { return !present.count(s); }),
                   sprites_.end());
}

bool SelectionTool::copySprites()
{
    std::vector<clipboardData::SpriteCopy> copies;
    // In the order they are drawn, so a paste keeps which lies on top.
    for (const Sprite& s : spriteLayer_->spriteList.sprites) {
        if (std::find(sprites_.begin(), sprites_.end(), &s) == sprites_.end()) continue;
        clipboardData::SpriteCopy c;
        // Types travel by name; a sprite with no type carries an empty name.
        c.typeName = s.type ? s.type->name : std::wstring();
        c.properties = s.properties;
        c.pxX = s.pxX;
        c.pxY = s.pxY;
        copies.push_back(std::move(c));
    }
    if (!canvasClipboard::writeSprites(board(), copies)) return false;
    wxLogStatus(_("Copied %zu sprites"), copies.size());
    return true;
}

void SelectionTool::pasteSprites(const void* data, size_t size)
{
    Layer* layer = editableLayer();
    std::vector<clipboardData::SpriteCopy> copies;
    if (!layer) return;
    // Damaged data is reported and nothing changes.
    if (!clipboardData::decodeSprites(data, size, copies)) {
        wxLogError(_("The sprites on the clipboard are damaged or come from another version of Yarb."));
        return;
    }
    cancelFloating();
    // Types are found by name: the clipboard may come from another map.
    std::vector<std::wstring> missing;
    std::vector<Sprite> added;
    for (const clipboardData::SpriteCopy& c : copies) {
        SpriteType* type = nullptr;
        for (SpriteType& t : document().map().spriteTypeList.types)
            if (t.name == c.typeName) {
                type = &t;
                break;
            }
        if (!type) {
            // Each missing type name is reported once, however many sprites used it.
            if (std::find(missing.begin(), missing.end(), c.typeName) == missing.end()) missing.push_back(c.typeName);
            continue;
        }
        Sprite s;
        s.type = type;
        s.properties = c.properties;
        s.pxX = c.pxX;
        s.pxY = c.pxY;
        added.push_back(std::move(s));
    }
    for (const std::wstring& name : missing)
        wxLogWarning(_("The sprite type \"%s\" does not exist in this map: its sprites were not pasted."), name);
    if (added.empty()) return;

    // They float with the mouse, the middle of their bounds under it, until a click drops them.
    editorSettings().setTool(EditorSettings::toolSelection);
    setSelection(nullptr, CellRect());
    if (!sprites_.empty()) sprites_.clear();
    // Bounding box of all pasted sprites: 32x32 sprites at (0, 0) and (100, 0) span 0 to 132, so
    // the centre x is 66.
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const Sprite& s : added) {
        const wxSize is = CanvasMapping::spriteSize(s.type, layer->tileset.tileSize);
        left = std::min<int64_t>(left, s.pxX);
        top = std::min<int64_t>(top, s.pxY);
        right = std::max<int64_t>(right, int64_t(s.pxX) + is.x);
        bottom = std::max<int64_t>(bottom, int64_t(s.pxY) + is.y);
    }
    floatCentreX_ = (left + right) / 2;
    floatCentreY_ = (top + bottom) / 2;
    floatStart_.clear();
    // floatStart_ matches floatSprites_ index by index; both are cleared together.
    for (const Sprite& s : added) floatStart_.emplace_back(s.pxX, s.pxY);
    floatSprites_ = std::move(added);
    wxPoint mouse = canvas_.ScreenToClient(wxGetMousePosition());
    // The mouse is elsewhere: the middle of the view.
    if (!wxRect(canvas_.GetClientSize()).Contains(mouse))
        mouse = wxPoint(canvas_.GetClientSize().x / 2, canvas_.GetClientSize().y / 2);
    const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(mouse.x, mouse.y);
    moveFloatingSprites(mp.x, mp.y);
    refreshSprites();
    updateStatus();
}

void SelectionTool::moveFloatingSprites(int64_t mapX, int64_t mapY)
{
    const Layer* layer = document().currentLayer();
    if (floatSprites_.empty() || !layer) return;
    const CanvasSettings settings = canvas_.canvasSettings();
    bool moved = false;
    for (size_t i = 0; i < floatSprites_.size(); ++i) {
        Sprite& s = floatSprites_[i];
        // Each sprite keeps its offset from the group's centre, which follows the mouse.
        wxPoint at = placeSprite(*layer, s, floatStart_[i].x + (mapX - floatCentreX_),
                                 floatStart_[i].y + (mapY - floatCentreY_), settings.alignToGrid);
        if (at.x != s.pxX || at.y != s.pxY) {
            s.pxX = at.x;
            s.pxY = at.y;
            moved = true;
        }
    }
    if (moved) refreshSprites();
}

void SelectionTool::dropSprites(int64_t mapX, int64_t mapY)
{
    Layer* layer = editableLayer();
    if (!layer) return;
    // The sprites first snap to the click position, so they land where they were shown.
    moveFloatingSprites(mapX, mapY);
    std::vector<Sprite> dropped = std::move(floatSprites_);
    floatSprites_.clear();
    floatStart_.clear();
    // Sprites from this index on are the ones the paste appended; min keeps the start within the
    // list.
    const size_t first = layer->spriteList.sprites.size();
    documentEdits::pasteSprites(document().editTarget(), layer, dropped);
    // The dropped sprites become the selection, ready to be dragged further.
    spriteLayer_ = layer;
    sprites_.clear();
    auto it = std::next(layer->spriteList.sprites.begin(), ptrdiff_t(std::min(first, layer->spriteList.sprites.size())));
    for (; it != layer->spriteList.sprites.end(); ++it) sprites_.push_back(&*it);
    refreshSprites();
    updateStatus();
}

void SelectionTool::finishSpriteMove()
{
    drag_ = Drag::none;
    Layer* layer = spriteLayer_;
    pruneSprites();
    if (!dragMoved_ || !layer) {
        spriteStart_.clear();
        return;
    }
    std::vector<documentEdits::SpriteMove> moves;
    // The index of each sprite in the layer's list identifies it in the step, with old and new
    // positions.
    size_t index = 0;
    for (Sprite& s : layer->spriteList.sprites) {
        const auto start = spriteStart_.find(&s);
        if (start != spriteStart_.end() && (start->second.x != s.pxX || start->second.y != s.pxY))
            moves.push_back({index, start->second.x, start->second.y, s.pxX, s.pxY});
        ++index;
    }
    spriteStart_.clear();
    // A release with no net change leaves no history step.
    if (moves.empty()) return;
    // The sprites are where the mouse left them; the step applies the same positions again.
    documentEdits::moveSprites(document().editTarget(), layer, std::move(moves));
}

void SelectionTool::removeSelectedSprites(const wxString& label)
{
    Layer* layer = spriteLayer_;
    if (!layer) return;
    std::vector<size_t> indices;
    size_t index = 0;
    for (const Sprite& s : layer->spriteList.sprites) {
        // Indices are gathered in list order.
        if (std::find(sprites_.begin(), sprites_.end(), &s) != sprites_.end()) indices.push_back(index);
        ++index;
    }
    sprites_.clear();
    if (indices.empty()) return;
    documentEdits::removeSprites(document().editTarget(), layer, indices, label);
    refreshSprites();
}

void SelectionTool::editSpriteProperties(Sprite& sprite)
{
    Layer* layer = document().currentLayer();
    // The sprite's index is needed for the property step.
    size_t index = 0;
    bool found = false;
    for (const Sprite& s : layer->spriteList.sprites) {
        if (&s == &sprite) {
            found = true;
            break;
        }
        ++index;
    }
    if (!found) return;
    SpritePropertiesDlg dialog(&canvas_, sprite.properties, sprite.type ? sprite.type->name : std::wstring());
    if (installedPrompter().showModal(dialog) != wxID_OK) return;
    // Cancel or an unchanged dialog leaves no step.
    if (dialog.properties() == sprite.properties) return;
    documentEdits::setSpriteProperties(document().editTarget(), layer, index, dialog.properties());
}
