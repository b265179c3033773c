#pragma once
#include <cstddef>
#include <list>
#include <vector>

#include "model/MapMatrix.h"
#include "model/Sprite.h"
#include "model/Terrain.h"
#include "model/TileInfo.h"

class Layer;
struct SpriteType;

// Bytes the history accounts for the copies a step keeps. Images are shared with the
// document and not counted; strings count their characters.
namespace memorySize {

size_t of(const MapMatrix<TileInfo>& grid);
size_t of(const PropertyMap& properties);
size_t of(const Sprite& sprite);
size_t of(const std::list<Sprite>& sprites);
size_t of(const SpriteType& type);
size_t of(const std::list<SpriteType>& types);
size_t of(const Layer& layer);
size_t of(const std::vector<Terrain>& terrains);

}  // namespace memorySize
