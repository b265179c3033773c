#include "document/MapKind.h"

#include <wx/filename.h>

MapKind mapKindOf(const wxString& path)
{
    const wxString name = wxFileName(path).GetFullName().Lower();
    if (name.EndsWith(".yarb") || name.EndsWith(".yarb.bak")) return MapKind::yarb;
    if (name.EndsWith(".tmx")) return MapKind::tiled;
    return MapKind::none;
}
