#pragma once
#include "history/DocumentStep.h"
#include "model/MapMatrix.h"
#include "model/TileInfo.h"

class Layer;
class LayerList;

// Puts another grid in a layer (a resize, a shift of its tiles, a CSV import). The step keeps
// the grid that is not in the layer: the old one while applied, the new one while undone.
class ReplaceGridStep : public DocumentStep {
public:
    ReplaceGridStep(DocumentChoices& choices, LayerList& list, Layer* layer, MapMatrix<TileInfo> grid,
                            const wxString& label);

    void apply() override { swap(); }
    void revert() override { swap(); }
    size_t memorySize() const override;
    wxString name() const override { return label_; }
    bool changesSomething() const override { return changes_; }

private:
    void swap();

    LayerList* list_;
    Layer* layer_;
    MapMatrix<TileInfo> other_;
    wxString label_;
    bool changes_;
};
