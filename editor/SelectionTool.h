#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "editor/CanvasTool.h"
#include "history/DocumentEdits.h"
#include "model/DocumentChange.h"
#include "model/Sprite.h"
#include "model/TileBlock.h"

class CanvasBuffer;
class Document;
class EditorSettings;
class EditorCanvas;
class Layer;
class wxClipboard;
class wxMouseEvent;
struct ScaledImage;

// The selection tool of the editor canvas: a rectangle of cells of the current layer or some of
// its sprites, the clipboard commands on them, and the block being pasted or moved, which floats
// over the map until it is dropped. What floats is not in the document: it is drawn over the
// layers and becomes one step of the history when it lands.
class SelectionTool : public CanvasTool {
public:
    explicit SelectionTool(EditorCanvas& canvas);
    ~SelectionTool() override;

    // As a tool of the canvas: the left button selects, drags and drops; every left button's
    // release and a lost mouse end a drag, whichever tool is chosen.
    void press(wxMouseEvent& event) override;
    bool move(wxMouseEvent& event) override;
    void release(wxMouseEvent& event) override { onLeftUp(event); }
    void captureLost() override { onCaptureLost(); }
    void doubleClick(wxMouseEvent& event) override { onDoubleClick(event); }

    // Mouse events while the selection tool is chosen.
    void onLeftDown(const wxMouseEvent& event);
    void onMotion(const wxMouseEvent& event);
    void onLeftUp(const wxMouseEvent& event);
    void onDoubleClick(const wxMouseEvent& event);
    void onCaptureLost();

    // The commands of the Edit and Select menus and the keys.
    void selectAll();
    void deselect();
    // Escape: drops a floating paste or an unfinished drag, else clears the selection.
    void escape();
    void deleteSelection();
    // Puts the selected tiles or sprites on the clipboard; false when nothing was copied.
    bool copy();
    void cut();
    void paste();
    // The selected block becomes the current layer's stamp (the complex mode).
    bool useSelectionAsStamp();
    // Floats a block over the current layer with its top-left cell at (column, row), as a paste
    // does once the clipboard is read.
    void floatBlock(TileBlock block, int64_t column, int64_t row);

    // Ends a floating paste and an unfinished drag without a trace (Undo, another tool or layer).
    void cancelFloating();
    // Follows changes of the document: a selection on another layer than the current one goes,
    // one on a smaller grid shrinks, sprites no longer on the layer leave it.
    void documentChanged(const DocumentChange& change) override;

    // The overlay of one band of a paint, above the layers: the floating block at half opacity,
    // the selection's outline, the selected sprites' outlines. It is drawn whichever tool is chosen.
    using View = CanvasView;
    void drawOverlay(CanvasBuffer& buffer, const View& view) override;
    // A paint begins: the scaled tiles are looked up afresh.
    void beginPaint() { tileLookup_.clear(); }

    // The selection's or the floating block's origin and size while the mouse drags or carries it.
    wxString statusText() const;
    // What a click does while something floats (for the status bar's message field), or empty.
    wxString hint() const;

    // What the tool holds (the selection is only valid on the current layer).
    CellRect selection() const;
    bool floating() const { return floating_; }
    // Pasted sprites float over the map.
    bool floatingSprites() const { return !floatSprites_.empty(); }
    const std::vector<Sprite>& floatingSpriteList() const { return floatSprites_; }
    // A block or sprites float, or the mouse drags something.
    bool busy() const { return floating_ || !floatSprites_.empty() || drag_ != Drag::none; }
    const TileBlock& floatingBlock() const { return block_; }
    CellRect floatingRect() const;
    const std::vector<Sprite*>& selectedSprites();

    // Tests put a clipboard of their own here; null means the system clipboard.
    wxClipboard* clipboard = nullptr;

private:
    enum class Drag { none, selecting, moving, sprites };
    Document& document() const;
    EditorSettings& editorSettings() const;

    Layer* editableLayer() const;
    // The cell under a device position, counted from the current layer's origin (negative left
    // of and above it).
    bool cellAt(const wxPoint& pos, int64_t& column, int64_t& row) const;
    wxClipboard& board() const;
    void setSelection(Layer* layer, const CellRect& rect);
    void refreshRect(const CellRect& rect);
    void refreshSprites();
    void updateStatus();
    // The parts of a press: on a sprite, inside the selection (which is lifted), elsewhere.
    void pressSprite(const wxMouseEvent& event, Layer& layer, Sprite* hit, int64_t mapX, int64_t mapY);
    void liftSelection(Layer& layer, const CellRect& sel, int64_t column, int64_t row);
    void startSelecting(Layer& layer, int64_t column, int64_t row);
    // The floating block at half opacity over `layer`, with its outline.
    void drawFloatingBlock(CanvasBuffer& buffer, const View& view, const Layer& layer);
    void startFloating(TileBlock block, const wxPoint& mouse);
    // Drops the floating block: its empty cells keep what is under them unless `whole`.
    void dropFloating(int64_t column, int64_t row, bool whole);
    void finishMove(bool whole);
    void cancelDrag();
    bool parallaxRefuses() const;
    void pruneSprites();

    // Sprites
    Sprite* spriteAt(const Layer& layer, int64_t mapX, int64_t mapY) const;
    bool copySprites();
    void pasteSprites(const void* data, size_t size);
    // The floating sprites follow the mouse at map pixel (mapX, mapY); a click drops them there.
    void moveFloatingSprites(int64_t mapX, int64_t mapY);
    void dropSprites(int64_t mapX, int64_t mapY);
    void finishSpriteMove();
    void removeSelectedSprites(const wxString& label);
    void editSpriteProperties(Sprite& sprite);

    Layer* layer_ = nullptr;  // the layer the selection was made on
    CellRect rect_;
    Drag drag_ = Drag::none;
    int64_t anchorX_ = 0, anchorY_ = 0;  // selecting: the cell pressed; moving: the cell grabbed
    bool pressOffGrid_ = false;
    bool dragMoved_ = false;
    // The selected block lifted for a move, its place before and the offset it was dragged by.
    CellRect moveFrom_;
    std::optional<documentEdits::BlockMove> move_;
    int64_t moveX_ = 0, moveY_ = 0;

    bool floating_ = false;
    bool floatingIsMove_ = false;
    TileBlock block_;
    int64_t floatX_ = 0, floatY_ = 0;  // top-left cell of the floating block

    std::vector<const ScaledImage*> tileLookup_;  // scaled tiles of the floating block, per paint
    std::vector<int> columnX_;                            // device x of its columns that reach a band

    Layer* spriteLayer_ = nullptr;
    std::vector<Sprite*> sprites_;
    std::map<Sprite*, wxPoint> spriteStart_;  // positions when a sprite drag began
    int64_t spriteGrabX_ = 0, spriteGrabY_ = 0;

    // Pasted sprites not yet in the document: copies at their places under the mouse, where they
    // were copied from, and the middle of their bounds there.
    std::vector<Sprite> floatSprites_;
    std::vector<wxPoint> floatStart_;
    int64_t floatCentreX_ = 0, floatCentreY_ = 0;
};
