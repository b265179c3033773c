// Every message box and question of the real dialogs has the caption "Yarb": the program's
// log target and its questions, caught before they are shown.
#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "app/MessageBoxLog.h"
#include "app/WxPrompter.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"

namespace {

// Answers every modal dialog at once with `answer`, keeping its caption and message.
class DialogCatcher : public wxModalDialogHook {
public:
    struct Shown {
        wxString caption;
        wxString message;
    };
    std::vector<Shown> shown;
    int answer = wxID_OK;

    DialogCatcher() { Register(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        const auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        shown.push_back({dialog->GetTitle(), box ? box->GetMessage() : wxString()});
        return answer;
    }
};

}  // namespace

TEST_F(GuiTest, MessageBoxesOfEveryLevelAreCaptionedYarb)
{
    DialogCatcher catcher;
    MessageBoxLog boxes;
    wxLog* previous = wxLog::SetActiveTarget(&boxes);
    wxLogError("An error");
    boxes.Flush();
    wxLogWarning("A warning");
    boxes.Flush();
    wxLogMessage("A message");
    boxes.Flush();
    // Several messages of one command: one box, in the order they came.
    wxLogWarning("First");
    wxLogError("Second");
    boxes.Flush();
    wxLog::SetActiveTarget(previous);

    ASSERT_EQ(catcher.shown.size(), 4u);
    for (const auto& box : catcher.shown) EXPECT_EQ(box.caption, "Yarb");
    EXPECT_EQ(catcher.shown[0].message, "An error");
    EXPECT_EQ(catcher.shown[2].message, "A message");
    EXPECT_EQ(catcher.shown[3].message, "First\nSecond");
}

TEST_F(GuiTest, QuestionsAreCaptionedYarb)
{
    DialogCatcher catcher;
    WxPrompter real;
    catcher.answer = wxID_YES;
    EXPECT_TRUE(real.askYesNo(&editor(), "Sure?", false));
    catcher.answer = wxID_NO;
    EXPECT_FALSE(real.askYesNo(&editor(), "Sure?", true));
    EXPECT_EQ(real.askSaveChanges(&editor(), "Save?"), Prompter::SaveChoice::dontSave);
    ASSERT_EQ(catcher.shown.size(), 3u);
    for (const auto& box : catcher.shown) EXPECT_EQ(box.caption, "Yarb");
    EXPECT_EQ(catcher.shown[2].message, "Save?");
}
