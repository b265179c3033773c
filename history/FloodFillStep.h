#pragma once
#include <cstdint>

#include "history/UndoStep.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

class Layer;

// Fills the 4-connected region of cells matching the start cell's tile and pattern (the bucket).
// Every cell it writes carries a uid of its own, which is how undo finds them again. Cells of a
// terrain it fills leave their terrain.
class FloodFillStep : public UndoStep {
public:
    TileInfo oldCell;  // the start cell when the action was made
    TileInfo newCell;  // the fill value with this fill's uid
    Layer* layer = nullptr;
    int32_t x = 0;
    int32_t y = 0;

    // Draws the fill uid from `uidCounter` (and advances it). Uid 0 means "no fill" in the
    // grid, so a counter at 0 (maps of old versions) or wrapping round skips it.
    FloodFillStep(Layer* layer, int32_t x, int32_t y, const TileInfo& fill, uint32_t& uidCounter);

    DocumentChange apply() override;
    DocumentChange revert() override;
    size_t memorySize() const override { return 52 + terrainBefore_.memoryBytes(); }
    wxString name() const override;

private:
    uint32_t* counter_;  // the counter the uid was drawn from
    uint32_t counterBefore_;
    uint32_t counterAfter_ = 0;
    TerrainCells terrainBefore_;  // the layer's terrain cells while the fill is applied
    bool terrainTaken_ = false;
};
