#pragma once
#include "history/EditorAction.h"

class Layer;
struct SpriteType;

// A step on the document that also puts back what the editing state points into it: the
// current layer and the selected sprite type are those of before the step after an undo, and
// those of after it after a redo. Steps are undone and redone strictly in order, so what they
// point to is in the document whenever they are applied or reverted.
class EditorDocumentAction : public EditorAction {
public:
    void redo() override;
    void undo() override;

protected:
    // Before and after both start as the editing state's current choices.
    EditorDocumentAction();

    Layer* currentLayerBefore = nullptr;
    Layer* currentLayerAfter = nullptr;
    SpriteType* selectedTypeBefore = nullptr;
    SpriteType* selectedTypeAfter = nullptr;

private:
    static void select(Layer* layer, SpriteType* type);
};
