/*
 * Moves one sprite type node by splice between the document's type list and the one-element list
 * detached_, so the SpriteType keeps its address. Removal first takes every sprite of the type out
 * of all layers, recording each one's layer and original index. Insertion splices the type back
 * and reinserts those sprites. A non-empty detached_ marks the type as out of the document.
 */
#include "history/AddRemoveSpriteTypeStep.h"

#include <algorithm>
#include <iterator>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/YarbMap.h"

namespace {

std::list<SpriteType>::iterator at(std::list<SpriteType>& types, size_t index)
{
    // An index past the end is clamped, so the node goes to the end.
    return std::next(types.begin(), static_cast<std::ptrdiff_t>(std::min(index, types.size())));
}

}  // namespace

AddRemoveSpriteTypeStep::AddRemoveSpriteTypeStep(DocumentChoices& choices, YarbMap& doc,
                                                                 const SpriteType& type)
    : DocumentStep(choices), doc_(&doc), index_(doc.spriteTypeList.types.size()), adding_(true)
{
    restoresChoices = true;
    detached_.push_back(type);
    // type_ points into detached_; the splice in insert keeps that address valid in the document's
    // list.
    type_ = &detached_.front();
}

AddRemoveSpriteTypeStep::AddRemoveSpriteTypeStep(DocumentChoices& choices, YarbMap& doc,
                                                                 SpriteType* type)
    : DocumentStep(choices), doc_(&doc), adding_(false)
{
    restoresChoices = true;
    size_t index = 0;
    // The type is found by address. A type not in the list leaves type_ null, so the step changes
    // nothing, and leaves the selection as it is.
    for (SpriteType& t : doc.spriteTypeList.types) {
        if (&t == type) {
            type_ = type;
            index_ = index;
            selectedTypeAfter = nullptr;
            return;
        }
        ++index;
    }
}

DocumentChange AddRemoveSpriteTypeStep::insert()
{
    if (detached_.empty()) return DocumentChange();
    std::list<SpriteType>& types = doc_->spriteTypeList.types;
    types.splice(at(types, index_), detached_);  // the node moves, the address stays
    // Back at their places in increasing order, so every index is that of the list as it was.
    for (RemovedSprite& r : sprites_) {
        auto& sprites = r.layer->spriteList.sprites;
        // Sprites at 1 and 3 of [a, X, b, X] left [a, b]; inserting at 1 and then at 3 rebuilds
        // [a, X, b, X].
        sprites.insert(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(std::min(r.index, sprites.size()))),
                       std::move(r.sprite));
    }
    const bool hadSprites = !sprites_.empty();
    sprites_.clear();
    return DocumentChange::of(DocumentChange::spriteTypes | (hadSprites ? DocumentChange::sprites : 0u));
}

DocumentChange AddRemoveSpriteTypeStep::remove()
{
    // There is nothing to do when the type was not found or is already out.
    if (!type_ || !detached_.empty()) return DocumentChange();
    std::list<SpriteType>& types = doc_->spriteTypeList.types;
    // Sprites first: they point to the type.
    sprites_.clear();
    for (auto& layer : doc_->layerList.layers) {
        auto& sprites = layer->spriteList.sprites;
        size_t index = 0;
        // index advances on every pass, whether a sprite was erased or not, so it records the
        // position in the list before any removal.
        for (auto it = sprites.begin(); it != sprites.end(); ++index) {
            if (it->type == type_) {
                sprites_.push_back({layer.get(), index, std::move(*it)});
                it = sprites.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto it = types.begin(); it != types.end(); ++it) {
        if (&*it == type_) {
            detached_.splice(detached_.begin(), types, it);
            break;
        }
    }
    return DocumentChange::of(DocumentChange::spriteTypes | (sprites_.empty() ? 0u : DocumentChange::sprites));
}

DocumentChange AddRemoveSpriteTypeStep::doApply()
{
    return adding_ ? insert() : remove();
}

DocumentChange AddRemoveSpriteTypeStep::doRevert()
{
    return adding_ ? remove() : insert();
}

size_t AddRemoveSpriteTypeStep::memorySize() const
{
    size_t size = sizeof(*this) + memorySize::of(detached_);
    for (const RemovedSprite& r : sprites_) size += sizeof(r) + memorySize::of(r.sprite) - sizeof(r.sprite);
    return size;
}

wxString AddRemoveSpriteTypeStep::name() const
{
    return adding_ ? _("add sprite type") : _("remove sprite type");
}
