#pragma once
// Runs the openbox window manager on the test's display for the lifetime of the object, so that
// windows get real frames (title bar and borders) and the window manager's placement. Use it
// only in tests/gui/isolated/, where each test has a display of its own.
#include <sys/types.h>

class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether the window manager manages the screen.
    bool running() const { return running_; }

private:
    pid_t pid_ = 0;
    bool running_ = false;
};
