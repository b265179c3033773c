/*
 * Moves one layer one place up or down in its list as a step; revert moves it the opposite way.
 */
#include "history/EditorActionMoveLayer.h"

#include <wx/intl.h>

#include "model/DocumentChange.h"
#include "model/LayerList.h"

EditorActionMoveLayer::EditorActionMoveLayer(DocumentChoices& choices, LayerList& list, Layer* layer, bool up)
    : EditorDocumentAction(choices), list_(&list), layer_(layer), up_(up)
{
    const size_t index = list.indexOf(layer);
    // Decided once, at construction: a layer not in the list (index at or past size), the first
    // layer moving up or the last moving down makes apply and revert do nothing. With 3 layers,
    // index 2 can move up but not down.
    movable_ = index < list.size() && (up ? index > 0 : index + 1 < list.size());
}

void EditorActionMoveLayer::move(bool up)
{
    if (!movable_) return;
    if (up)
        list_->moveLayerUp(layer_);
    else
        list_->moveLayerDown(layer_);
    notifyDocumentChange(DocumentChange::layerList, layer_);
}

void EditorActionMoveLayer::apply()
{
    move(up_);
}

void EditorActionMoveLayer::revert()
{
    move(!up_);
}

wxString EditorActionMoveLayer::name() const
{
    return up_ ? _("move layer up") : _("move layer down");
}
