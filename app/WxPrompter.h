/*
 * Declares the Prompter that shows the toolkit's real dialogs: each override opens its dialog over
 * the parent window it is given and waits for the answer. The static caption() can be called
 * without an instance, so any message box can carry the same caption.
 */
#pragma once
#include "ui/Prompter.h"

// The real dialogs of the toolkit.
class WxPrompter : public Prompter {
public:
    // The caption of every message box and question.
    static wxString caption();

    bool askYesNo(wxWindow* parent, const wxString& message, bool defaultYes) override;
    SaveChoice askSaveChanges(wxWindow* parent, const wxString& message) override;
    wxString chooseFile(wxWindow* parent, const FileRequest& request) override;
    wxString chooseDir(wxWindow* parent, const wxString& message, const wxString& defaultPath) override;
    int showModal(wxDialog& dialog) override;
    bool openUrl(const wxString& url) override;
    void showAddress(wxWindow* parent, const wxString& message, const wxString& address) override;
    void showAbout(wxWindow* parent, const wxAboutDialogInfo& info) override;
    std::unique_ptr<Progress> followProgress(wxWindow* parent, const wxString& title, const wxString& message,
                                             bool canStop, long waitedMs) override;
};
