/*
 * Hands out the application, map-file and tool pictures that are compiled into the program as XPM
 * data, as wx icons, images and bitmaps. One table pairs each icon size with its application and
 * map-file picture. iconSizes, appIcons and pick all walk that table in order, so it has to stay
 * sorted by ascending size.
 */
#include "resources/Resources.h"

#include <wx/icon.h>

// Drawn by make_pictures.py.
#include "resources/app_128.xpm"
#include "resources/app_16.xpm"
#include "resources/app_256.xpm"
#include "resources/app_32.xpm"
#include "resources/app_48.xpm"
#include "resources/app_64.xpm"
#include "resources/map_file_128.xpm"
#include "resources/map_file_16.xpm"
#include "resources/map_file_256.xpm"
#include "resources/map_file_32.xpm"
#include "resources/map_file_48.xpm"
#include "resources/map_file_64.xpm"
#include "resources/tool_bucket.xpm"
#include "resources/tool_pencil.xpm"
#include "resources/tool_select_rect.xpm"
#include "resources/tool_sprite.xpm"
#include "resources/tool_terrain.xpm"

namespace {

// One row of the icon table: a size in pixels and the XPM data for both pictures at that size.
struct IconPictures {
    int size;
    const char* const* app;
    const char* const* mapFile;
};

const IconPictures icons[] = {
    {16, app_16_xpm, map_file_16_xpm},    {32, app_32_xpm, map_file_32_xpm},
    {48, app_48_xpm, map_file_48_xpm},    {64, app_64_xpm, map_file_64_xpm},
    {128, app_128_xpm, map_file_128_xpm}, {256, app_256_xpm, map_file_256_xpm},
};

const IconPictures& pick(int size)
{
    // Starts from the smallest row, so any size below 16 gets the 16-pixel picture. Each row not
    // larger than the asked size then replaces it: 100 gives 64, 48 gives 48 and 300 gives 256.
    const IconPictures* best = &icons[0];
    for (const IconPictures& p : icons)
        if (p.size <= size) best = &p;
    return *best;
}

}  // namespace

const std::vector<int>& iconSizes()
{
    // Built once, on the first call, from the table in its order.
    static const std::vector<int> sizes = [] {
        std::vector<int> v;
        for (const IconPictures& p : icons) v.push_back(p.size);
        return v;
    }();
    return sizes;
}

wxIconBundle appIcons()
{
    wxIconBundle bundle;
    // One icon per table row goes into the bundle, so windows can pick the size they need.
    for (const IconPictures& p : icons) bundle.AddIcon(wxIcon(p.app));
    return bundle;
}

wxImage appIcon(int size)
{
    return wxImage(pick(size).app);
}

wxImage mapFileIcon(int size)
{
    return wxImage(pick(size).mapFile);
}

wxBitmap toolBitmap(ToolBitmap tool)
{
    switch (tool) {
    case ToolBitmap::bucket: return wxBitmap(tool_bucket_xpm);
    case ToolBitmap::selectRect: return wxBitmap(tool_select_rect_xpm);
    case ToolBitmap::sprite: return wxBitmap(tool_sprite_xpm);
    case ToolBitmap::terrain: return wxBitmap(tool_terrain_xpm);
    case ToolBitmap::pencil: break;
    }
    // pencil, and any value that none of the other cases names, get the pencil picture.
    return wxBitmap(tool_pencil_xpm);
}
