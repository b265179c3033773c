#pragma once
#include <cstdint>
#include <string>

#include "model/AutoPath.h"
#include "model/Picture.h"

class ConvertedImages;
class DocumentBudget;

// A layer's tileset: a horizontal strip of square tiles whose edge is the image height.
struct TileSet {
    AutoPath path;
    Picture image;
    uint32_t tileSize = 0;
    int32_t tileCount = 0;

    // Loads the strip, from `converted` when the document holds a strip of that path not yet
    // written. On failure the tileset keeps everything it had before. A relative path is kept
    // made absolute against `base` (empty: the working directory).
    bool loadFrom(const std::wstring& path, const ConvertedImages* converted = nullptr, const std::wstring& base = {});
    // The same within what a document being read may still take; an image it loaded before is shared.
    bool loadFrom(const std::wstring& path, DocumentBudget& budget, const std::wstring& base = {});
};
