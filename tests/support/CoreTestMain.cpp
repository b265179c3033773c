// Test main for code that needs no display: wx is started as a console library.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include "model/EditingState.h"

int main(int argc, char** argv)
{
    initTextLocale();
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk()) return 1;
    initTextLocale();  // wx may have taken the user's locale while starting
    wxInitAllImageHandlers();
    resetEditingState();
    return RUN_ALL_TESTS();
}
