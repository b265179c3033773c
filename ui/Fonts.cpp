/*
 * Names the face only when the system enumerates it; otherwise the fallback family chooses the
 * font.
 */
#include "ui/Fonts.h"

#include <wx/fontenum.h>

wxFont faceOrFamilyFont(int pointSize, const wxString& face, wxFontFamily fallback, bool bold)
{
    wxFontInfo info(pointSize);
    info.Bold(bold);
    if (wxFontEnumerator::IsValidFacename(face))
        info.FaceName(face);
    else
        info.Family(fallback);
    return wxFont(info);
}
