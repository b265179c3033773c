// The progress dialog of long loads and saves, as the user sees it.
#include <wx/progdlg.h>

#include "app/ProgressDialog.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"

namespace {

wxGenericProgressDialog* shownProgressDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window);
        if (dialog && dialog->IsShown()) return dialog;
    }
    return nullptr;
}

}  // namespace

// The work's clock is the test's own: what shows depends on the milliseconds the work ran, never
// on how busy the machine is.
TEST_F(GuiTest, TheProgressDialogShowsAfterHalfASecondAndItsCancelStopsTheWork)
{
    long now = 0;
    const auto clock = [&now] { return now; };
    {
        ProgressDialog progress(&editor(), "Loading", "Loading big.yarb", true, 0, clock);
        EXPECT_TRUE(progress.update(0.1));
        now = 499;
        EXPECT_TRUE(progress.update(0.2));
        EXPECT_EQ(shownProgressDialog(), nullptr);  // quick work shows nothing

        now = 500;
        EXPECT_TRUE(progress.update(0.25));
        wxGenericProgressDialog* dialog = shownProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), "Loading");
        EXPECT_EQ(dialog->GetMessage(), "Loading big.yarb");
        EXPECT_EQ(dialog->GetValue() * 4, dialog->GetRange());
        EXPECT_FALSE(editor().IsEnabled());  // application-modal

        // Repainted at most every 50 ms.
        now = 549;
        EXPECT_TRUE(progress.update(0.5));
        EXPECT_EQ(dialog->GetValue() * 4, dialog->GetRange());
        now = 550;
        EXPECT_TRUE(progress.update(0.5));
        EXPECT_EQ(dialog->GetValue() * 2, dialog->GetRange());

        // Not knowing the share (the archive library reads) pulses the bar.
        now = 600;
        EXPECT_TRUE(progress.update(-1));
        EXPECT_TRUE(dialog->IsShown());

        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(cancel);
        cancel->GetEventHandler()->ProcessEvent(click);
        now = 650;
        EXPECT_FALSE(progress.update(0.6));
        now = 1000;
        EXPECT_FALSE(progress.update(0.7));  // stays stopped
    }
    processEvents();
    EXPECT_EQ(shownProgressDialog(), nullptr);
    EXPECT_TRUE(editor().IsEnabled());

    // A save offers no Cancel and never stops.
    now = 0;
    ProgressDialog progress(&editor(), "Saving", "Saving big.yarb", false, 0, clock);
    now = 500;
    EXPECT_TRUE(progress.update(0.5));
    ASSERT_NE(shownProgressDialog(), nullptr);
    EXPECT_EQ(shownProgressDialog()->FindWindow(wxID_CANCEL), nullptr);
    now = 550;
    EXPECT_TRUE(progress.update(1.0));
}

// The map given to the program: the half second counts from the program's start, and the dialog
// stands alone before the windows are shown.
TEST_F(GuiTest, TheProgressDialogCountsTheWaitBeforeTheWork)
{
    long now = 0;
    ProgressDialog progress(nullptr, "Loading", "Loading big.yarb", true, 450, [&now] { return now; });
    EXPECT_TRUE(progress.update(0));
    EXPECT_EQ(shownProgressDialog(), nullptr);
    now = 50;
    EXPECT_TRUE(progress.update(0.1));
    ASSERT_NE(shownProgressDialog(), nullptr);
    EXPECT_FALSE(editor().IsEnabled());
}
