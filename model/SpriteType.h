#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "model/AutoPath.h"
#include "model/Picture.h"

class ConvertedImages;
class DocumentBudget;

struct SpriteType {
    std::wstring name;
    std::wstring createCode;
    AutoPath imgPath;
    int32_t tileIndex = 0;
    Picture image;

    // Loads frame `frameIndex` of a strip, or the whole image when it is negative. The image
    // comes from `converted` when the document holds one of that path not yet written. On
    // failure the type keeps its previous image, path and index. An empty path makes a type
    // without an image, which is valid: it loads without a message and keeps the index. A
    // relative path is kept made absolute against `base` (empty: the working directory).
    bool loadFrom(int32_t frameIndex, const std::wstring& path, const ConvertedImages* converted = nullptr,
                  const std::wstring& base = {});
    // The same within what a document being read may still take; an image it loaded before is shared.
    bool loadFrom(int32_t frameIndex, const std::wstring& path, DocumentBudget& budget, const std::wstring& base = {});
};

// The box a sprite of `type` takes on a layer whose tiles are `tileSize` pixels wide: its image;
// for a type without an image (or no type) one tile, so it can be seen, picked and labelled; for
// an image that could not be read, a pixel.
struct SpriteBox {
    int32_t width = 1;
    int32_t height = 1;
};
SpriteBox spriteBox(const SpriteType* type, uint32_t tileSize);

struct SpriteTypeList {
    std::list<SpriteType> types;
    int32_t stripWidth = 32;
    int32_t stripHeight = 32;

    SpriteTypeList() { updateStripSize(); }

    SpriteType* addType();
    void removeType(const SpriteType* type);
    void updateStripSize();
};
