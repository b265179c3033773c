#include "history/LayerSettingsStep.h"

#include "model/DocumentChange.h"
#include "model/LayerList.h"

LayerSettingsStep::LayerSettingsStep(DocumentChoices& choices, LayerList& list, const wxString& label)
    : DocumentStep(choices), list_(&list), label_(label)
{
}

void LayerSettingsStep::set(Layer* layer, const LayerSettings& after)
{
    if (!layer) return;
    for (Entry& e : entries_) {
        if (e.layer == layer) {
            e.after = after;
            return;
        }
    }
    entries_.push_back({layer, LayerSettings::of(*layer), after});
}

void LayerSettingsStep::write(bool after)
{
    DocumentChangeBatch batch;
    for (const Entry& e : entries_) {
        (after ? e.after : e.before).applyTo(*e.layer);
        notifyDocumentChange(DocumentChange::layerSettings, e.layer);
    }
    list_->updateBounds();  // offsets and tile sizes span the bounds
}

void LayerSettingsStep::apply()
{
    write(true);
}

void LayerSettingsStep::revert()
{
    write(false);
}

size_t LayerSettingsStep::memorySize() const
{
    size_t size = sizeof(*this);
    for (const Entry& e : entries_)
        size += sizeof(e) + (e.before.name.capacity() + e.after.name.capacity()) * 3 * sizeof(wchar_t);
    return size;
}

bool LayerSettingsStep::changesSomething() const
{
    for (const Entry& e : entries_)
        if (!e.before.savesAs(e.after)) return true;
    return false;
}
