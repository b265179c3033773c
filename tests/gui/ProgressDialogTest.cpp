// The progress dialog of long loads and saves, as the user sees it.
#include <wx/progdlg.h>
#include <wx/utils.h>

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

TEST_F(GuiTest, TheProgressDialogShowsAfterHalfASecondAndItsCancelStopsTheWork)
{
    {
        ProgressDialog progress(&editor(), "Loading", "Loading big.yarb", true);
        EXPECT_TRUE(progress.update(0.1));
        EXPECT_EQ(shownProgressDialog(), nullptr);  // quick work shows nothing

        wxMilliSleep(550);
        EXPECT_TRUE(progress.update(0.25));
        wxGenericProgressDialog* dialog = shownProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), "Loading");
        EXPECT_EQ(dialog->GetMessage(), "Loading big.yarb");
        EXPECT_EQ(dialog->GetValue() * 4, dialog->GetRange());
        EXPECT_FALSE(editor().IsEnabled());  // application-modal

        // Not knowing the share (the archive library reads) pulses the bar.
        wxMilliSleep(60);
        EXPECT_TRUE(progress.update(-1));
        EXPECT_TRUE(dialog->IsShown());

        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(cancel);
        cancel->GetEventHandler()->ProcessEvent(click);
        wxMilliSleep(60);
        EXPECT_FALSE(progress.update(0.5));
        EXPECT_FALSE(progress.update(0.6));  // stays stopped
    }
    processEvents();
    EXPECT_EQ(shownProgressDialog(), nullptr);
    EXPECT_TRUE(editor().IsEnabled());

    // A save offers no Cancel and never stops.
    ProgressDialog progress(&editor(), "Saving", "Saving big.yarb", false);
    wxMilliSleep(550);
    EXPECT_TRUE(progress.update(0.5));
    ASSERT_NE(shownProgressDialog(), nullptr);
    EXPECT_EQ(shownProgressDialog()->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_TRUE(progress.update(1.0));
}
