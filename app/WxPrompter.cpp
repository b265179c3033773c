/*
 * Answers each Prompter question with a modal toolkit dialog: message boxes for yes/no and save
 * choices, file and folder pickers, the default browser, an address dialog, the about box and a
 * progress dialog. The message boxes take their caption from caption(). A cancelled file or folder
 * picker returns an empty string, so callers test the path for emptiness rather than a separate
 * flag.
 */
#include "app/WxPrompter.h"

#include <wx/aboutdlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "app/AddressDialog.h"
#include "app/ProgressDialog.h"

wxString WxPrompter::caption()
{
    return "Yarb";
}

bool WxPrompter::askYesNo(wxWindow* parent, const wxString& message, bool defaultYes)
{
    // The default button follows defaultYes, so Enter gives the expected answer; any result other
    // than wxYES, closing the box included, counts as no.
    const long style = wxYES_NO | (defaultYes ? wxYES_DEFAULT : wxNO_DEFAULT);
    return wxMessageBox(message, caption(), style, parent) == wxYES;
}

Prompter::SaveChoice WxPrompter::askSaveChanges(wxWindow* parent, const wxString& message)
{
    wxMessageDialog dialog(parent, message, caption(), wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_WARNING);
    dialog.SetYesNoCancelLabels(_("Save"), _("Don't Save"), _("Cancel"));
    // The Yes, No and Cancel buttons carry the Save, Don't Save and Cancel labels; any other
    // result, such as closing the dialog, is taken as cancel.
    switch (dialog.ShowModal()) {
    case wxID_YES: return SaveChoice::save;
    case wxID_NO: return SaveChoice::dontSave;
    default: return SaveChoice::cancel;
    }
}

wxString WxPrompter::chooseFile(wxWindow* parent, const FileRequest& request)
{
    // Saving asks before overwriting an existing file; opening accepts only files that exist.
    const long style = request.save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dialog(parent, request.message, request.defaultDir, request.defaultFile, request.wildcard, style,
                        wxDefaultPosition, wxDefaultSize, request.name);
    if (dialog.ShowModal() != wxID_OK) return wxString();
    return dialog.GetPath();
}

wxString WxPrompter::chooseDir(wxWindow* parent, const wxString& message, const wxString& defaultPath)
{
    wxDirDialog dialog(parent, message, defaultPath);
    if (dialog.ShowModal() != wxID_OK) return wxString();
    return dialog.GetPath();
}

int WxPrompter::showModal(wxDialog& dialog)
{
    return dialog.ShowModal();
}

bool WxPrompter::openUrl(const wxString& url)
{
    // The toolkit's own failure message names a system error, not the page: the caller shows
    // the address instead.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(url, wxBROWSER_NEW_WINDOW);
}

void WxPrompter::showAddress(wxWindow* parent, const wxString& message, const wxString& address)
{
    AddressDialog dialog(parent, message, address);
    dialog.ShowModal();
}

void WxPrompter::showAbout(wxWindow* parent, const wxAboutDialogInfo& info)
{
    wxAboutBox(info, parent);
}

std::unique_ptr<Prompter::Progress> WxPrompter::followProgress(wxWindow* parent, const wxString& title,
                                                               const wxString& message, bool canStop, long waitedMs)
{
    // The caller owns the returned dialog through the Progress interface; the parent, title,
    // message, stop option and waitedMs go to it unchanged.
    return std::make_unique<ProgressDialog>(parent, title, message, canStop, waitedMs);
}
