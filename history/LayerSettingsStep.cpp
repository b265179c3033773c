/*
 * Lets a swap step trade the settings of chosen layers of a list: each entry holds a layer and
 * settings, and a swap exchanges them with the layer's present ones, so the same call applies and
 * reverts.
 */
#include "history/LayerSettingsStep.h"

#include <utility>

#include "history/MemorySize.h"
#include "model/LayerList.h"

DocumentChange LayerSettingsAccess::swap(LayerList& list, Value& value)
{
    DocumentChange change;
    for (Entry& e : value) {
        // The present settings are read before being overwritten and stay in the entry for the
        // next swap.
        LayerSettings held = LayerSettings::of(*e.layer);
        e.settings.applyTo(*e.layer);
        e.settings = std::move(held);
        change.merge(DocumentChange::of(DocumentChange::layerSettings, e.layer));
    }
    list.updateBounds();  // offsets and tile sizes span the bounds
    return change;
}

bool LayerSettingsAccess::savesSame(const LayerList&, const Value& value)
{
    // The step saves the same as the document only if every entry matches its layer.
    for (const Entry& e : value)
        if (!e.settings.savesAs(LayerSettings::of(*e.layer))) return false;
    return true;
}

size_t LayerSettingsAccess::heldBytes(const Value& value)
{
    size_t size = 0;
    for (const Entry& e : value)
        size += sizeof(e) + e.settings.name.capacity() * 3 * sizeof(wchar_t) + memorySize::of(e.settings.terrains);
    return size;
}

LayerSettingsStep::LayerSettingsStep(DocumentChoices& choices, LayerList& list, const wxString& label)
    : SwapStep(choices, list, Value(), label)
{
}

void LayerSettingsStep::set(Layer* layer, const LayerSettings& after)
{
    if (!layer) return;
    Value& entries = value();
    bool found = false;
    // A layer set again has its entry overwritten rather than a second one added, so its last
    // settings win.
    for (LayerSettingsAccess::Entry& e : entries) {
        if (e.layer == layer) {
            e.settings = after;
            found = true;
        }
    }
    if (!found) entries.push_back({layer, after});
    recheck();
}
