// Test main for GUI tests: starts the toolkit and the application object on the display,
// without the main loop; each test runs the program's start-up itself (GuiTest).
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/log.h>

#include "app/MyApplication.h"
#include "model/EditingState.h"

namespace {

// A display server on a busy machine can be slow to take connections: wait for it a little.
bool waitForDisplay()
{
    if (!std::getenv("DISPLAY")) return false;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        usleep(200 * 1000);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    // Stray messages go to stderr, never into a message box that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new MyApplication);
    if (!waitForDisplay() || !wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The GUI tests need a display (run them under xvfb-run).\n");
        return 1;
    }
    initTextLocale();  // GTK's start-up may have set the locale from the environment

    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
