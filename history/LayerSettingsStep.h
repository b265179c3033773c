#pragma once
#include <vector>

#include "history/DocumentStep.h"
#include "history/LayerSettings.h"

class Layer;
class LayerList;

// Changes the settings of one or more layers (name, tileset, indices, visibility, main flag,
// offset, parallax): "rename layer", "hide layer", "hide other layers", "layer options"...
class LayerSettingsStep : public DocumentStep {
public:
    LayerSettingsStep(DocumentChoices& choices, LayerList& list, const wxString& label);

    // The step gives `layer` these settings; its present ones come back on undo.
    void set(Layer* layer, const LayerSettings& after);

    void apply() override;
    void revert() override;
    size_t memorySize() const override;
    wxString name() const override { return label_; }
    bool changesSomething() const override;

private:
    struct Entry {
        Layer* layer;
        LayerSettings before;
        LayerSettings after;
    };
    void write(bool after);

    LayerList* list_;
    std::vector<Entry> entries_;
    wxString label_;
};
