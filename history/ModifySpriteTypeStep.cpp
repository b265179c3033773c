#include "history/ModifySpriteTypeStep.h"

#include <utility>

#include <wx/intl.h>

#include "history/MemorySize.h"
#include "model/DocumentChange.h"

ModifySpriteTypeStep::ModifySpriteTypeStep(DocumentChoices& choices, SpriteType* type,
                                                           const SpriteType& value)
    : DocumentStep(choices), type_(type), other_(value)
{
    changes_ = type->name != value.name || type->createCode != value.createCode ||
               type->imgPath.path != value.imgPath.path || type->tileIndex != value.tileIndex;
}

void ModifySpriteTypeStep::swap()
{
    std::swap(*type_, other_);
    notifyDocumentChange(DocumentChange::spriteTypes | DocumentChange::sprites);
}

size_t ModifySpriteTypeStep::memorySize() const
{
    return sizeof(*this) + memorySize::of(other_) - sizeof(other_);
}

wxString ModifySpriteTypeStep::name() const
{
    return _("modify sprite type");
}
