#pragma once
#include <memory>
#include <string>

#include "harness/GuiTest.h"
#include "harness/WindowManager.h"

// The application's windows under a window manager (openbox), which gives them the keyboard
// focus as a desktop does: for the tests in tests/gui/isolated/ that type real keys (xdotool).
class WindowManagerTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Activates the top-level window whose title matches `title` (a pattern, e.g. "^Palette$")
    // through the window manager, focuses `target` in it and types `keys` (xdotool's names, e.g.
    // "b" or "ctrl+shift+p").
    void typeInto(const std::string& title, wxWindow& target, const std::string& keys);

private:
    std::unique_ptr<WindowManager> wm_;
};
