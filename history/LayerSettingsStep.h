#pragma once
#include <vector>

#include "history/SwapStep.h"
#include "model/Layer.h"

class LayerList;

// The settings of some layers of a list (the list's bounds follow their offsets and tile sizes).
struct LayerSettingsAccess {
    using Target = LayerList;
    struct Entry {
        Layer* layer;
        LayerSettings settings;
    };
    using Value = std::vector<Entry>;
    static DocumentChange swap(LayerList& list, Value& value);
    static bool savesSame(const LayerList& list, const Value& value);
    static size_t heldBytes(const Value& value);
};

// Changes the settings of one or more layers (name, tileset, indices, visibility, main flag,
// offset, parallax): "rename layer", "hide layer", "hide other layers", "layer options"...
class LayerSettingsStep : public SwapStep<LayerSettingsAccess> {
public:
    LayerSettingsStep(DocumentChoices& choices, LayerList& list, const wxString& label);

    // The step gives `layer` these settings; its present ones come back on undo.
    void set(Layer* layer, const LayerSettings& after);
};
