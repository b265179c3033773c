#pragma once
#include <cstddef>
#include <memory>

#include "history/DocumentStep.h"

class Layer;
class LayerList;

// Adds a layer to the list or removes one with its sprites. The layer out of the list belongs to
// the step and goes back at its index with the same address, so the steps before it still
// find it.
class AddRemoveLayerStep : public DocumentStep {
public:
    // Adds `layer` at `index` (the end when past it); it becomes the current layer.
    AddRemoveLayerStep(DocumentChoices& choices, LayerList& list, std::unique_ptr<Layer> layer, size_t index,
                               const wxString& label);
    // Removes `layer`; when it was the current layer, the one after it (or the first) becomes current.
    AddRemoveLayerStep(DocumentChoices& choices, LayerList& list, Layer* layer);
    ~AddRemoveLayerStep() override;

    size_t memorySize() const override;
    wxString name() const override { return label_; }
    bool changesSomething() const override { return layer_ != nullptr; }

private:
    DocumentChange doApply() override;
    DocumentChange doRevert() override;

    DocumentChange insert();
    DocumentChange remove();

    LayerList* list_;
    Layer* layer_ = nullptr;
    std::unique_ptr<Layer> detached_;  // the layer while it is out of the list
    size_t index_ = 0;
    bool adding_;
    wxString label_;
};
