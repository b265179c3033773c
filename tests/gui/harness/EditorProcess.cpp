/*
 * Starts the built editor as a separate process and drives it from outside through X tools:
 * xdotool and xwininfo find its shown windows by name, and xdotool sends keys and clicks to them.
 * waitFor polls a predicate every 25 ms until it holds or a timeout passes, and the window
 * lookups, the end wait and save rest on it. pid is 0 when spawning failed or after the process
 * has been reaped by waitForEnd or kill, and those members then do nothing or return -1.
 */
#include "harness/EditorProcess.h"

#include <csignal>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/time.h>
#include <wx/utils.h>

#include "support/TestFiles.h"

extern char** environ;

// The title the editor shows for a named, unmodified map, e.g. "level" gives "level - " followed
// by the program title.
std::string editorTitle(const std::string& mapName)
{
    return mapName + " - " + programTitle;
}

// done is checked before the deadline, so a predicate that already holds returns true at once;
// with a 100 ms timeout the loop polls about four times before giving up.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    while (!done()) {
        if (wxGetLocalTimeMillis() >= deadline) return false;
        wxMilliSleep(25);
    }
    return true;
}

namespace {

// (name, id) of each shown top-level window of a process.
std::vector<std::pair<std::string, std::string>> shownWindows(pid_t pid)
{
    std::vector<std::pair<std::string, std::string>> windows;
    // xdotool prints one window id per line; blank lines are skipped below.
    std::istringstream lines(commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; std::getline(lines, id);) {
        if (id.empty()) continue;
        // GTK keeps windows of the same name that are never mapped: the frame is the one shown.
        if (commandOutput("xwininfo -id " + id + " 2>/dev/null").find("Map State: IsViewable") == std::string::npos) continue;
        std::string name = commandOutput("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        windows.emplace_back(name, id);
    }
    return windows;
}

}  // namespace

std::map<std::string, std::string> windowIds(pid_t pid)
{
    std::map<std::string, std::string> ids;
    // When two shown windows share a name, the one listed later by xdotool wins.
    for (const auto& [name, id] : shownWindows(pid)) ids[name] = id;
    return ids;
}

std::vector<std::string> shownWindowNames(pid_t pid)
{
    std::vector<std::string> names;
    for (const auto& window : shownWindows(pid)) names.push_back(window.first);
    return names;
}

void key(const std::string& keys)
{
    commandOutput("xdotool key " + keys);
    // The pause after each key gives the editor time to handle it before the next one arrives.
    wxMilliSleep(150);
}

void activate(const std::string& id)
{
    // --sync waits until the window is really active, so the keys that follow reach it.
    commandOutput("xdotool windowactivate --sync " + id + " 2>/dev/null");
}

EditorProcess::EditorProcess(const std::string& folder, const std::string& map, const std::string& errors)
{
    const std::string exe = YARB_EXECUTABLE;
    // posix_spawn wants non-const char pointers; exe and map outlive the spawn, so their buffers
    // stay valid.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    if (!map.empty()) argv.push_back(const_cast<char*>(map.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error (descriptor 2) goes to the errors file, truncated first.
    if (!errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child inherits the working directory in effect at posix_spawn, so inFolder must be set
    // up before the call.
    ScopedCwd inFolder(wxString::FromUTF8(folder).ToStdWstring());
    // A failed spawn leaves pid at 0, so running() is false and waitForEnd returns -1.
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

std::string EditorProcess::window(const std::string& name, int timeoutMs)
{
    std::map<std::string, std::string> ids;
    // ids keeps the result of the last poll, so no second lookup is needed; on timeout an empty id
    // is returned.
    waitFor([&] { return (ids = windowIds(pid)).count(name) != 0; }, timeoutMs);
    return ids.count(name) ? ids[name] : std::string();
}

bool EditorProcess::running()
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child has not yet exited.
    return pid != 0 && waitpid(pid, &status, WNOHANG) == 0;
}

int EditorProcess::waitForEnd(int timeoutMs)
{
    int status = 0;
    // Returns -1 when there is no process or it did not end in time; otherwise the raw wait
    // status, and pid is cleared because the child is reaped.
    if (!pid || !waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs)) return -1;
    pid = 0;
    return status;
}

void EditorProcess::kill()
{
    if (!pid) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    // The blocking waitpid reaps the killed child so it does not stay a zombie.
    waitpid(pid, &status, 0);
    pid = 0;
}

void EditorProcess::addLayer()
{
    const std::string properties = window("Properties");
    activate(properties);
    commandOutput("xdotool mousemove --window " + properties + " 60 12 click 1");
    wxMilliSleep(150);
    // The click at (60,12) and the counts of Down, Up and Tab keys depend on the order of pages
    // and controls in the Properties window; changing that layout changes where space lands.
    for (int i = 0; i < 8; ++i) key("Down");
    for (int i = 0; i < 6; ++i) key("Up");
    for (int i = 0; i < 5; ++i) key("Tab");
    key("space");
}

bool EditorProcess::save(const std::string& title)
{
    // "*level - ..." gives "level - ..."; with no '*', find returns npos, npos + 1 wraps to 0, and
    // the whole title is kept.
    const std::string saved = title.substr(title.find('*') + 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        activate(window(title));
        key("ctrl+s");
        // Up to three tries of activate and ctrl+s, each waiting 5 s for the unmarked title or a
        // window matching "Yarb".
        if (waitFor([&] { return shows(saved) || shows("Yarb"); }, 5000)) return true;
    }
    return false;
}
