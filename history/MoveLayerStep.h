#pragma once
#include "history/DocumentStep.h"

class Layer;
class LayerList;

// Moves a layer one place toward the top or the bottom of the list.
class MoveLayerStep : public DocumentStep {
public:
    MoveLayerStep(DocumentChoices& choices, LayerList& list, Layer* layer, bool up);

    size_t memorySize() const override { return sizeof(*this); }
    wxString name() const override;
    // The first layer cannot go up, nor the last one down.
    bool changesSomething() const override { return movable_; }

private:
    DocumentChange doApply() override;
    DocumentChange doRevert() override;

    DocumentChange move(bool up);

    LayerList* list_;
    Layer* layer_;
    bool up_;
    bool movable_;
};
