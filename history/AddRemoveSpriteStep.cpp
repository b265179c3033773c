/*
 * Keeps a copy of one sprite and its index in a layer's sprite list, and inserts or erases it
 * there depending on direction. The adding form always targets the end of the list as it was when
 * the step was made.
 */
#include "history/AddRemoveSpriteStep.h"

#include <iterator>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/Layer.h"

AddRemoveSpriteStep::AddRemoveSpriteStep(DocumentChoices& choices, Layer* layer, const Sprite& sprite)
    : DocumentStep(choices),
      layer_(layer),
      index_(layer->spriteList.sprites.size()),
      sprite_(sprite),
      adding_(true)
{
}

AddRemoveSpriteStep::AddRemoveSpriteStep(DocumentChoices& choices, Layer* layer, size_t index)
    : DocumentStep(choices), layer_(layer), index_(index), adding_(false)
{
    const auto& sprites = layer->spriteList.sprites;
    // An index past the list makes valid_ false; the step then changes nothing, and both
    // directions return an empty change.
    valid_ = index < sprites.size();
    if (valid_) sprite_ = *std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index));
}

DocumentChange AddRemoveSpriteStep::insert()
{
    auto& sprites = layer_->spriteList.sprites;
    // Inserting at an index_ equal to the size appends; beyond it, nothing is inserted.
    if (index_ > sprites.size()) return DocumentChange();
    sprites.insert(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index_)), sprite_);
    return DocumentChange::of(DocumentChange::sprites, layer_);
}

DocumentChange AddRemoveSpriteStep::remove()
{
    auto& sprites = layer_->spriteList.sprites;
    if (index_ >= sprites.size()) return DocumentChange();
    sprites.erase(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index_)));
    return DocumentChange::of(DocumentChange::sprites, layer_);
}

DocumentChange AddRemoveSpriteStep::doApply()
{
    if (!valid_) return DocumentChange();
    return adding_ ? insert() : remove();
}

DocumentChange AddRemoveSpriteStep::doRevert()
{
    if (!valid_) return DocumentChange();
    return adding_ ? remove() : insert();
}

size_t AddRemoveSpriteStep::memorySize() const
{
    // memorySize::of(sprite_) stands in for sizeof(sprite_), which sizeof(*this) already holds.
    return sizeof(*this) + memorySize::of(sprite_) - sizeof(sprite_);
}

wxString AddRemoveSpriteStep::name() const
{
    return adding_ ? _("add sprite") : _("remove sprite");
}
