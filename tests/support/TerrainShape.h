#pragma once
#include <string>
#include <vector>

#include "model/Layer.h"

// Puts the '#' cells of `rows` (from column `left`, row `top`) into terrain `terrain` of the
// layer, then gives every terrain cell the tile its layout gives, as the terrain brush leaves
// them; other cells keep their tiles.
inline void paintTerrainShape(Layer& layer, uint32_t terrain, const std::vector<std::string>& rows, uint32_t left = 0,
                              uint32_t top = 0)
{
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') layer.terrainCells.set(left + uint32_t(x), top + uint32_t(y), int32_t(terrain));
    for (uint32_t y = 0; y < layer.matrix.height; ++y)
        for (uint32_t x = 0; x < layer.matrix.width; ++x)
            if (const int32_t t = layer.terrainCells.at(x, y); t != TerrainCells::none)
                layer.matrix.at(x, y).tile = terrainTileAt(layer, uint32_t(t), x, y);
}
