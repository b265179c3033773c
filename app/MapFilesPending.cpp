// Stand-ins used only while the map-file code is not in the tree yet (see app/CMakeLists.txt).
#include <wx/intl.h>
#include <wx/log.h>

#include "model/YarbMap.h"

bool YarbMap::loadFrom(const std::wstring& path)
{
    wxLogError(_("Error loading Yarb map from path: %s"), path);
    return false;
}

bool YarbMap::saveTo(const std::wstring& path)
{
    wxLogError(_("Error saving Yarb map at path: %s"), path);
    return false;
}
