#pragma once
#include <cstddef>

#include "history/DocumentStep.h"
#include "model/Sprite.h"

class Layer;

// Places a sprite on a layer ("add sprite") or removes one ("remove sprite"); a removed sprite
// goes back at its place in the layer's list.
class AddRemoveSpriteStep : public DocumentStep {
public:
    // Appends `sprite` to the layer's sprites.
    AddRemoveSpriteStep(DocumentChoices& choices, Layer* layer, const Sprite& sprite);
    // Removes the sprite at `index` of the layer's sprites.
    AddRemoveSpriteStep(DocumentChoices& choices, Layer* layer, size_t index);

    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return valid_; }

private:
    DocumentChange doApply() override;
    DocumentChange doRevert() override;

    DocumentChange insert();
    DocumentChange remove();

    Layer* layer_;
    size_t index_;
    Sprite sprite_;  // the sprite while it is not on the layer
    bool adding_;
    bool valid_ = true;
};
