#pragma once
#include "history/UndoStep.h"
#include "model/DocumentChoices.h"

// A step on the document that also puts back the user's choices that point into it: after an
// undo the current layer and the selected sprite type are those of before the step, after a
// redo those of after it, when the step changed them or when it adds or removes what they may
// point to. Steps are undone and redone strictly in order, so what they point to is in the
// document whenever they are applied or reverted.
class DocumentStep : public UndoStep {
public:
    void redo() override;
    void undo() override;

protected:
    // Before and after both start as the current `choices`, which the step then keeps putting back.
    explicit DocumentStep(DocumentChoices& choices);

    Layer* currentLayerBefore = nullptr;
    Layer* currentLayerAfter = nullptr;
    SpriteType* selectedTypeBefore = nullptr;
    SpriteType* selectedTypeAfter = nullptr;
    // Set by steps that add or remove layers or sprite types: a choice made since could point
    // to what they take away, so the choices are always put back.
    bool restoresChoices = false;

private:
    void select(Layer* layer, SpriteType* type) const;

    DocumentChoices* choices_;
};
