/*
 * Sets sprites of one layer to new pixel positions; each move names a sprite by its index in the
 * layer's list with its old and new position, and apply writes the new positions while revert
 * writes the old ones.
 */
#include "history/EditorActionMoveSprites.h"

#include <algorithm>

#include <wx/intl.h>

#include "model/DocumentChange.h"
#include "model/Layer.h"

EditorActionMoveSprites::EditorActionMoveSprites(DocumentChoices& choices, Layer* layer, std::vector<Move> moves)
    : EditorDocumentAction(choices), layer_(layer), moves_(std::move(moves))
{
    // Sorted by index, the moves let place walk the list once, only forward.
    std::sort(moves_.begin(), moves_.end(), [](const Move& a, const Move& b) { return a.index < b.index; });
    // Without a layer no move is kept.
    if (!layer_) moves_.clear();
}

void EditorActionMoveSprites::place(bool to)
{
    auto it = layer_->spriteList.sprites.begin();
    size_t index = 0;
    for (const Move& m : moves_) {
        // Advances to the move's sprite; moves with the same index stay on the same sprite, so the
        // one sorted last wins.
        while (index < m.index && it != layer_->spriteList.sprites.end()) {
            ++it;
            ++index;
        }
        // A move past the end of the list, and every move after it, is skipped.
        if (it == layer_->spriteList.sprites.end()) break;
        it->pxX = to ? m.toX : m.fromX;
        it->pxY = to ? m.toY : m.fromY;
    }
    notifyDocumentChange(DocumentChange::sprites, layer_);
}

void EditorActionMoveSprites::apply()
{
    if (layer_) place(true);
}

void EditorActionMoveSprites::revert()
{
    if (layer_) place(false);
}

wxString EditorActionMoveSprites::name() const
{
    return _("move sprite");
}
