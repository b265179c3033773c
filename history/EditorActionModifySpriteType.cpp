/*
 * Replaces a sprite type's fields with a held value by swapping the two, so one swap both applies
 * and reverts the step; each swap reports sprite types and sprites as changed.
 */
#include "history/EditorActionModifySpriteType.h"

#include <utility>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/DocumentChange.h"

EditorActionModifySpriteType::EditorActionModifySpriteType(DocumentChoices& choices, SpriteType* type,
                                                           const SpriteType& value)
    : EditorDocumentAction(choices), type_(type), other_(value)
{
    // Only the name, create code, image path and tile index count as a change; a value equal in
    // these four leaves changes_ false.
    changes_ = type->name != value.name || type->createCode != value.createCode ||
               type->imgPath.path != value.imgPath.path || type->tileIndex != value.tileIndex;
}

void EditorActionModifySpriteType::swap()
{
    std::swap(*type_, other_);
    notifyDocumentChange(DocumentChange::spriteTypes | DocumentChange::sprites);
}

size_t EditorActionModifySpriteType::memorySize() const
{
    // The held copy is counted by its own measure instead of its plain size, which sizeof(*this)
    // already includes.
    return sizeof(*this) + memorySize::of(other_) - sizeof(other_);
}

wxString EditorActionModifySpriteType::name() const
{
    return _("modify sprite type");
}
