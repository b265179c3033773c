#include "ui/ToolNames.h"

#include <wx/intl.h>

namespace {

// T stays free for a terrain tool.
const char toolKeys[builtInToolCount] = {'B', 'F', 'S', 'O'};

}  // namespace

wxString toolLabel(int tool)
{
    switch (tool) {
    case 0: return _("Tile pencil tool");
    case 1: return _("Tile bucket tool");
    case 2: return _("Tile selection tool");
    case 3: return _("Sprite add tool");
    default: return wxString();
    }
}

wxString toolKey(int tool)
{
    return tool >= 0 && tool < builtInToolCount ? wxString(toolKeys[tool]) : wxString();
}

int toolForKey(int keyCode)
{
    if (keyCode >= 'a' && keyCode <= 'z') keyCode -= 'a' - 'A';
    for (int i = 0; i < builtInToolCount; ++i)
        if (keyCode == toolKeys[i]) return i;
    return -1;
}
