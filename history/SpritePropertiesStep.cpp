/*
 * Supplies the functions SwapStep<SpritePropertiesAccess> is built on for one sprite's property
 * map. The sprite is found by its index in the layer's sprite list and its map is exchanged with
 * one the step holds. When the index is past the list's end, swap does nothing and savesSame
 * reports no change.
 */
#include "history/SpritePropertiesStep.h"

#include <iterator>
#include <utility>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/Layer.h"

namespace {

// The sprite at `index` of a layer's sprites, or null when the list is shorter.
template <typename Sprites>
auto spriteAt(Sprites& sprites, size_t index)
{
    // std::next walks the list from its start, so the cost grows with the index.
    return index < sprites.size() ? &*std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index)) : nullptr;
}

}  // namespace

DocumentChange SpritePropertiesAccess::swap(Layer& layer, Value& value)
{
    Sprite* sprite = spriteAt(layer.spriteList.sprites, value.index);
    if (!sprite) return DocumentChange();
    // After the exchange the held map has the former properties, so the next call reverses this
    // one.
    sprite->properties.swap(value.properties);
    return DocumentChange::of(DocumentChange::sprites, &layer);
}

bool SpritePropertiesAccess::savesSame(const Layer& layer, const Value& value)
{
    const Sprite* sprite = spriteAt(layer.spriteList.sprites, value.index);
    // A sprite that is no longer there counts as unchanged.
    return !sprite || sprite->properties == value.properties;
}

size_t SpritePropertiesAccess::heldBytes(const Value& value)
{
    // The Value lives inside the step, so only the map entries' heap data is counted.
    return memorySize::of(value.properties);
}

SpritePropertiesStep::SpritePropertiesStep(DocumentChoices& choices, Layer* layer, size_t index,
                                           PropertyMap properties)
    : SwapStep(choices, *layer, Value{index, std::move(properties)}, _("sprite properties"))
{
}
