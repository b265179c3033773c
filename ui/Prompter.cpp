/*
 * Holds the one installed Prompter in a file-level pointer and builds the file-choosing helpers on
 * top of the virtual chooseFile, so any installed prompter sees these calls as chooseFile calls
 * with a filled-in FileRequest.
 */
#include "ui/Prompter.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace {
Prompter* installed = nullptr;
}

Prompter& installedPrompter()
{
    // Dereferences without a check, so usePrompter must have installed a prompter first.
    return *installed;
}

void usePrompter(Prompter* prompter)
{
    installed = prompter;
}

wxString Prompter::choosePath(wxWindow* parent, const FileRequest& request)
{
    const wxString chosen = chooseFile(parent, request);
    // The choice is returned as it is after a cancel, from an open dialog, or when the request has
    // no extension to add.
    if (chosen.empty() || !request.save || request.extension.empty()) return chosen;
    wxFileName name(chosen);
    // A name that already has any extension keeps it, even if it differs from the requested one.
    if (!name.GetExt().empty()) return chosen;
    name.SetExt(request.extension);
    // The dialog asked about the name as typed, not about this one.
    if (name.Exists() &&
        !askYesNo(parent,
                  wxString::Format(_("A file named \"%s\" already exists. Do you want to replace it?"),
                                   name.GetFullName()),
                  false))
        return wxString();
    // For example, "map" chosen in save mode with extension "yarb" becomes "map.yarb" in the same
    // folder.
    return name.GetFullPath();
}

wxString Prompter::chooseOpenFile(wxWindow* parent, const wxString& message, const wxString& wildcard)
{
    FileRequest r;
    r.message = message;
    r.wildcard = wildcard;
    return chooseFile(parent, r);
}

wxString Prompter::chooseSaveFile(wxWindow* parent, const wxString& message, const wxString& wildcard)
{
    FileRequest r;
    r.message = message;
    r.wildcard = wildcard;
    r.save = true;
    return chooseFile(parent, r);
}
