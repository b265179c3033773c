/*
 * Estimates the heap bytes a history step holds for its copies of grids, property maps, sprites,
 * sprite types, layers and terrains. Each figure adds fixed object sizes, container capacities and
 * string buffers. The list overloads sum their elements' figures, and the layer overload combines
 * the grid, sprite, text and terrain overloads.
 */
#include "history/MemorySize.h"

#include <string>

#include "model/Layer.h"
#include "model/SpriteType.h"

namespace {

size_t text(const std::wstring& s)
{
    // Counts the reserved buffer, not the length, so spare capacity is included: a capacity of 15
    // with 2-byte wchar_t counts 30.
    return s.capacity() * sizeof(wchar_t);
}

}  // namespace

namespace memorySize {

size_t of(const MapMatrix<TileInfo>& grid)
{
    return sizeof(grid) + grid.array.capacity() * sizeof(TileInfo);
}

size_t of(const PropertyMap& properties)
{
    size_t size = 0;  // the map itself is counted by its owner
    // Each entry adds a fixed four pointers of node overhead plus both of its strings' buffers.
    for (const auto& [name, value] : properties) size += 4 * sizeof(void*) + text(name) + text(value);
    return size;
}

size_t of(const Sprite& sprite)
{
    return sizeof(sprite) + 2 * sizeof(void*) + of(sprite.properties);  // with the list node
}

size_t of(const std::list<Sprite>& sprites)
{
    size_t size = 0;
    for (const Sprite& s : sprites) size += of(s);
    return size;
}

size_t of(const SpriteType& type)
{
    return sizeof(type) + 2 * sizeof(void*) + text(type.name) + text(type.createCode) + text(type.imgPath.path);
}

size_t of(const std::list<SpriteType>& types)
{
    size_t size = 0;
    for (const SpriteType& t : types) size += of(t);
    return size;
}

size_t of(const Layer& layer)
{
    // sizeof(layer) already covers the members stored inline, so only what they hold on the heap
    // is added to it.
    return sizeof(layer) + of(layer.matrix) + of(layer.spriteList.sprites) + text(layer.name) +
           text(layer.identifierName) + text(layer.constantName) + text(layer.tileset.path.path) +
           of(layer.terrains) + layer.terrainCells.memoryBytes();
}

size_t of(const std::vector<Terrain>& terrains)
{
    size_t size = terrains.capacity() * sizeof(Terrain);
    for (const Terrain& t : terrains) size += text(t.name);
    return size;
}

}  // namespace memorySize
