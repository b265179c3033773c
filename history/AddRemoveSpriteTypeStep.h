#pragma once
#include <cstddef>
#include <list>
#include <vector>

#include "history/DocumentStep.h"
#include "model/Sprite.h"
#include "model/SpriteType.h"

class Layer;
class YarbMap;

// Adds a sprite type ("add sprite type") or removes one with every sprite of that type
// ("remove sprite type"). The type out of the list belongs to the step and goes back at its
// index with the same address (sprites point to it); the removed sprites go back at their places.
class AddRemoveSpriteTypeStep : public DocumentStep {
public:
    // Appends a copy of `type` to the document's types.
    AddRemoveSpriteTypeStep(DocumentChoices& choices, YarbMap& doc, const SpriteType& type);
    // Removes `type` and its sprites; no sprite type is selected afterwards.
    AddRemoveSpriteTypeStep(DocumentChoices& choices, YarbMap& doc, SpriteType* type);

    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return type_ != nullptr; }

    // The type the step adds or removes.
    SpriteType* type() const { return type_; }

private:
    DocumentChange doApply() override;
    DocumentChange doRevert() override;

    struct RemovedSprite {
        Layer* layer;
        size_t index;  // in the layer's list as it was
        Sprite sprite;
    };
    DocumentChange insert();
    DocumentChange remove();

    YarbMap* doc_;
    SpriteType* type_ = nullptr;
    std::list<SpriteType> detached_;  // the type while it is out of the document's list
    size_t index_ = 0;
    std::vector<RemovedSprite> sprites_;  // the type's sprites while it is out
    bool adding_;
};
