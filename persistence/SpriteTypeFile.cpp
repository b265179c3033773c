#include "persistence/SpriteTypeFile.h"

#include <map>
#include <string>

#include "model/EditingState.h"
#include "model/YarbMap.h"

void replaceSpriteTypes(YarbMap& doc, SpriteTypeList& imported)
{
    std::map<std::wstring, SpriteType*> byName;
    for (SpriteType& t : imported.types) byName[t.name] = &t;

    for (auto& layer : doc.layerList.layers) {
        auto& sprites = layer->spriteList.sprites;
        for (auto it = sprites.begin(); it != sprites.end();) {
            auto match = it->type ? byName.find(it->type->name) : byName.end();
            if (match == byName.end()) {
                it = sprites.erase(it);
            } else {
                it->type = match->second;
                ++it;
            }
        }
    }
    editingState().selectedSpriteType = nullptr;
    doc.spriteTypeList.types.swap(imported.types);
    doc.spriteTypeList.stripWidth = imported.stripWidth;
    doc.spriteTypeList.stripHeight = imported.stripHeight;
    imported.types.clear();
    imported.updateStripSize();
    doc.layerList.updateBounds();
}
