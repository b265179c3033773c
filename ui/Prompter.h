#pragma once
#include <memory>

#include <wx/string.h>

class wxAboutDialogInfo;
class wxDialog;
class wxWindow;

// Every question the program asks the user: Yes/No boxes, file and folder choosers, modal
// dialogs and the web browser. The application owns one (the real dialogs); tests install a
// scripted one that answers and records what was asked.
class Prompter {
public:
    struct FileRequest {
        wxString message;      // the dialog's title
        wxString wildcard;
        bool save = false;     // save mode (asks before overwriting); otherwise open (the file must exist)
        wxString defaultDir;
        wxString defaultFile;
        wxString name = "filedlg";  // window name
        wxString extension;         // save mode: added to a chosen name that has none ("yarb")
    };

    // The answers to the unsaved-changes question.
    enum class SaveChoice { save, dontSave, cancel };

    // Follows a long load or save.
    class Progress {
    public:
        virtual ~Progress() = default;
        // The share of the file done, from 0 to 1, or a negative value when it cannot be known.
        // False once the user asked to stop (only where stopping was offered).
        virtual bool update(double share) = 0;
    };

    virtual ~Prompter() = default;

    // Every question and message box has the program's name as its caption ("Yarb").
    virtual bool askYesNo(wxWindow* parent, const wxString& message, bool defaultYes) = 0;
    // Asks whether to save the changes first: buttons "Save" (the default), "Don't Save" and
    // "Cancel"; closing the box counts as Cancel.
    virtual SaveChoice askSaveChanges(wxWindow* parent, const wxString& message) = 0;
    // The chosen path, or an empty string when the dialog was cancelled.
    virtual wxString chooseFile(wxWindow* parent, const FileRequest& request) = 0;
    // The chosen folder, or an empty string when cancelled.
    virtual wxString chooseDir(wxWindow* parent, const wxString& message, const wxString& defaultPath) = 0;
    // Shows a modal dialog and returns how it ended (wxID_OK, wxID_CANCEL, ...).
    virtual int showModal(wxDialog& dialog) = 0;
    // Opens a web page in the default browser, in a new window. Returns false, without a
    // message, when no browser could be started.
    virtual bool openUrl(const wxString& url) = 0;
    // Shows an address that could not be opened in a message whose address the user can copy.
    virtual void showAddress(wxWindow* parent, const wxString& message, const wxString& address) = 0;
    // Shows the about box.
    virtual void showAbout(wxWindow* parent, const wxAboutDialogInfo& info) = 0;
    // Follows a load or save from its start to the end of the returned object's life: the
    // toolkit's application-modal progress dialog once the user has waited half a second, with
    // Cancel when `canStop`; a share that cannot be known makes the bar pulse. `waitedMs`: how
    // long the user had already waited when the work began (a map given to the program waits
    // for the program's own start).
    virtual std::unique_ptr<Progress> followProgress(wxWindow* parent, const wxString& title, const wxString& message,
                                                     bool canStop, long waitedMs) = 0;

    // The file dialog, then for a save with an extension: a chosen name without one gets it, and
    // a file of that name is replaced only when the user says so. Empty when cancelled.
    wxString choosePath(wxWindow* parent, const FileRequest& request);

    // Open dialog for an existing file, no default folder or file name.
    wxString chooseOpenFile(wxWindow* parent, const wxString& message, const wxString& wildcard);
    // Save dialog that asks before overwriting, no default folder or file name.
    wxString chooseSaveFile(wxWindow* parent, const wxString& message, const wxString& wildcard);
};

// The prompter the windows ask through: the one the application installed with usePrompter.
Prompter& installedPrompter();
// Makes `prompter` (owned by the caller, which keeps it alive while installed) the one the windows ask through.
void usePrompter(Prompter* prompter);
