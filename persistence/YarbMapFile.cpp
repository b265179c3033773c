// The document's own load and save.
#include <exception>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/YarbMap.h"
#include "persistence/XmlArchive.h"

bool YarbMap::saveTo(const std::wstring& path)
{
    try {
        if (!vx::serialization::saveXML("YarbMap", path, *this, true)) {
            wxLogError(_("Error saving Yarb map at path: %s"), path);
            return false;
        }
    } catch (const std::exception& e) {
        wxLogError(_("Exception saving Yarb map from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
        return false;
    }
    return true;
}

bool YarbMap::loadFrom(const std::wstring& path)
{
    try {
        if (vx::serialization::loadXML("YarbMap", path, *this)) return true;
        wxLogError(_("There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover "
                     "an older version oryou can at least reimport the layers' CSVs in the Import/Export tab or\nyou "
                     "can edit the .yarb (is XML) and change all '4294967295' to '-1'\n\n"));
        wxLogError(_("Error loading Yarb map from path: %s"), path);
    } catch (const std::exception& e) {
        wxLogError(_("There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover "
                     "an older version or\nyou can at least reimport the layers' CSVs in the Import/Export tab or\n"
                     "you can edit the .yarb (is XML) and change all '4294967295' to '-1'\n\n"));
        wxLogError(_("Exception loading Yarb map from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
    }
    return false;
}
