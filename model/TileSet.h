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
    // written. On failure the tileset keeps everything it had before.
    bool loadFrom(const std::wstring& path, const ConvertedImages* converted = nullptr);
    // The same within what a document being read may still take; an image it loaded before is shared.
    bool loadFrom(const std::wstring& path, DocumentBudget& budget);
};
