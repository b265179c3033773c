#include "history/SpritePropertiesStep.h"

#include <iterator>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"

SpritePropertiesStep::SpritePropertiesStep(DocumentChoices& choices, Layer* layer, size_t index,
                                                           PropertyMap before, PropertyMap after)
    : DocumentStep(choices), layer_(layer), index_(index), before_(std::move(before)), after_(std::move(after))
{
}

void SpritePropertiesStep::set(const PropertyMap& properties)
{
    if (!layer_ || index_ >= layer_->spriteList.sprites.size()) return;
    std::next(layer_->spriteList.sprites.begin(), static_cast<std::ptrdiff_t>(index_))->properties = properties;
    notifyDocumentChange(DocumentChange::sprites, layer_);
}

size_t SpritePropertiesStep::memorySize() const
{
    return sizeof(*this) + memorySize::of(before_) + memorySize::of(after_);
}

wxString SpritePropertiesStep::name() const
{
    return _("sprite properties");
}
