#include "history/ReplaceSpriteTypes.h"

#include <wx/intl.h>

#include "history/ReplaceSpriteTypesStep.h"
#include "model/YarbMap.h"

void replaceSpriteTypes(YarbMap& doc, SpriteTypeList& imported, DocumentChoices& choices)
{
    // The same change the undoable import makes: the step goes at once with the old types.
    ReplaceSpriteTypesStep step(choices, doc, imported, _("import sprite types"));
    doc.changes.notify(step.apply());
}
