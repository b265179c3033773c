#pragma once
#include <cstddef>

#include "history/EditorAction.h"
#include "model/Sprite.h"

class Layer;

// Puts one sprite on a layer or takes one off; a sprite taken off is kept by the step and goes
// back at its place in the layer's list.
class EditorActionSpriteList : public EditorAction {
public:
    // Appends `sprite` to the layer's sprites.
    EditorActionSpriteList(Layer* layer, const Sprite& sprite);
    // Removes the sprite at `index` of the layer's sprites.
    EditorActionSpriteList(Layer* layer, size_t index);

    void apply() override;
    void revert() override;
    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return valid_; }

private:
    void insert();
    void remove();

    Layer* layer_;
    size_t index_;
    Sprite sprite_;
    bool adding_;
    bool valid_ = true;
};
