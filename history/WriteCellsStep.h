#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "history/UndoStep.h"
#include "model/DocumentChange.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

class Layer;
struct TileBlock;

// Writes a rectangle of cells into a layer and keeps what it overwrote: a paste, a cut, a
// deletion, a stamp, a fill with random or pattern tiles, each half of a moved selection. The
// cells it writes are stored, so Redo writes exactly them again. One buffer serves both ways:
// applying swaps the new cells into the layer and the old ones out, reverting swaps them back.
// The cells written leave their terrains (they keep what was put there), unless the step is
// given the terrain cells the rectangle takes.
class WriteCellsStep : public UndoStep {
public:
    // Writes `cells` (row-major, rect.width x rect.height) into `rect`, which lies on the grid;
    // with `clearUids` they go in with uid 0.
    WriteCellsStep(Layer* layer, const CellRect& rect, std::vector<TileInfo> cells, const wxString& label,
                      bool clearUids = false);

    // What a placed block does with its empty cells (Layer::isEmptyCell of the layer it lands
    // on): leave the cells under them as they are, as Tiled does, or write them like the others.
    enum class EmptyCells { keepUnder, write };

    // The block with its top-left cell at (x, y); cells off the grid are dropped. Written cells
    // get uid 0: they belong to no fill, so undoing an older fill never takes them back. They
    // leave their terrains, or with `carried` (the block's terrain cells as terrains of the layer,
    // TileBlock::terrainCellsFor) take the block's.
    static std::unique_ptr<WriteCellsStep> place(Layer* layer, int64_t x, int64_t y, const TileBlock& block,
                                                    const wxString& label, EmptyCells empty,
                                                    const TerrainCells* carried = nullptr);
    // The same, taking the block's cells over where it lands whole (a paste of a big block copies
    // nothing more).
    static std::unique_ptr<WriteCellsStep> place(Layer* layer, int64_t x, int64_t y, TileBlock&& block,
                                                    const wxString& label, EmptyCells empty,
                                                    const TerrainCells* carried = nullptr);
    // Every cell of `rect` (clipped to the grid) set to `value`.
    static std::unique_ptr<WriteCellsStep> fill(Layer* layer, const CellRect& rect, const TileInfo& value,
                                                   const wxString& label);

    // The step drew a fill uid from `counter`: Undo puts the counter back to `before`, so a map
    // saved after the undo is the one saved before the step.
    void restoresCounter(uint32_t* counter, uint32_t before, uint32_t after);
    // The terrain cells of the rectangle after the step, as a block with its top-left cell at the
    // rectangle's (instead of none).
    void setTerrainCells(TerrainCells block);

    DocumentChange apply() override;
    DocumentChange revert() override;
    size_t memorySize() const override;
    wxString name() const override { return label_; }
    bool changesSomething() const override { return changes_; }

    const CellRect& rect() const { return rect_; }

private:
    DocumentChange swapWithLayer();

    Layer* layer_;
    CellRect rect_;
    std::vector<TileInfo> cells_;  // the cells not in the layer: the new ones until applied, then the old ones
    wxString label_;
    bool clearUids_;  // the new cells take uid 0 when they first go into the layer
    bool changes_ = false;
    bool tilesChange_ = false;
    bool terrainSwap_ = false;  // the step changes terrain cells
    TerrainCells terrain_;      // the terrain cells of the rectangle not in the layer, as `cells_`
    uint32_t* counter_ = nullptr;
    uint32_t counterBefore_ = 0;
    uint32_t counterAfter_ = 0;
};
