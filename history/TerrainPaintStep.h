#pragma once
#include <cstdint>
#include <memory>

#include "history/SwapStep.h"
#include "history/UndoStep.h"
#include "model/DocumentChange.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

class Layer;

// One dab of the terrain brush: a cell joins or leaves a terrain and it and its eight
// neighbours take their new tiles. The step holds, for each cell it changes, the tile and
// terrain not in the layer: the new ones until applied, then the old ones.
class TerrainPaintStep : public UndoStep {
public:
    // A dab changes up to nine cells.
    static constexpr size_t maxCells = 9;
    struct Change {
        int32_t x, y;
        TileInfo cell;
        int32_t terrain;  // not in the layer, as `cell`
        int32_t held;     // in the layer
    };

    // `changes` holds, for each cell of the grid that changes, its new tile and its terrain now
    // and after; the step keeps exactly those.
    TerrainPaintStep(Layer* layer, const Change* changes, size_t count);

    // Whether cell (x, y), now of terrain `before`, changes when it becomes `cell` of terrain
    // `after` (either may be none).
    static bool changes(const Layer& layer, int32_t x, int32_t y, const TileInfo& cell, int32_t before, int32_t after);

    DocumentChange apply() override { return swap(); }
    DocumentChange revert() override { return swap(); }
    size_t memorySize() const override { return sizeof(*this) + count_ * sizeof(Change); }
    wxString name() const override;
    bool changesSomething() const override { return count_ > 0; }

private:
    DocumentChange swap();

    Layer* layer_;
    std::unique_ptr<Change[]> changes_;
    uint8_t count_ = 0;
    CellRect rect_;
};

// The terrain cells of a layer as a whole.
struct LayerTerrainCellsAccess {
    using Target = Layer;
    using Value = TerrainCells;
    static DocumentChange swap(Layer& layer, TerrainCells& value);
    static bool savesSame(const Layer& layer, const TerrainCells& value);
    static size_t heldBytes(const TerrainCells& value) { return value.memoryBytes(); }
};

// Puts other terrain cells in a layer (a terrain removed takes its cells along).
class ReplaceTerrainCellsStep : public SwapStep<LayerTerrainCellsAccess> {
public:
    ReplaceTerrainCellsStep(DocumentChoices& choices, Layer& layer, TerrainCells cells, const wxString& label)
        : SwapStep(choices, layer, std::move(cells), label)
    {
    }
};
