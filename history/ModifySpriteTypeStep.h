#pragma once
#include "history/SwapStep.h"
#include "model/SpriteType.h"

// The fields of a sprite type, which keeps its address: its sprites show the change.
struct SpriteTypeAccess {
    using Target = SpriteType;
    using Value = SpriteType;
    static DocumentChange swap(SpriteType& type, SpriteType& value);
    static bool savesSame(const SpriteType& type, const SpriteType& value);
    static size_t heldBytes(const SpriteType& value);
};

// Gives a sprite type new fields ("modify sprite type").
class ModifySpriteTypeStep : public SwapStep<SpriteTypeAccess> {
public:
    ModifySpriteTypeStep(DocumentChoices& choices, SpriteType* type, const SpriteType& value);
};
