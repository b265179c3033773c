/*
 * Keeps a map's layers, top first, each owned through a unique_ptr in a std::list, so a Layer
 * keeps its address while others are added, moved, detached or erased. New layers take the owning
 * map's base size and tileset and a free name through LayerNames. updateBounds folds every layer's
 * offset and pixel extent into the list's bounds; addLayer and removeLayer call it, while
 * insertAt, detach and clear leave it to the caller.
 */
#include "model/LayerList.h"

#include <algorithm>
#include <iterator>

#include "model/DocumentLimits.h"
#include "model/LayerNames.h"
#include "model/YarbMap.h"

std::list<std::unique_ptr<Layer>>::iterator LayerList::find(const Layer* layer)
{
    return std::find_if(layers.begin(), layers.end(), [layer](const auto& p) { return p.get() == layer; });
}

size_t LayerList::indexOf(const Layer* layer) const
{
    size_t index = 0;
    for (const auto& l : layers) {
        if (l.get() == layer) return index;
        ++index;
    }
    return index;
}

std::unique_ptr<Layer> LayerList::makeLayer() const
{
    // Without an owner a layer is 1 by 1; a negative base size becomes 0.
    uint32_t w = static_cast<uint32_t>(std::max(owner ? owner->map.baseWidth : 1, 0));
    uint32_t h = static_cast<uint32_t>(std::max(owner ? owner->map.baseHeight : 1, 0));
    // A base size read from a file may be beyond what a document holds: such a layer starts
    // empty (adding one is refused before; an import replaces the grid).
    if (uint64_t(w) * h > limits::maxCells) w = h = 0;
    auto layer = std::make_unique<Layer>(w, h);
    // The tileset is read only when the map names a base one, with the map's converted images
    // passed on.
    if (owner && !owner->map.baseTileset.path.empty()) layer->tileset.loadFrom(owner->map.baseTileset.path, &owner->convertedImages);
    // The layer is not in the list yet, so every existing layer counts against its name.
    layer->rename(uniqueName(layer->name));
    return layer;
}

std::wstring LayerList::uniqueName(const std::wstring& wanted, const Layer* except) const
{
    return LayerNames(*this, except).take(wanted);
}

Layer* LayerList::addLayer()
{
    // push_back puts the new layer last, which is the bottom, as the list runs top first.
    layers.push_back(makeLayer());
    Layer* layer = layers.back().get();
    updateBounds();
    return layer;
}

void LayerList::insertAt(size_t index, std::unique_ptr<Layer> layer)
{
    if (!layer) return;
    auto it = layers.begin();
    // An index past the end is clamped, so the layer goes last; bounds are not recomputed here.
    std::advance(it, std::min(index, layers.size()));
    layers.insert(it, std::move(layer));
}

std::unique_ptr<Layer> LayerList::detach(const Layer* layer)
{
    auto it = find(layer);
    if (it == layers.end()) return nullptr;
    std::unique_ptr<Layer> owned = std::move(*it);
    layers.erase(it);
    return owned;
}

void LayerList::removeLayer(Layer* layer, Layer*& currentLayer)
{
    // Clearing first lets the code below see that a new current layer is needed; a current layer
    // other than `layer` is kept.
    if (currentLayer == layer) currentLayer = nullptr;
    auto it = find(layer);
    if (it != layers.end()) {
        it = layers.erase(it);
        // erase returns the position after the removed layer: that layer becomes current, or the
        // first one when the last was removed; an emptied list leaves currentLayer null.
        if (!currentLayer && !layers.empty()) currentLayer = it != layers.end() ? it->get() : layers.front().get();
    }
    updateBounds();
}

void LayerList::moveLayerUp(Layer* layer)
{
    auto it = find(layer);
    if (it == layers.end() || it == layers.begin()) return;
    // Swapping the owning pointers reorders the layers without moving the Layer objects, so
    // pointers to them stay valid.
    std::iter_swap(it, std::prev(it));
}

void LayerList::moveLayerDown(Layer* layer)
{
    auto it = find(layer);
    if (it == layers.end() || std::next(it) == layers.end()) return;
    std::iter_swap(it, std::next(it));
}

void LayerList::clear()
{
    layers.clear();
}

void LayerList::updateBounds()
{
    // The minimum starts at 0, so the bounds always take in the map origin.
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& l : layers) {
        minX = std::min<int64_t>(minX, l->pxOffsetX);
        minY = std::min<int64_t>(minY, l->pxOffsetY);
        // A layer whose tileset has no tiles adds its offset to the minimum but nothing to the
        // maximum.
        if (l->tileset.tileCount >= 1) {
            maxX = std::max<int64_t>(maxX, l->pxOffsetX + int64_t(l->tileset.tileSize) * l->matrix.width);
            maxY = std::max<int64_t>(maxY, l->pxOffsetY + int64_t(l->tileset.tileSize) * l->matrix.height);
        }
    }
    minPxX = static_cast<int32_t>(minX);
    minPxY = static_cast<int32_t>(minY);
    // One layer at offset -16 with 16-pixel tiles and 10 columns gives minX = -16, maxX = 144 and
    // pxWidth = 161; the size is never below 32.
    pxWidth = static_cast<int32_t>(std::max<int64_t>(maxX - minX + 1, 32));
    pxHeight = static_cast<int32_t>(std::max<int64_t>(maxY - minY + 1, 32));
}

void LayerList::removeSpritesOfType(const SpriteType* type)
{
    for (auto& l : layers)
        l->spriteList.sprites.remove_if([type](const Sprite& s) { return s.type == type; });
}
