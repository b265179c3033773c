/*
 * Fills a FileRequest from the message and wildcard and hands it to chooseFile. The two helpers
 * differ only in the save flag.
 */
#include "app/Prompter.h"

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
