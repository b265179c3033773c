/*
 * Checks that the address dialog shows its URL read-only and that its copy button puts the URL on
 * the clipboard. Also checks that WxPrompter::openUrl returns false without logging an error when
 * the environment offers no browser.
 */
#include <cstdlib>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include "app/AddressDialog.h"
#include "app/WxPrompter.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"

TEST_F(GuiTest, AddressDialogShowsTheAddressToCopy)
{
    const wxString url = "https://example.org/forums/";
    auto* dialog = new AddressDialog(&editor(), "The page is at this address:", url);
    EXPECT_EQ(dialog->addressText->GetValue(), url);
    EXPECT_FALSE(dialog->addressText->IsEditable());

    // The click goes straight to the button's event handling, so the copy runs without the dialog
    // being shown.
    wxCommandEvent click(wxEVT_BUTTON, dialog->copyButton->GetId());
    click.SetEventObject(dialog->copyButton);
    dialog->copyButton->ProcessWindowEvent(click);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), url);
    dialog->Destroy();
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(GuiTest, WithoutABrowserOpenUrlFailsQuietly)
{
    // No program to start and no desktop entry that handles web pages.
    const std::string empty = wxString(tempDir().path()).utf8_string();
    const char* names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "PATH", "BROWSER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // "\x01" marks a variable that was unset, so the restore below removes it instead of
        // setting it.
        saved.emplace_back(name, value ? value : "\x01");
        setenv(name, empty.c_str(), 1);
    }
    WxPrompter real;
    const bool opened = real.openUrl("https://example.org/");
    // The environment is restored before any check runs, so the tests after this one see it as it
    // was.
    for (const auto& [name, value] : saved) {
        if (value == "\x01") unsetenv(name.c_str());
        else setenv(name.c_str(), value.c_str(), 1);
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.errors().empty());  // not the toolkit's "Failed to open URL"
}
