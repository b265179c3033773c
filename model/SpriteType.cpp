/*
 * Loads a sprite type's image, whole or as one square frame of a horizontal strip, and measures
 * the box a sprite takes and the size of a strip holding every type's image side by side. Images
 * go through a DocumentBudget, which reports why a load was refused; a failed load keeps the
 * type's previous image, path and index.
 */
#include "model/SpriteType.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/DocumentBudget.h"

SpriteBox spriteBox(const SpriteType* type, uint32_t tileSize)
{
    if (type && type->image.isOk()) return {type->image.width(), type->image.height()};
    // With no image, no type or a type without an image path gives a tileSize square, clamped to
    // INT32_MAX; a type whose image path did not load gives an empty box.
    if ((!type || type->imgPath.empty()) && tileSize > 0) {
        const int32_t side = static_cast<int32_t>(std::min<uint32_t>(tileSize, INT32_MAX));
        return {side, side};
    }
    return {};
}

bool SpriteType::loadFrom(int32_t frameIndex, const std::wstring& p, const ConvertedImages* converted,
                          const std::wstring& base)
{
    // A budget made for this one load, over the given converted images.
    DocumentBudget alone(converted);
    return loadFrom(frameIndex, p, alone, base);
}

bool SpriteType::loadFrom(int32_t frameIndex, const std::wstring& p, DocumentBudget& budget, const std::wstring& base)
{
    if (p.empty()) {
        // A type without an image is drawn as a box; there is nothing to read and nothing wrong.
        image = Picture();
        imgPath.set(p, base);
        tileIndex = frameIndex;
        return true;
    }
    Picture img;
    if (!budget.loadImage(p, img)) {
        if (!budget.problem().empty()) wxLogError("%s", budget.problem());
        else wxLogError(_("Error loading sprite image at path: %s"), p);
        return false;
    }
    const int w = img.width(), h = img.height();
    if (h < 1) {
        wxLogError(_("Error, image height/tile dimension is < 1 for sprite image at path: %s"), p);
        return false;
    }
    if (w < 1) {
        wxLogError(_("Error, image width is < 1 for sprite image at path: %s"), p);
        return false;
    }
    int32_t index = frameIndex;
    // A frame index reads the image as square frames of side h, and an index past the last frame
    // picks the last: a 64 by 16 image with index 7 has 4 frames, so index 3 and the part at x 48,
    // 16 by 16.
    if (frameIndex >= 0) {
        if (w % h != 0) {
            wxLogError(_("Error, image's last tile is not square (%d vs %d), the image width is not a multiple of "
                         "it's height.\nSelect the Single Sprite option if the intention is to load a single "
                         "frame.\nImage path: %s"),
                       w % h, h, p);
            return false;
        }
        index = std::min(frameIndex, w / h - 1);
        image = img.part(h * index, 0, h, h);
    } else {
        image = img;
    }
    // Path and index are set only after every check has passed.
    imgPath.set(p, base);
    tileIndex = index;
    return true;
}

SpriteType* SpriteTypeList::addType()
{
    types.emplace_back();
    return &types.back();
}

void SpriteTypeList::removeType(const SpriteType* type)
{
    types.remove_if([type](const SpriteType& t) { return &t == type; });
}

void SpriteTypeList::updateStripSize()
{
    stripWidth = 0;
    stripHeight = 0;
    for (const SpriteType& t : types) {
        // A type without an image takes 1 by 1 in the strip.
        const int w = t.image.isOk() ? t.image.width() : 1;
        const int h = t.image.isOk() ? t.image.height() : 1;
        stripWidth += w;
        stripHeight = std::max(stripHeight, h);
    }
    stripWidth = std::max(stripWidth, 32);
    stripHeight = std::max(stripHeight, 32);
}
