#include "resources/Resources.h"

#include <wx/icon.h>

// Drawn by make_pictures.py.
#include "resources/app_16.xpm"
#include "resources/app_32.xpm"
#include "resources/app_48.xpm"
#include "resources/map_file_16.xpm"
#include "resources/map_file_32.xpm"
#include "resources/map_file_48.xpm"
#include "resources/tool_bucket.xpm"
#include "resources/tool_pencil.xpm"
#include "resources/tool_select_rect.xpm"
#include "resources/tool_sprite.xpm"

namespace {

const char* const* pick(int size, const char* const* x48, const char* const* x32, const char* const* x16)
{
    return size >= 48 ? x48 : size >= 32 ? x32 : x16;
}

}  // namespace

wxIconBundle appIcons()
{
    wxIconBundle bundle;
    for (int size : {48, 32, 16}) bundle.AddIcon(wxIcon(pick(size, app_48_xpm, app_32_xpm, app_16_xpm)));
    return bundle;
}

wxImage appIcon(int size)
{
    return wxImage(pick(size, app_48_xpm, app_32_xpm, app_16_xpm));
}

wxImage mapFileIcon(int size)
{
    return wxImage(pick(size, map_file_48_xpm, map_file_32_xpm, map_file_16_xpm));
}

wxBitmap toolBitmap(ToolBitmap tool)
{
    switch (tool) {
    case ToolBitmap::bucket: return wxBitmap(tool_bucket_xpm);
    case ToolBitmap::selectRect: return wxBitmap(tool_select_rect_xpm);
    case ToolBitmap::sprite: return wxBitmap(tool_sprite_xpm);
    case ToolBitmap::pencil: break;
    }
    return wxBitmap(tool_pencil_xpm);
}
