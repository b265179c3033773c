#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "history/SwapStep.h"
#include "history/UndoStep.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"


// Dabs of the terrain brush: a cell joins or leaves a terrain and it and its eight neighbours
// take their new tiles. The step holds, for each cell a dab changes, the tile and terrain not in
// the layer: the new ones until applied, then the old ones. The dabs of one stroke join the
// first one's step, so a stroke costs a few bytes per cell rather than a step per dab.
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
    static bool changes(const Layer& layer, int32_t x, int32_t y, const TileInfo& cell, int32_t before, int32_t after)
    {
        return layer.matrix.contains(x, y) && (before != after || !(layer.matrix.at(x, y) == cell));
    }

    DocumentChange apply() override;
    DocumentChange revert() override;
    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return count_ > 0; }
    // Takes in the next dab of the same layer, already applied.
    bool mergeWith(const UndoStep& next) override;

private:
    static void swap(Layer& layer, Change& c);

    Layer* layer_;
    Change changes_[maxCells];   // the first dab's, held in the step itself
    uint8_t count_ = 0;
    // The later dabs' changes in the order they were made, in blocks of a fixed size: a long
    // stroke never copies what it holds.
    static constexpr size_t blockSize = 1024;
    std::vector<std::unique_ptr<Change[]>> later_;
    size_t laterCount_ = 0;
    Change& later(size_t i) { return later_[i / blockSize][i % blockSize]; }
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
