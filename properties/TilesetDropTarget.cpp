/*
 * Puts the first dropped file with a png extension, in any letter case, into the picker; when no
 * file has one, it warns with the first file's name and refuses the drop.
 */
#include "properties/TilesetDropTarget.h"

#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/log.h>

bool TilesetDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    for (const wxString& file : files) {
        if (wxFileName(file).GetExt().Lower() != "png") continue;
        picker_.SetPath(file);
        return true;
    }
    if (!files.empty())
        wxLogWarning(_("%s is not a PNG image: a tileset is a PNG image."), wxFileName(files[0]).GetFullName());
    return false;
}
