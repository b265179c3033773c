#include "history/EditorDocumentAction.h"

#include "model/DocumentChange.h"
#include "model/EditingState.h"

EditorDocumentAction::EditorDocumentAction()
{
    const EditingState& st = editingState();
    currentLayerBefore = currentLayerAfter = st.currentLayer;
    selectedTypeBefore = selectedTypeAfter = st.selectedSpriteType;
}

void EditorDocumentAction::select(Layer* layer, SpriteType* type) const
{
    // Other steps leave the user's choices alone.
    if (!restoresChoices && currentLayerBefore == currentLayerAfter && selectedTypeBefore == selectedTypeAfter)
        return;
    EditingState& st = editingState();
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
