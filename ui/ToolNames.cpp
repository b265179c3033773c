/*
 * Maps the built-in tools to translated names and to single letters; toolKey and toolForKey read
 * the same table indexed by tool, so they agree.
 */
#include "ui/ToolNames.h"

#include <wx/intl.h>

namespace {

// Indexed by EditorSettings::Tool, so the letters follow the order of the enum's first
// builtInToolCount values.
const char toolKeys[builtInToolCount] = {'B', 'F', 'S', 'O', 'T'};

}  // namespace

wxString toolLabel(EditorSettings::Tool tool)
{
    switch (tool) {
    case EditorSettings::toolPencil: return _("Tile pencil tool");
    case EditorSettings::toolBucket: return _("Tile bucket tool");
    case EditorSettings::toolSelection: return _("Tile selection tool");
    case EditorSettings::toolSprite: return _("Sprite add tool");
    case EditorSettings::toolTerrain: return _("Terrain tool");
    // Tools past the built-in ones get an empty name.
    default: return wxString();
    }
}

wxString toolKey(EditorSettings::Tool tool)
{
    return tool >= 0 && tool < builtInToolCount ? wxString(toolKeys[tool]) : wxString();
}

std::optional<EditorSettings::Tool> toolForKey(int keyCode)
{
    // Lower-case letters become upper case: 'f' (102) minus 32 gives 'F', the bucket.
    if (keyCode >= 'a' && keyCode <= 'z') keyCode -= 'a' - 'A';
    for (int i = 0; i < builtInToolCount; ++i)
        if (keyCode == toolKeys[i]) return static_cast<EditorSettings::Tool>(i);
    return std::nullopt;
}
