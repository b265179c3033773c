#pragma once
#include "history/UndoStep.h"
#include "model/DocumentChoices.h"

// A step on the document that also puts back the user's choices that point into it: after an
// undo the current layer and the selected sprite type are those of before the step, after a
// redo those of after it, when the step changed them or when it adds or removes what they may
// point to. Steps are undone and redone strictly in order, so what they point to is in the
// document whenever they are applied or reverted.
//
// A step makes its change in doApply() and takes it back in doRevert(); apply() and revert()
// call them and then put the choices back, so no step can forget to.
class DocumentStep : public UndoStep {
public:
    DocumentChange apply() final;
    DocumentChange revert() final;

protected:
    virtual DocumentChange doApply() = 0;
    virtual DocumentChange doRevert() = 0;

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
    // Puts the choices back; returns what changed among them.
    DocumentChange select(Layer* layer, SpriteType* type) const;

    DocumentChoices* choices_;
};
