/*
 * Records sprite moves by list index, with old and new pixel positions, and writes one set or the
 * other on apply and revert. The moves are sorted so that a single forward walk of the linked list
 * reaches every index.
 */
#include "history/MoveSpritesStep.h"

#include <algorithm>

#include <wx/intl.h>

#include "model/Layer.h"

MoveSpritesStep::MoveSpritesStep(DocumentChoices& choices, Layer* layer, std::vector<Move> moves)
    : DocumentStep(choices), layer_(layer), moves_(std::move(moves))
{
    // Indices 5, 2, 9 become 2, 5, 9, so place only ever advances its iterator.
    std::sort(moves_.begin(), moves_.end(), [](const Move& a, const Move& b) { return a.index < b.index; });
    // Without a layer no moves are kept, so changesSomething reports false.
    if (!layer_) moves_.clear();
}

DocumentChange MoveSpritesStep::place(bool to)
{
    auto it = layer_->spriteList.sprites.begin();
    size_t index = 0;
    for (const Move& m : moves_) {
        // For a repeated index the iterator does not advance, so the later move of that index
        // wins.
        while (index < m.index && it != layer_->spriteList.sprites.end()) {
            ++it;
            ++index;
        }
        // An index past the list's end ends the walk; that move and every later, higher one are
        // skipped.
        if (it == layer_->spriteList.sprites.end()) break;
        it->pxX = to ? m.toX : m.fromX;
        it->pxY = to ? m.toY : m.fromY;
    }
    return DocumentChange::of(DocumentChange::sprites, layer_);
}

DocumentChange MoveSpritesStep::doApply()
{
    return layer_ ? place(true) : DocumentChange();
}

DocumentChange MoveSpritesStep::doRevert()
{
    return layer_ ? place(false) : DocumentChange();
}

wxString MoveSpritesStep::name() const
{
    return _("move sprite");
}
