#include "history/MoveLayerStep.h"

#include <wx/intl.h>

#include "model/DocumentChange.h"
#include "model/LayerList.h"

MoveLayerStep::MoveLayerStep(DocumentChoices& choices, LayerList& list, Layer* layer, bool up)
    : DocumentStep(choices), list_(&list), layer_(layer), up_(up)
{
    const size_t index = list.indexOf(layer);
    movable_ = index < list.size() && (up ? index > 0 : index + 1 < list.size());
}

void MoveLayerStep::move(bool up)
{
    if (!movable_) return;
    if (up)
        list_->moveLayerUp(layer_);
    else
        list_->moveLayerDown(layer_);
    notifyDocumentChange(DocumentChange::layerList, layer_);
}

void MoveLayerStep::apply()
{
    move(up_);
}

void MoveLayerStep::revert()
{
    move(!up_);
}

wxString MoveLayerStep::name() const
{
    return up_ ? _("move layer up") : _("move layer down");
}
