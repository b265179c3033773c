// Test main for GUI tests: starts the toolkit and the application object on the display,
// without the main loop; each test runs the program's start-up itself (GuiTest).
#include <cstdio>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/log.h>

#include "app/MyApplication.h"
#include "model/EditingState.h"

int main(int argc, char** argv)
{
    initTextLocale();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    wxApp::SetInstance(new MyApplication);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The GUI tests need a display (run them under xvfb-run).\n");
        return 1;
    }
    initTextLocale();  // GTK's start-up may have set the locale from the environment
    // Stray messages go to stderr, never into a message box that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
