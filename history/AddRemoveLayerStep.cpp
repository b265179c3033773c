/*
 * Moves one layer between the document's layer list and the step. detached_ owns the layer while
 * it is out of the list and is empty while the list holds it. layer_ names the same object
 * throughout, so insert and remove can alternate under apply and revert.
 */
#include "history/AddRemoveLayerStep.h"

#include <iterator>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/LayerList.h"

AddRemoveLayerStep::AddRemoveLayerStep(DocumentChoices& choices, LayerList& list,
                                                       std::unique_ptr<Layer> layer, size_t index,
                                                       const wxString& label)
    : DocumentStep(choices),
      list_(&list),
      layer_(layer.get()),
      detached_(std::move(layer)),
      index_(index),
      adding_(true),
      label_(label)
{
    restoresChoices = true;
    currentLayerAfter = layer_;
}

AddRemoveLayerStep::AddRemoveLayerStep(DocumentChoices& choices, LayerList& list, Layer* layer)
    : DocumentStep(choices), list_(&list), adding_(false), label_(_("remove layer"))
{
    restoresChoices = true;
    const size_t index = list.indexOf(layer);
    // layer_ stays null, so the step changes nothing.
    if (index >= list.size()) return;  // not in the list: nothing to remove
    layer_ = layer;
    index_ = index;
    if (currentLayerBefore == layer) {
        // As the list itself chooses: the layer that followed, or the first when it was the last.
        auto next = std::next(list.find(layer));
        // With layers A, B, C: removing the current B makes C current, removing the current C
        // makes A current, and removing a lone current layer leaves none.
        if (next != list.layers.end())
            currentLayerAfter = next->get();
        else
            currentLayerAfter = list.size() > 1 ? list.front() : nullptr;
    }
}

AddRemoveLayerStep::~AddRemoveLayerStep() = default;

DocumentChange AddRemoveLayerStep::insert()
{
    // An empty detached_ means the layer is already in the list.
    if (!detached_) return DocumentChange();
    list_->insertAt(index_, std::move(detached_));
    list_->updateBounds();
    return DocumentChange::of(DocumentChange::layerList, layer_);
}

DocumentChange AddRemoveLayerStep::remove()
{
    if (!layer_) return DocumentChange();
    detached_ = list_->detach(layer_);
    list_->updateBounds();
    // Sprites are flagged too, since they leave with the layer.
    return DocumentChange::of(DocumentChange::layerList | DocumentChange::sprites, layer_);
}

DocumentChange AddRemoveLayerStep::doApply()
{
    return adding_ ? insert() : remove();
}

DocumentChange AddRemoveLayerStep::doRevert()
{
    return adding_ ? remove() : insert();
}

size_t AddRemoveLayerStep::memorySize() const
{
    // Only a layer the step owns counts.
    return sizeof(*this) + (detached_ ? memorySize::of(*detached_) : 0);
}
