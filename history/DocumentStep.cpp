#include "history/DocumentStep.h"

#include "model/DocumentChange.h"

DocumentStep::DocumentStep(DocumentChoices& choices) : choices_(&choices)
{
    const DocumentChoices& st = choices;
    currentLayerBefore = currentLayerAfter = st.currentLayer;
    selectedTypeBefore = selectedTypeAfter = st.selectedSpriteType;
}

void DocumentStep::select(Layer* layer, SpriteType* type) const
{
    // Other steps leave the user's choices alone.
    if (!restoresChoices && currentLayerBefore == currentLayerAfter && selectedTypeBefore == selectedTypeAfter)
        return;
    DocumentChoices& st = *choices_;
    if (st.currentLayer != layer) {
        st.currentLayer = layer;
        notifyDocumentChange(DocumentChange::currentLayer, layer);
    }
    if (st.selectedSpriteType != type) {
        st.selectedSpriteType = type;
        notifyDocumentChange(DocumentChange::selectedSpriteType);
    }
}

void DocumentStep::redo()
{
    DocumentChangeBatch batch;
    UndoStep::redo();
    select(currentLayerAfter, selectedTypeAfter);
}

void DocumentStep::undo()
{
    DocumentChangeBatch batch;
    UndoStep::undo();
    select(currentLayerBefore, selectedTypeBefore);
}
