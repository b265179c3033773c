#include "history/AddRemoveSpriteStep.h"

#include <iterator>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/DocumentChange.h"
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
    valid_ = index < sprites.size();
    if (valid_) sprite_ = *std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index));
}

void AddRemoveSpriteStep::insert()
{
    auto& sprites = layer_->spriteList.sprites;
    if (index_ > sprites.size()) return;
    sprites.insert(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index_)), sprite_);
    notifyDocumentChange(DocumentChange::sprites, layer_);
}

void AddRemoveSpriteStep::remove()
{
    auto& sprites = layer_->spriteList.sprites;
    if (index_ >= sprites.size()) return;
    sprites.erase(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index_)));
    notifyDocumentChange(DocumentChange::sprites, layer_);
}

void AddRemoveSpriteStep::apply()
{
    if (!valid_) return;
    if (adding_)
        insert();
    else
        remove();
}

void AddRemoveSpriteStep::revert()
{
    if (!valid_) return;
    if (adding_)
        remove();
    else
        insert();
}

size_t AddRemoveSpriteStep::memorySize() const
{
    return sizeof(*this) + memorySize::of(sprite_) - sizeof(sprite_);
}

wxString AddRemoveSpriteStep::name() const
{
    return adding_ ? _("add sprite") : _("remove sprite");
}
