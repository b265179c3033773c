#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/DocumentChange.h"
#include "model/Terrain.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

class Layer;

// A rectangle of cells lifted out of a layer: what the clipboard, a stamp, a paste and a moved
// selection hold. The tileset path names the strip the tile numbers belong to.
struct TileBlock {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<TileInfo> cells;  // row-major, width x height
    std::wstring tilesetPath;
    // Which cells belong to which of `terrains`, the terrains of the layer the block was lifted
    // from, so a paste or a move takes the cells' membership along with their tiles.
    TerrainCells terrainCells;
    std::vector<Terrain> terrains;

    bool empty() const { return width == 0 || height == 0; }
    const TileInfo& at(uint32_t x, uint32_t y) const { return cells[size_t(y) * width + x]; }
    // The cell of the block that repeats at (column, row) of a layer: the block tiled from the
    // layer's origin. Only for a block that is not empty.
    const TileInfo& wrapped(uint32_t column, uint32_t row) const { return at(column % width, row % height); }

    // The block's terrain cells as terrains of a layer that has `layerTerrains`. A terrain is the
    // layer's when name, layout and first tile agree; cells of a terrain the layer lacks belong
    // to none, so they never join a terrain of other tiles.
    TerrainCells terrainCellsFor(const std::vector<Terrain>& layerTerrains) const;

    // The cells of `rect` of the layer, clipped to its grid, with their terrains.
    static TileBlock copyOf(const Layer& layer, const CellRect& rect);
    // One row of tiles, as picked in the palette: pattern -1, uid 0, empty false.
    static TileBlock row(const std::vector<uint32_t>& tiles, const std::wstring& tilesetPath = std::wstring());
};

// The part of `rect` that lies on a grid of width x height cells (empty when none does).
CellRect clipToGrid(const CellRect& rect, uint32_t width, uint32_t height);
