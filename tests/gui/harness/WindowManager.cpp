/*
 * Starts openbox as a child process with its output discarded, then polls the root window every 50
 * ms until a window manager announces itself or 20 seconds pass. running_ records which of the two
 * happened. The destructor ends the child with SIGTERM and waits for it.
 */
#include "harness/WindowManager.h"

#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/time.h>
#include <wx/utils.h>

#include "support/TestFiles.h"

extern char** environ;

namespace {

// A window manager that manages the screen sets this property on the root window.
bool screenManaged()
{
    // xprop's errors are discarded; the "window id" text appears in its output only when the
    // property is set.
    return commandOutput("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
}

}  // namespace

WindowManager::WindowManager()
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "openbox";
    char option[] = "--sm-disable";
    char* argv[] = {program, option, nullptr};
    // posix_spawnp searches PATH for the program. On failure pid_ is reset to 0, so the destructor
    // signals nothing, and running_ stays false.
    const int failed = posix_spawnp(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        pid_ = 0;
        return;
    }
    const wxLongLong deadline = wxGetLocalTimeMillis() + 20000;  // slow on a busy machine
    while (!(running_ = screenManaged()) && wxGetLocalTimeMillis() < deadline) wxMilliSleep(50);
}

WindowManager::~WindowManager()
{
    if (!pid_) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so no zombie process stays behind after the test.
    waitpid(pid_, &status, 0);
}
