/*
 * Runs each step's own change, then sets the current layer and the selected sprite type to the
 * values recorded for that side of the step, merging both reports into one DocumentChange.
 */
#include "history/DocumentStep.h"

#include "model/DocumentChange.h"

DocumentStep::DocumentStep(DocumentChoices& choices) : choices_(&choices)
{
    const DocumentChoices& st = choices;
    currentLayerBefore = currentLayerAfter = st.currentLayer;
    selectedTypeBefore = selectedTypeAfter = st.selectedSpriteType;
}

// Only choices that differ from what the document holds are written and reported, so when they
// already match the returned change is empty.
DocumentChange DocumentStep::select(Layer* layer, SpriteType* type) const
{
    DocumentChange change;
    // Other steps leave the user's choices alone.
    if (!restoresChoices && currentLayerBefore == currentLayerAfter && selectedTypeBefore == selectedTypeAfter)
        return change;
    DocumentChoices& st = *choices_;
    if (st.currentLayer != layer) {
        st.currentLayer = layer;
        change.merge(DocumentChange::of(DocumentChange::currentLayer, layer));
    }
    if (st.selectedSpriteType != type) {
        st.selectedSpriteType = type;
        change.merge(DocumentChange::of(DocumentChange::selectedSpriteType));
    }
    return change;
}

DocumentChange DocumentStep::apply()
{
    DocumentChange change;
    change.merge(doApply());
    change.merge(select(currentLayerAfter, selectedTypeAfter));
    return change;
}

// Mirrors apply(): the document is reverted first, then the choices of before the step are put
// back.
DocumentChange DocumentStep::revert()
{
    DocumentChange change;
    change.merge(doRevert());
    change.merge(select(currentLayerBefore, selectedTypeBefore));
    return change;
}
