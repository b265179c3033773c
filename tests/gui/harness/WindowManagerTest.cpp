/*
 * Wraps each GuiTest in a running openbox. It starts before the program's start-up and stops after
 * its tear-down, so the windows are created and destroyed under the window manager.
 */
#include "harness/WindowManagerTest.h"

#include <cstdlib>

void WindowManagerTest::SetUp()
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    wm_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(wm_->running()) << "openbox did not start (is it installed?)";
    GuiTest::SetUp();
}

void WindowManagerTest::TearDown()
{
    GuiTest::TearDown();
    wm_.reset();
}

void WindowManagerTest::typeInto(const std::string& title, wxWindow& target, const std::string& keys)
{
    commandOutput("xdotool search --name '" + title + "' windowactivate --sync >/dev/null 2>&1");
    waitUntil([] { return false; }, 100);
    target.SetFocus();
    // The focus may land in a child of a composite control, so a descendant of the target counts
    // as well.
    waitUntil([&] { return wxWindow::FindFocus() == &target || target.IsDescendant(wxWindow::FindFocus()); }, 2000);
    commandOutput("xdotool key --clearmodifiers " + keys);
}
