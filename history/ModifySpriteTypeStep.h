#pragma once
#include "history/DocumentStep.h"
#include "model/SpriteType.h"

// Gives a sprite type new fields ("modify sprite type"); it keeps its address, so its sprites
// show the change.
class ModifySpriteTypeStep : public DocumentStep {
public:
    ModifySpriteTypeStep(DocumentChoices& choices, SpriteType* type, const SpriteType& value);

    void apply() override { swap(); }
    void revert() override { swap(); }
    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return changes_; }

private:
    void swap();

    SpriteType* type_;
    SpriteType other_;  // the fields not in the type
    bool changes_;
};
