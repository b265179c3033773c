#include "resources/Resources.h"

namespace {

wxImage placeholder(int size, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage img(size, size);
    img.SetRGB(wxRect(0, 0, size, size), r, g, b);
    return img;
}

}  // namespace

wxIconBundle appIcons()
{
    wxIconBundle bundle;
    for (int size : {48, 32, 16}) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(placeholder(size, 40, 120, 200)));
        bundle.AddIcon(icon);
    }
    return bundle;
}

wxImage appIcon(int size)
{
    return placeholder(size, 40, 120, 200);
}

wxImage mapFileIcon(int size)
{
    return placeholder(size, 200, 160, 40);
}

wxBitmap toolBitmap(ToolBitmap)
{
    return wxBitmap(placeholder(16, 128, 128, 128));
}
