// Test main for GUI tests: starts the toolkit and the application object on the display,
// without the main loop; each test runs the program's start-up itself (GuiTest).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/YarbApp.h"
#include "diagnostics/DebugSink.h"
#include "model/ProcessEnvironment.h"
#include "ui/Settings.h"

namespace {

// A display server on a busy machine now and then refuses a connection: the toolkit is started
// again a few times before the tests give up.
bool startToolkit(int& argc, char** argv)
{
    if (!std::getenv("DISPLAY")) return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        wxApp::SetInstance(new YarbApp);
        if (wxEntryStart(argc, argv)) return true;
        usleep(250 * 1000);
    }
    return false;
}

// A home, configuration and state folder of the test run's own, so that no test reads the user's
// settings file (or GTK's) and none writes there or into the user's log; removed at the end.
class TemporaryHome {
public:
    TemporaryHome()
    {
        char tmpl[] = "/tmp/yarb-home-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path_ = tmpl;
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
        setenv("XDG_STATE_HOME", (path_ + "/.local/state").c_str(), 1);
    }
    ~TemporaryHome()
    {
        if (!path_.empty()) wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
    }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    TemporaryHome home;

    // Stray messages go to stderr, never into a message box that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!startToolkit(argc, argv)) {
        std::fprintf(stderr, "The GUI tests need a display (run them under xvfb-run).\n");
        return 1;
    }
    initTextLocale();  // GTK's start-up may have set the locale from the environment

    // Diagnostics go to the log in the run's own state folder, as the editor's start-up sends them.
    diagnostics::DebugSink::configure({toFsPath(logFilePath().ToStdWstring())});
    const int result = RUN_ALL_TESTS();
    diagnostics::DebugSink::configure({});
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
