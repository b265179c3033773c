#pragma once
#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

// Pictures compiled into the program.
enum class ToolBitmap { pencil, bucket, selectRect, sprite };

// The application icon in 48, 32 and 16 pixels, set on every window.
wxIconBundle appIcons();
// The application icon in one of those sizes.
wxImage appIcon(int size);
// The map-file icon (48, 32 or 16 pixels), for the file association.
wxImage mapFileIcon(int size);
// 16 x 16 tool button pictures.
wxBitmap toolBitmap(ToolBitmap tool);
