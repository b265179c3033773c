// Starts the real program as a process on the test display and looks at its windows from
// outside, with xdotool.
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/time.h>
#include <wx/utils.h>

#include "support/TestFiles.h"

extern char** environ;

namespace {

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Names of the visible top-level windows of a process.
std::multiset<std::string> visibleWindows(pid_t pid)
{
    std::multiset<std::string> names;
    const std::string ids = run("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    size_t start = 0;
    while (start < ids.size()) {
        const size_t end = ids.find('\n', start);
        const std::string id = ids.substr(start, end - start);
        start = end == std::string::npos ? ids.size() : end + 1;
        if (id.empty()) continue;
        if (run("xwininfo -id " + id + " 2>/dev/null").find("Map State: IsViewable") == std::string::npos) continue;
        std::string name = run("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        names.insert(name);
    }
    return names;
}

}  // namespace

TEST(ProgramProcess, OpensTheExampleInThreeWindows)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    TempDir cwd;
    ScopedCwd inTemp(cwd.path());
    const std::string exe = YARB_EXECUTABLE;
    const std::string map = std::string(YARB_SOURCE_DIR) + "/examples/example.yarb";
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>(map.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    const std::multiset<std::string> expected{"example - Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)", "Palette",
                                              "Properties"};
    std::multiset<std::string> seen;
    const wxLongLong deadline = wxGetLocalTimeMillis() + 90000;  // slow on a busy machine
    while (seen != expected && wxGetLocalTimeMillis() < deadline) {
        wxMilliSleep(100);
        seen = visibleWindows(pid);
    }
    EXPECT_EQ(seen, expected);
    // Messages are shown when the program first goes idle: give a message box time to appear.
    wxMilliSleep(1500);
    EXPECT_EQ(visibleWindows(pid), expected);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";

    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}
