#pragma once
#include <cstdint>

#include "history/UndoStep.h"
#include "model/TileInfo.h"

class Layer;

// Paints one cell (the pencil). A cell of a terrain painted over leaves its terrain, so the
// terrain brush never paints over what the designer put there; undo puts it back.
class PaintStep : public UndoStep {
public:
    TileInfo oldCell;
    TileInfo newCell;
    Layer* layer = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t oldTerrain = -1;  // the terrain of the cell when the action was made

    // Reads the old cell from the layer now; a cell outside the grid reads as the default cell.
    PaintStep(Layer* layer, int32_t x, int32_t y, const TileInfo& newCell);

    DocumentChange apply() override;
    DocumentChange revert() override;
    size_t memorySize() const override { return 52; }
    wxString name() const override;

private:
    // A grid resized since the action was made may no longer hold the cell: then nothing is written.
    DocumentChange write(const TileInfo& value, int32_t terrain);
};
