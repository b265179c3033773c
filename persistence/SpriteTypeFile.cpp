#include "persistence/SpriteTypeFile.h"

#include <wx/intl.h>

#include "history/EditorActionReplaceSpriteTypes.h"
#include "model/YarbMap.h"

void replaceSpriteTypes(YarbMap& doc, SpriteTypeList& imported)
{
    // The same change the undoable import makes, here without a history: the step goes at
    // once with the old types.
    EditorActionReplaceSpriteTypes step(doc, imported, _("import sprite types"));
    step.redo();
}
