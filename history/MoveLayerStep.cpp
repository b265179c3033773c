/*
 * Moves one layer a single place up or down a LayerList, and revert moves it back the other way.
 * Whether the move is possible is decided once, from the layer's index at construction.
 */
#include "history/MoveLayerStep.h"

#include <wx/intl.h>

#include "model/LayerList.h"

MoveLayerStep::MoveLayerStep(DocumentChoices& choices, LayerList& list, Layer* layer, bool up)
    : DocumentStep(choices), list_(&list), layer_(layer), up_(up)
{
    const size_t index = list.indexOf(layer);
    // The index check also covers a layer that is not in the list. With three layers, index 2
    // moving down gives 2 + 1 < 3, which is false, so it is not movable.
    movable_ = index < list.size() && (up ? index > 0 : index + 1 < list.size());
}

DocumentChange MoveLayerStep::move(bool up)
{
    // A step that could not move does nothing either way, so revert never shifts a layer that
    // apply left in place.
    if (!movable_) return DocumentChange();
    if (up)
        list_->moveLayerUp(layer_);
    else
        list_->moveLayerDown(layer_);
    return DocumentChange::of(DocumentChange::layerList, layer_);
}

DocumentChange MoveLayerStep::doApply()
{
    return move(up_);
}

DocumentChange MoveLayerStep::doRevert()
{
    return move(!up_);
}

wxString MoveLayerStep::name() const
{
    return up_ ? _("move layer up") : _("move layer down");
}
