#pragma once
#include <cstddef>

#include "history/SwapStep.h"
#include "model/Sprite.h"

class Layer;

// The per-sprite properties of one sprite of a layer, found by its place in the layer's list.
struct SpritePropertiesAccess {
    using Target = Layer;
    struct Value {
        size_t index;
        PropertyMap properties;
    };
    static DocumentChange swap(Layer& layer, Value& value);
    static bool savesSame(const Layer& layer, const Value& value);
    static size_t heldBytes(const Value& value);
};

// Gives one sprite of a layer new per-sprite properties ("sprite properties").
class SpritePropertiesStep : public SwapStep<SpritePropertiesAccess> {
public:
    SpritePropertiesStep(DocumentChoices& choices, Layer* layer, size_t index, PropertyMap properties);
};
