// The editor's diagnostic log and debug console.
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "diagnostics/DebugSink.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "ui/Settings.h"

namespace {

// A port of 0 is what the tests expect while the debug console is off.
unsigned short consolePort()
{
    return diagnostics::DebugSink::destinations().consolePort;
}

const wxString consoleItem = "Send diagnostics to the debug console";

}  // namespace

// The log is in the user's state folder, never the working folder; the debug console is off
// unless the Tools menu (remembered) or --debug-console (for the run) turns it on.
TEST_F(GuiTest, DiagnosticsGoToTheStateFolderAndTheConsoleOnlyWhenTurnedOn)
{
    wxString stateHome;
    // The test run is expected to set XDG_STATE_HOME, and the log path is built from it.
    ASSERT_TRUE(wxGetEnv("XDG_STATE_HOME", &stateHome));
    EXPECT_EQ(logFilePath(), stateHome + "/yarb/log.txt");
    EXPECT_EQ(diagnostics::DebugSink::destinations().logPath, logFilePath().utf8_string());
    EXPECT_EQ(consolePort(), 0);
    EXPECT_FALSE(editor().menuItemDebugConsole->IsChecked());

    // Moving into the temporary folder means a log written to the working folder would appear
    // there as log.txt.
    ScopedCwd cwd(tempDir().path());
    const std::wstring missing = tempDir().file(L"missing.yarb");
    EXPECT_FALSE(app().openYarbMap(missing));
    // The failed open is expected to write this entry, ending in CR LF twice, into the log in the
    // state folder.
    const std::string entry = "vx::serialization::loadXML: Error opening " + toFsPath(missing) + ".\r\n\r\n";
    EXPECT_NE(readFileBytes(logFilePath().ToStdWstring()).find(entry), std::string::npos);
    EXPECT_FALSE(wxFileName::Exists(tempDir().file(L"log.txt")));

    sendMenu(editor(), menuId(editor(), "Tools", consoleItem));
    EXPECT_EQ(consolePort(), diagnostics::DebugSink::defaultPort);
    EXPECT_EQ(diagnostics::DebugSink::destinations().logPath, logFilePath().utf8_string());
    // restart() rebuilds the editor, so the checked item and the port must come from the
    // remembered setting.
    restart();
    EXPECT_TRUE(editor().menuItemDebugConsole->IsChecked());
    EXPECT_EQ(consolePort(), diagnostics::DebugSink::defaultPort);
    sendMenu(editor(), menuId(editor(), "Tools", consoleItem));
    EXPECT_EQ(consolePort(), 0);
    restart();
    EXPECT_FALSE(editor().menuItemDebugConsole->IsChecked());
    EXPECT_EQ(consolePort(), 0);

    // The flag is set for one restart only. Resetting it afterwards shows the console stays on for
    // that run without the menu being used.
    app().debugConsole = true;  // --debug-console
    restart();
    app().debugConsole = false;
    EXPECT_TRUE(editor().menuItemDebugConsole->IsChecked());
    EXPECT_EQ(consolePort(), diagnostics::DebugSink::defaultPort);
}

TEST(LogFilePath, StateHomeWhenAbsoluteElseTheHomeFoldersDefault)
{
    wxString saved;
    const bool had = wxGetEnv("XDG_STATE_HOME", &saved);
    // The fallback used when XDG_STATE_HOME is relative or unset.
    const wxString fallback = wxFileName::GetHomeDir() + "/.local/state/yarb/log.txt";
    wxSetEnv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(logFilePath(), "/somewhere/state/yarb/log.txt");
    wxSetEnv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(logFilePath(), fallback);
    wxUnsetEnv("XDG_STATE_HOME");
    EXPECT_EQ(logFilePath(), fallback);
    // Restores the variable so later tests see the same environment.
    if (had) wxSetEnv("XDG_STATE_HOME", saved);
}
