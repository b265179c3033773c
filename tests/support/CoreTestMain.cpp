// Test main for code that needs no display: wx is started as a console library.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include "diagnostics/DebugSink.h"
#include "model/AutoPath.h"
#include "model/ProcessEnvironment.h"
#include "support/TestFiles.h"

int main(int argc, char** argv)
{
    initTextLocale();
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk()) return 1;
    initTextLocale();  // wx may have taken the user's locale while starting
    wxInitAllImageHandlers();
    // Diagnostics of the run go to a log in a folder of its own, removed at the end.
    TempDir logFolder;
    diagnostics::DebugSink::configure({toFsPath(logFolder.file(L"log.txt"))});
    const int result = RUN_ALL_TESTS();
    diagnostics::DebugSink::configure({});
    return result;
}
