#pragma once
#include <cstddef>

#include "history/DocumentStep.h"
#include "model/Sprite.h"

class Layer;

// Gives one sprite of a layer new per-sprite properties ("sprite properties").
class SpritePropertiesStep : public DocumentStep {
public:
    SpritePropertiesStep(DocumentChoices& choices, Layer* layer, size_t index, PropertyMap before,
                                 PropertyMap after);

    void apply() override { set(after_); }
    void revert() override { set(before_); }
    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return layer_ && before_ != after_; }

private:
    void set(const PropertyMap& properties);

    Layer* layer_;
    size_t index_;
    PropertyMap before_;
    PropertyMap after_;
};
