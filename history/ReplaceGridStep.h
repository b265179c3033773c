#pragma once
#include "history/SwapStep.h"
#include "model/MapMatrix.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

class Layer;
class LayerList;

// The grid of one layer of a list (the list's bounds follow its size).
struct LayerGridAccess {
    using Target = LayerList;
    struct Value {
        Layer* layer;
        MapMatrix<TileInfo> grid;
        TerrainCells terrainCells;  // which cells of the grid belong to which terrain
    };
    static DocumentChange swap(LayerList& list, Value& value);
    static bool savesSame(const LayerList& list, const Value& value);
    static size_t heldBytes(const Value& value);
};

// Puts another grid in a layer (a resize, a shift of its tiles, a CSV import) with the terrain
// cells that go with it. The step keeps the grid that is not in the layer: the old one while
// applied, the new one while undone.
class ReplaceGridStep : public SwapStep<LayerGridAccess> {
public:
    ReplaceGridStep(DocumentChoices& choices, LayerList& list, Layer* layer, MapMatrix<TileInfo> grid,
                    TerrainCells terrainCells, const wxString& label);
};
