#pragma once
#include <vector>

#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

// Pictures compiled into the program.
enum class ToolBitmap { pencil, bucket, selectRect, sprite, terrain };

// The sizes the application and map-file icons are drawn at: 16, 32, 48, 64, 128 and 256 pixels.
const std::vector<int>& iconSizes();
// The application icon in every size, set on every window.
wxIconBundle appIcons();
// The application icon in one of the icon sizes (the nearest smaller one for any other size).
wxImage appIcon(int size);
// The map-file icon in one of the icon sizes, for the file association.
wxImage mapFileIcon(int size);
// 16 x 16 tool button pictures.
wxBitmap toolBitmap(ToolBitmap tool);
