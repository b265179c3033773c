#include "history/ReplaceTilesStep.h"

#include <wx/intl.h>

#include "model/Layer.h"

ReplaceTilesStep::ReplaceTilesStep(DocumentChoices& choices, const std::vector<Layer*>& layers,
                                                   uint32_t from, uint32_t to)
    : DocumentStep(choices), from_(from), to_(to)
{
    if (from == to) return;
    for (Layer* layer : layers) {
        Entry e{layer, {}};
        const std::vector<TileInfo>& cells = layer->matrix.array;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].tile == from) e.cells.push_back(static_cast<uint32_t>(i));
        if (!e.cells.empty()) {
            e.cells.shrink_to_fit();
            entries_.push_back(std::move(e));
        }
    }
}

DocumentChange ReplaceTilesStep::write(uint32_t tile)
{
    DocumentChange change;
    for (const Entry& e : entries_) {
        std::vector<TileInfo>& cells = e.layer->matrix.array;
        for (uint32_t i : e.cells)
            if (i < cells.size()) cells[i].tile = tile;
        change.merge(DocumentChange::ofCells(*e.layer, CellRect()));
    }
    return change;
}

size_t ReplaceTilesStep::memorySize() const
{
    size_t size = sizeof(*this);
    for (const Entry& e : entries_) size += sizeof(e) + e.cells.capacity() * sizeof(uint32_t);
    return size;
}

wxString ReplaceTilesStep::name() const
{
    return _("replace tiles");
}

bool ReplaceTilesStep::changesSomething() const
{
    return !entries_.empty();
}
