#include "editor/MapDropTarget.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "document/MapKind.h"
#include "editor/EditorFrame.h"

bool MapDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    for (const wxString& file : files) {
        if (mapKindOf(file) == MapKind::none) continue;
        // Questions are not asked while the other program waits for the drop to finish.
        EditorFrame& frame = frame_;
        frame.CallAfter([&frame, file] { frame.loadMapAsked(file); });
        return true;
    }
    if (!files.empty())
        wxLogWarning(_("%s is not a map the editor can open."), wxFileName(files[0]).GetFullName());
    return false;
}
