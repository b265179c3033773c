#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/Layer.h"
#include "model/Picture.h"
#include "model/Sprite.h"
#include "model/TileInfo.h"
#include "model/YarbMap.h"
#include "recovery/CellBuffer.h"
#include "recovery/Recovery.h"

namespace recovery {

// The document as capture() copied it: the fields a map file holds, its paths in the form the
// map file writes them (relative to the map's folder; absolute for a map without a file), and
// the converted strips it holds in memory. Nothing in it points into the document.
class Capture {
public:
    Capture() = default;
    // The cell buffers are kept for the next capture.
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    struct Sprite {
        uint32_t type = noType;  // index in spriteTypes
        int32_t pxX = 0;
        int32_t pxY = 0;
        PropertyMap properties;
    };
    static constexpr uint32_t noType = UINT32_MAX;

    struct Layer {
        // The tileset by its path alone, in the written form.
        LayerSettings settings;
        uint32_t width = 0;
        uint32_t height = 0;
        CellBuffer cells;  // row-major, as the layer's grid
        TerrainCells terrainCells;
        std::vector<Sprite> sprites;
    };

    struct SpriteType {
        std::wstring name;
        std::wstring createCode;
        std::wstring imgPath;
        int32_t tileIndex = 0;
    };

    struct Image {
        std::wstring path;
        Picture picture;
        std::string png;
    };

    Description description;
    // Each capture has a number of its own, higher than any before it: a capture taken before
    // the document was saved or discarded is recognised and not written.
    uint64_t serial = 0;
    // Paths of MapSettings and ImportExport hold their written form too.
    MapSettings map;
    ImportExport importExport;
    std::vector<SpriteType> spriteTypes;
    std::vector<Layer> layers;
    std::wstring customCode;
    std::map<std::wstring, std::wstring> customValues;
    uint32_t uidCounter = 1;
    std::vector<Image> images;
};

// The number the next capture would get minus one: every capture taken so far has at most this.
uint64_t lastCaptureSerial();

}  // namespace recovery
