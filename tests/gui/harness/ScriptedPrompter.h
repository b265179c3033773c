#pragma once
#include <deque>
#include <functional>
#include <vector>

#include <wx/aboutdlg.h>

#include "ui/Prompter.h"

// Answers the program's questions from scripted answers, in order, and records every question.
// A question without a scripted answer fails the test and gets the cautious answer (the
// default button of a Yes/No box, Cancel for the unsaved-changes question, choosers and dialogs).
class ScriptedPrompter : public Prompter {
public:
    struct YesNo {
        wxWindow* parent;
        wxString message;
        bool defaultYes;
    };
    struct SaveQuestion {
        wxWindow* parent;
        wxString message;
    };
    struct File {
        wxWindow* parent;
        FileRequest request;
    };
    struct Address {
        wxWindow* parent;
        wxString message;
        wxString address;
    };
    struct Dir {
        wxWindow* parent;
        wxString message;
        wxString defaultPath;
    };
    struct Followed {
        wxWindow* parent;
        wxString title;
        wxString message;
        bool canStop;
        long waitedMs;
        std::vector<double> shares;  // every update, in order
    };

    // Scripted answers, used front first.
    std::deque<bool> yesNoAnswers;
    std::deque<SaveChoice> saveAnswers;
    std::deque<wxString> fileAnswers;  // an empty string cancels the dialog
    std::deque<wxString> dirAnswers;   // an empty string cancels the dialog
    // Each gets the dialog (to read or fill its controls) and returns how it ends.
    std::deque<std::function<int(wxDialog&)>> dialogAnswers;
    bool openUrlResult = true;
    // The user stops the next work that can be stopped at its update of this number (counted
    // from 1); 0: never.
    size_t stopAtUpdate = 0;

    // What was asked, in order.
    std::vector<YesNo> yesNoQuestions;
    std::vector<SaveQuestion> saveQuestions;
    std::vector<File> fileQuestions;
    std::vector<Dir> dirQuestions;
    std::vector<wxString> dialogTitles;
    std::vector<wxString> urls;
    std::vector<Address> addresses;
    std::vector<wxAboutDialogInfo> abouts;
    std::vector<Followed> progresses;  // every load and save followed, shown or not

    void answerYes() { yesNoAnswers.push_back(true); }
    void answerNo() { yesNoAnswers.push_back(false); }
    void answerSave(SaveChoice choice) { saveAnswers.push_back(choice); }
    void answerFile(const wxString& path) { fileAnswers.push_back(path); }
    void cancelFile() { fileAnswers.push_back(wxString()); }
    // True when every scripted answer was used.
    bool allUsed() const
    {
        return yesNoAnswers.empty() && saveAnswers.empty() && fileAnswers.empty() && dirAnswers.empty() && dialogAnswers.empty();
    }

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
