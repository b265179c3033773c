#include "model/ImageLoading.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

bool loadImageFile(const std::wstring& path, wxImage& out)
{
    static const bool handlersReady = [] {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        return true;
    }();
    (void)handlersReady;
    if (path.empty() || !wxFileName::FileExists(path)) return false;
    wxLogNull quiet;  // the callers report failures with their own messages
    wxImage img;
    if (!img.LoadFile(path, wxBITMAP_TYPE_ANY) || !img.IsOk()) return false;
    out = img;
    return true;
}
