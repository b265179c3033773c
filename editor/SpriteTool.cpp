/*
 * Registers, under the id "sprite", a canvas tool that adds or removes sprites of the current
 * layer on a mouse press. A left press builds a sprite of the document's selected sprite type with
 * the editor's default properties, sets its top-left map pixel, and hands it to documentEdits on
 * the document's edit target. A right press asks documentEdits to remove the sprite at the clicked
 * map pixel. Both refuse with a logged warning when there is no current layer or it is hidden.
 */
#include <wx/event.h>
#include <wx/log.h>

#include "editor/EditorCanvas.h"
#include "history/DocumentEdits.h"
#include "model/Layer.h"
#include "model/SpriteType.h"

const char toolIds::sprite[] = "sprite";

namespace {

// The left button adds a sprite of the selected type centred on the click (on the cell's centre
// with "Align to grid when adding"), the right one removes the sprite under the mouse.
class SpriteTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;

    void press(wxMouseEvent& event) override
    {
        // Skipped so the press also reaches the event's other handlers.
        event.Skip();
        if (event.LeftDown())
            add(event);
        else if (event.RightDown())
            remove(event);
    }

private:
    void add(const wxMouseEvent& event)
    {
        Document& document = canvas_.document();
        Layer* layer = document.currentLayer();
        if (!document.selectedSpriteType()) {
            wxLogWarning(_("No Selected Sprite"));
            return;
        }
        if (!layer) {
            wxLogWarning(_("No Selected Layer"));
            return;
        }
        if (layer->hidden) {
            wxLogWarning(_("Can't add sprites to a hidden layer"));
            return;
        }
        const CanvasSettings settings = canvas_.canvasSettings();
        const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
        const wxSize is = CanvasMapping::spriteSize(document.selectedSpriteType(), layer->tileset.tileSize);
        // The click becomes the sprite's middle: at map (100, 50) a 16×24 sprite gets top-left
        // (92, 38); halving truncates, so a width of 15 shifts by 7.
        int64_t x = mp.x - is.x / 2, y = mp.y - is.y / 2;
        // A layer without a tileset has no grid to align to: the sprite is centred on the click.
        if (settings.alignToGrid && layer->tileset.tileSize > 0) {
            const CanvasMapping::Point at = CanvasMapping::centredOnCell(*layer, mp.x, mp.y, is);
            x = at.x;
            y = at.y;
        }
        Sprite sprite;
        sprite.type = document.selectedSpriteType();
        sprite.properties = canvas_.editorSettings().defaultSpriteProperties;
        // The 64-bit map position is narrowed to the sprite's 32-bit fields.
        sprite.pxX = static_cast<int32_t>(x);
        sprite.pxY = static_cast<int32_t>(y);
        documentEdits::addSprite(document.editTarget(), layer, sprite);
        canvas_.Refresh(false);
    }

    void remove(const wxMouseEvent& event)
    {
        Document& document = canvas_.document();
        Layer* layer = document.currentLayer();
        if (!layer) {
            wxLogWarning(_("No Selected Layer"));
            return;
        }
        if (layer->hidden) {
            wxLogWarning(_("Can't remove sprites from a hidden layer"));
            return;
        }
        const CanvasMapping::Point mp = canvas_.mapping().deviceToMap(event.GetX(), event.GetY());
        // The canvas is repainted only when a sprite was actually removed there.
        if (documentEdits::removeSpriteAt(document.editTarget(), layer, static_cast<int32_t>(mp.x),
                                          static_cast<int32_t>(mp.y)))
            canvas_.Refresh(false);
    }
};

// Constructing this static object registers the tool under "sprite" when the program starts.
const ToolRegistrar<SpriteTool> registrar(toolIds::sprite);

}  // namespace
