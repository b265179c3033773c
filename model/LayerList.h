#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "model/Layer.h"

class YarbMap;
struct SpriteType;

class LayerList {
public:
    YarbMap* owner = nullptr;
    std::list<std::unique_ptr<Layer>> layers;  // top layer first
    int32_t minPxX = 0;
    int32_t minPxY = 0;
    int32_t pxWidth = 32;
    int32_t pxHeight = 32;

    explicit LayerList(YarbMap* owner = nullptr) : owner(owner) {}
    LayerList(const LayerList&) = delete;
    LayerList& operator=(const LayerList&) = delete;

    Layer* addLayer();
    // A layer as addLayer makes it (base size, base tileset, a name no other layer has), not yet
    // in the list.
    std::unique_ptr<Layer> makeLayer() const;
    // `wanted`, or, when another layer than `except` has that name or one that becomes the same
    // identifier or constant in the generated code, `wanted` followed by " 2", " 3"... (LayerNames
    // names many layers at once).
    std::wstring uniqueName(const std::wstring& wanted, const Layer* except = nullptr) const;
    // Removes `layer`; when it was `currentLayer`, the layer after it (or the first) becomes current.
    void removeLayer(Layer* layer, Layer*& currentLayer);
    void moveLayerUp(Layer* layer);
    void moveLayerDown(Layer* layer);
    void clear();
    void updateBounds();
    void removeSpritesOfType(const SpriteType* type);

    // Position of a layer in the list, or end().
    std::list<std::unique_ptr<Layer>>::iterator find(const Layer* layer);
    // Index of a layer from the top, or size() when it is not in the list.
    size_t indexOf(const Layer* layer) const;
    // Puts a detached layer back at `index` (the end when past it); the layer keeps its address.
    void insertAt(size_t index, std::unique_ptr<Layer> layer);
    // Takes a layer out of the list without destroying it; null when it is not there.
    std::unique_ptr<Layer> detach(const Layer* layer);
    size_t size() const { return layers.size(); }
    Layer* front() const { return layers.empty() ? nullptr : layers.front().get(); }
};
