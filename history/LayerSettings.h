#pragma once
#include <cstdint>
#include <string>

#include "model/TileSet.h"

class Layer;

// Everything of a layer but its tiles, sprites and brush: what the layer commands change.
struct LayerSettings {
    std::wstring name;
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

    static LayerSettings of(const Layer& layer);
    void applyTo(Layer& layer) const;
    // A new name with its derived names.
    void rename(const std::wstring& newName);
    // Whether a map file would hold the same for both (the tileset by its path).
    bool savesAs(const LayerSettings& other) const;
};
