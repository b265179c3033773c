/*
 * Supplies the exchange, comparison and size functions that SwapStep<SpriteTypeAccess> is built on
 * for a sprite type. std::swap trades the fields in place, so the object keeps its address.
 * savesSame compares only the fields a map file stores.
 */
#include "history/ModifySpriteTypeStep.h"

#include <utility>

#include <wx/intl.h>

#include "history/MemorySize.h"

DocumentChange SpriteTypeAccess::swap(SpriteType& type, SpriteType& value)
{
    std::swap(type, value);
    return DocumentChange::of(DocumentChange::spriteTypes | DocumentChange::sprites);
}

bool SpriteTypeAccess::savesSame(const SpriteType& type, const SpriteType& value)
{
    return type.name == value.name && type.createCode == value.createCode &&
           type.imgPath.path == value.imgPath.path && type.tileIndex == value.tileIndex;
}

size_t SpriteTypeAccess::heldBytes(const SpriteType& value)
{
    // The held copy is part of the step, so its sizeof is taken off and only its strings and
    // list-node overhead remain.
    return memorySize::of(value) - sizeof(value);
}

ModifySpriteTypeStep::ModifySpriteTypeStep(DocumentChoices& choices, SpriteType* type, const SpriteType& value)
    : SwapStep(choices, *type, value, _("modify sprite type"))
{
}
