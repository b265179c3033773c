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
    // failure the type keeps its previous image, path and index.
    bool loadFrom(int32_t frameIndex, const std::wstring& path, const ConvertedImages* converted = nullptr);
    // The same within what a document being read may still take; an image it loaded before is shared.
    bool loadFrom(int32_t frameIndex, const std::wstring& path, DocumentBudget& budget);
};

struct SpriteTypeList {
    std::list<SpriteType> types;
    int32_t stripWidth = 32;
    int32_t stripHeight = 32;

    SpriteTypeList() { updateStripSize(); }

    SpriteType* addType();
    void removeType(const SpriteType* type);
    void updateStripSize();
};
