/*
 * Replaces the document's sprite-type list and each layer's sprites, keeping whatever is not in
 * the document so that one swap serves apply and revert. The constructor takes the imported types
 * and builds new sprite lists re-pointed by type name. It then decides whether anything would
 * change. Whole lists are swapped, so every node keeps its address and each sprite stays attached
 * to the type object it was built against.
 */
#include "history/ReplaceSpriteTypesStep.h"

#include <map>
#include <string>
#include <utility>

#include "history/MemorySize.h"
#include "model/YarbMap.h"

bool ReplaceSpriteTypesStep::savesSameTypes(const std::list<SpriteType>& a, const std::list<SpriteType>& b)
{
    // Compared in order, so the same types in another order count as different.
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->name != j->name || i->createCode != j->createCode || i->imgPath.path != j->imgPath.path ||
            i->tileIndex != j->tileIndex)
            return false;
    return true;
}

ReplaceSpriteTypesStep::ReplaceSpriteTypesStep(DocumentChoices& choices, YarbMap& doc,
                                                               SpriteTypeList& imported, const wxString& label)
    : DocumentStep(choices),
      doc_(&doc),
      stripWidth_(imported.stripWidth),
      stripHeight_(imported.stripHeight),
      label_(label)
{
    restoresChoices = true;
    types_.swap(imported.types);
    // imported is left with no types, and its strip size is recomputed for that.
    imported.updateStripSize();
    selectedTypeAfter = nullptr;

    std::map<std::wstring, SpriteType*> byName;
    // A later type of the same name overwrites the entry: of two types named "a", sprites get the
    // second.
    for (SpriteType& t : types_) byName[t.name] = &t;
    bool spritesKept = true;
    for (auto& layer : doc.layerList.layers) {
        // A layer without sprites gets no entry and is never swapped.
        if (layer->spriteList.sprites.empty()) continue;
        std::list<Sprite> sprites;
        for (const Sprite& s : layer->spriteList.sprites) {
            // A sprite with no type, or whose type's name has no match, is dropped, which alone
            // makes the step change something.
            auto match = s.type ? byName.find(s.type->name) : byName.end();
            if (match == byName.end()) {
                spritesKept = false;
                continue;
            }
            // The sprites are copied, so the document's own sprites stay as they are until apply
            // swaps the lists.
            sprites.push_back(s);
            sprites.back().type = match->second;
        }
        sprites_.emplace_back(layer.get(), std::move(sprites));
    }
    // The same types by name and fields with every sprite kept would save the same map, but
    // the sprites would point to new objects: then nothing is replaced at all.
    changes_ = !spritesKept || !savesSameTypes(types_, doc.spriteTypeList.types);
}

DocumentChange ReplaceSpriteTypesStep::swap()
{
    SpriteTypeList& list = doc_->spriteTypeList;
    // The strip size is swapped with the types so that it always goes with the list it was read
    // with.
    list.types.swap(types_);  // nodes keep their addresses
    std::swap(list.stripWidth, stripWidth_);
    std::swap(list.stripHeight, stripHeight_);
    for (auto& [layer, sprites] : sprites_) layer->spriteList.sprites.swap(sprites);
    // Sprites may have been removed, so bounds are recomputed after every swap.
    doc_->layerList.updateBounds();
    return DocumentChange::of(DocumentChange::spriteTypes | DocumentChange::sprites);
}

size_t ReplaceSpriteTypesStep::memorySize() const
{
    size_t size = sizeof(*this) + memorySize::of(types_);
    for (const auto& entry : sprites_) size += sizeof(entry) + memorySize::of(entry.second);
    return size;
}
