/*
 * Base of document steps: each undo or redo runs the step and then sets the current layer and the
 * selected sprite type back to those of before or after it, while a DocumentChangeBatch is alive.
 */
#include "history/EditorDocumentAction.h"

#include "model/DocumentChange.h"

EditorDocumentAction::EditorDocumentAction(DocumentChoices& choices) : choices_(&choices)
{
    const DocumentChoices& st = choices;
    // Before and after start equal; a step sets whichever it changes.
    currentLayerBefore = currentLayerAfter = st.currentLayer;
    selectedTypeBefore = selectedTypeAfter = st.selectedSpriteType;
}

void EditorDocumentAction::select(Layer* layer, SpriteType* type) const
{
    // Other steps leave the user's choices alone.
    if (!restoresChoices && currentLayerBefore == currentLayerAfter && selectedTypeBefore == selectedTypeAfter)
        return;
    DocumentChoices& st = *choices_;
    // Only a choice that differs is written and notified, so restoring an unchanged choice sends
    // nothing.
    if (st.currentLayer != layer) {
        st.currentLayer = layer;
        notifyDocumentChange(DocumentChange::currentLayer, layer);
    }
    if (st.selectedSpriteType != type) {
        st.selectedSpriteType = type;
        notifyDocumentChange(DocumentChange::selectedSpriteType);
    }
}

void EditorDocumentAction::redo()
{
    // The batch is made before the step runs, so the step's notices and the selection's fall
    // within its lifetime.
    DocumentChangeBatch batch;
    EditorAction::redo();
    select(currentLayerAfter, selectedTypeAfter);
}

void EditorDocumentAction::undo()
{
    DocumentChangeBatch batch;
    EditorAction::undo();
    select(currentLayerBefore, selectedTypeBefore);
}
