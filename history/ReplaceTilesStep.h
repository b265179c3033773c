#pragma once
#include <cstdint>
#include <vector>

#include "history/DocumentStep.h"
#include "model/TerrainCells.h"

class Layer;

// Gives every cell of some layers whose tile index is `from` the tile index `to` (the other
// fields of the cells stay). The step keeps the positions of the cells it changed. As with the
// pencil, changed cells of a terrain leave it.
class ReplaceTilesStep : public DocumentStep {
public:
    ReplaceTilesStep(DocumentChoices& choices, const std::vector<Layer*>& layers, uint32_t from, uint32_t to);

    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override;

private:
    DocumentChange doApply() override { return write(to_); }
    DocumentChange doRevert() override { return write(from_); }

    struct Entry {
        Layer* layer;
        std::vector<uint32_t> cells;  // indices into the layer's grid
        bool terrainSwap = false;     // some of them belong to a terrain
        TerrainCells terrainCells;    // the layer's terrain cells not in the layer
    };
    DocumentChange write(uint32_t tile);
    // The cells of the entry that belong to a terrain leave it when the step is applied.
    static void leaveTerrains(const Layer& layer, Entry& e);

    std::vector<Entry> entries_;
    uint32_t from_;
    uint32_t to_;
};
