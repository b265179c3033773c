#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/MapMatrix.h"
#include "model/Sprite.h"
#include "model/Terrain.h"
#include "model/TerrainCells.h"
#include "model/TileBlock.h"
#include "model/TileInfo.h"
#include "model/TileSet.h"

class Layer;

// Everything of a layer but its tiles, sprites and brush: what the layer commands change, and
// what the step that changes them swaps.
struct LayerSettings {
    std::wstring name = L"New layer";
    std::wstring identifierName;
    std::wstring constantName;
    TileSet tileset;
    uint32_t firstVisible = 1;
    uint32_t firstCollidable = 1;
    bool hidden = false;
    bool isMain = false;
    int32_t pxOffsetX = 0;
    int32_t pxOffsetY = 0;
    int32_t scrollFactorX = 100;
    int32_t scrollFactorY = 100;
    // The terrains painted with the terrain brush, and whether the Haxe export leaves the tiles
    // of the layer to the game's own auto-tiling.
    std::vector<Terrain> terrains;
    bool letGameAutoTile = false;

    // The settings of `layer`.
    static const LayerSettings& of(const Layer& layer);
    // Gives `layer` these settings.
    void applyTo(Layer& layer) const;
    // A new name with its derived names.
    void rename(const std::wstring& newName);
    // Whether a map file would hold the same for both (the tileset by its path).
    bool savesAs(const LayerSettings& other) const;
};

class Layer : public LayerSettings {
public:
    MapMatrix<TileInfo> matrix;
    // Which cells belong to which of the terrains; only cells of the grid.
    TerrainCells terrainCells;
    SpriteList spriteList;
    TileInfo selectedTile;
    // Not saved either: the palette's picks for the random and pattern sets, in pick order, and
    // the stamp of the complex mode (a run of palette tiles or a block lifted from the canvas).
    std::vector<uint32_t> pickedTiles;
    TileBlock stamp;
    bool patternFromStamp = false;  // the pattern is the stamp rather than the picked row

    Layer(uint32_t width = 1, uint32_t height = 1);

    // Blocks pasted, moved or stamped leave what lies under their empty cells.
    bool isEmptyCell(const TileInfo& cell) const { return ::isEmptyCell(cell, firstVisible); }

    // Recomputes the derived names and resets the brush cell, the picks and the stamp.
    void updateNames();
    // Refuses an empty name with a warning.
    bool rename(const std::wstring& newName);
    // Shifts the grid and the terrain cells by (dx, dy) and gives them a new size; a negative
    // size keeps the old one.
    void resize(int32_t dx, int32_t dy, int32_t newWidth, int32_t newHeight);

    Sprite* addSprite(SpriteType* type, int32_t x, int32_t y);
    bool removeSpriteAt(int32_t x, int32_t y);
    // Index of the sprite removeSpriteAt(x, y) would remove, or -1.
    long spriteIndexAt(int32_t x, int32_t y) const;
};

inline const LayerSettings& LayerSettings::of(const Layer& layer)
{
    return layer;
}

inline void LayerSettings::applyTo(Layer& layer) const
{
    static_cast<LayerSettings&>(layer) = *this;
}

// `grid` shifted by (dx, dy) into a grid of the new size (a negative size keeps the old one);
// cells pushed out are lost, new cells are default cells.
MapMatrix<TileInfo> shiftedGrid(const MapMatrix<TileInfo>& grid, int32_t dx, int32_t dy, int32_t newWidth,
                                int32_t newHeight);

// Whether the layer's terrains and their cells are worth a word in a map file.
inline bool usesTerrains(const LayerSettings& settings)
{
    return !settings.terrains.empty() || settings.letGameAutoTile;
}

// The tile cell (x, y) of terrain `terrain` shows: the one its layout gives for which of its
// neighbours belong to the same terrain.
uint32_t terrainTileAt(const Layer& layer, uint32_t terrain, int64_t x, int64_t y);

// Capitalises every word and removes white space: "my  big layer" -> "MyBigLayer".
std::wstring makeIdentifierName(const std::wstring& name);
// Upper case with every white-space character replaced by "_": "MY__BIG_LAYER".
std::wstring makeConstantName(const std::wstring& name);
