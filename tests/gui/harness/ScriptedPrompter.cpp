/*
 * Stands in for every question and dialog the program would show. Each call is recorded in its own
 * list, then answered from the front of the matching queue of scripted answers. When that queue is
 * empty, ADD_FAILURE fails the test and the cautious answer is returned, so the program can carry
 * on. followProgress hands out ScriptedProgress objects. Each one appends every update to its own
 * Followed entry, found by index in progresses, and can report a stop at a scripted update.
 */
#include "harness/ScriptedPrompter.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include <wx/dialog.h>

bool ScriptedPrompter::askYesNo(wxWindow* parent, const wxString& message, bool defaultYes)
{
    // The question is recorded before the queue is checked, so an unexpected one still shows up in
    // yesNoQuestions.
    yesNoQuestions.push_back({parent, message, defaultYes});
    if (yesNoAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << message.utf8_string();
        // The box's default button is the cautious answer here.
        return defaultYes;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

Prompter::SaveChoice ScriptedPrompter::askSaveChanges(wxWindow* parent, const wxString& message)
{
    saveQuestions.push_back({parent, message});
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << message.utf8_string();
        return SaveChoice::cancel;
    }
    const SaveChoice answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

wxString ScriptedPrompter::chooseFile(wxWindow* parent, const FileRequest& request)
{
    fileQuestions.push_back({parent, request});
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.message.utf8_string();
        return wxString();
    }
    const wxString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

wxString ScriptedPrompter::chooseDir(wxWindow* parent, const wxString& message, const wxString& defaultPath)
{
    dirQuestions.push_back({parent, message, defaultPath});
    if (dirAnswers.empty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << message.utf8_string();
        return wxString();
    }
    const wxString answer = dirAnswers.front();
    dirAnswers.pop_front();
    return answer;
}

int ScriptedPrompter::showModal(wxDialog& dialog)
{
    dialogTitles.push_back(dialog.GetTitle());
    if (dialogAnswers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog.GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    // The answer is moved out before pop_front. It gets the live dialog, so it can read or fill
    // the controls before returning the end code.
    auto answer = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    return answer(dialog);
}

bool ScriptedPrompter::openUrl(const wxString& url)
{
    // Nothing is opened; the address is only recorded, and the scripted result is returned.
    urls.push_back(url);
    return openUrlResult;
}

void ScriptedPrompter::showAddress(wxWindow* parent, const wxString& message, const wxString& address)
{
    addresses.push_back({parent, message, address});
}

void ScriptedPrompter::showAbout(wxWindow*, const wxAboutDialogInfo& info)
{
    abouts.push_back(info);
}

namespace {

// Records the updates of one followed work and stops it where the script says.
class ScriptedProgress : public Prompter::Progress {
public:
    // The work is kept as an index, not as a reference to the Followed entry, because later
    // push_back calls on progresses may reallocate the vector and move its entries.
    ScriptedProgress(ScriptedPrompter& prompter, size_t index, size_t stopAt)
        : prompter_(prompter), index_(index), stopAt_(stopAt)
    {
    }
    bool update(double share) override
    {
        std::vector<double>& shares = prompter_.progresses[index_].shares;
        shares.push_back(share);
        // stopAt_ 0 means the work never stops. With stopAt_ 3 the first two updates return true,
        // and the third finds three shares and returns false, which stops the work.
        return stopAt_ == 0 || shares.size() < stopAt_;
    }

private:
    ScriptedPrompter& prompter_;
    size_t index_;
    size_t stopAt_;
};

}  // namespace

std::unique_ptr<Prompter::Progress> ScriptedPrompter::followProgress(wxWindow* parent, const wxString& title,
                                                                     const wxString& message, bool canStop,
                                                                     long waitedMs)
{
    progresses.push_back({parent, title, message, canStop, waitedMs, {}});
    size_t stopAt = 0;
    // The swap hands stopAtUpdate to this work and leaves 0 behind, so a scripted stop applies to
    // one stoppable work only. Work that cannot stop leaves it in place for the next.
    if (canStop) std::swap(stopAt, stopAtUpdate);
    // The index is that of the entry pushed just above.
    return std::make_unique<ScriptedProgress>(*this, progresses.size() - 1, stopAt);
}
