// Starts the real program as a process on the test display and looks at its windows from
// outside, with xdotool.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "harness/WindowManager.h"
#include "support/TestFiles.h"

extern char** environ;

namespace {


// Names of the visible top-level windows of a process.
std::multiset<std::string> visibleWindows(pid_t pid)
{
    std::multiset<std::string> names;
    const std::string ids = commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    size_t start = 0;
    while (start < ids.size()) {
        const size_t end = ids.find('\n', start);
        const std::string id = ids.substr(start, end - start);
        start = end == std::string::npos ? ids.size() : end + 1;
        if (id.empty()) continue;
        if (commandOutput("xwininfo -id " + id + " 2>/dev/null").find("Map State: IsViewable") == std::string::npos) continue;
        std::string name = commandOutput("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        names.insert(name);
    }
    return names;
}

// The ids of the visible windows of a process, by name.
std::map<std::string, std::string> windowIds(pid_t pid)
{
    std::map<std::string, std::string> ids;
    std::istringstream lines(commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; std::getline(lines, id);) {
        if (id.empty()) continue;
        std::string name = commandOutput("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        ids[name] = id;
    }
    return ids;
}

// The numbers after the '=' of an xprop line.
std::vector<int> propertyNumbers(const std::string& xpropOutput)
{
    std::vector<int> numbers;
    const size_t eq = xpropOutput.find('=');
    if (eq == std::string::npos) return numbers;
    std::istringstream in(xpropOutput.substr(eq + 1));
    for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::atoi(item.c_str()));
    return numbers;
}

// A window's outer rectangle on the screen, its frame included (as the window manager says).
wxRect outerFrame(const std::string& id)
{
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream info(commandOutput("xwininfo -id " + id + " 2>/dev/null"));
    for (std::string line; std::getline(info, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const int value = std::atoi(line.c_str() + colon + 1);
        if (line.find("Absolute upper-left X") != std::string::npos) x = value;
        if (line.find("Absolute upper-left Y") != std::string::npos) y = value;
        if (line.find("  Width") == 0) w = value;
        if (line.find("  Height") == 0) h = value;
    }
    std::vector<int> extents = propertyNumbers(commandOutput("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null"));
    extents.resize(4, 0);  // left, right, top, bottom
    return wxRect(x - extents[0], y - extents[2], w + extents[0] + extents[1], h + extents[2] + extents[3]);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    while (!done()) {
        if (wxGetLocalTimeMillis() >= deadline) return false;
        wxMilliSleep(100);
    }
    return true;
}

void key(const std::string& keys)
{
    commandOutput("xdotool key " + keys);
    wxMilliSleep(300);
}

// Asks a window to close, as a window manager does when its close button is clicked.
bool askToClose(const std::string& id)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(id);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XCloseDisplay(display);  // sends it
    return sent;
}

// Starts the editor on a map in a scratch working folder.
pid_t startEditor(const std::string& map)
{
    const std::string exe = YARB_EXECUTABLE;
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>(map.c_str()), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

const std::string programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";

}  // namespace

// Messages of the start-up are shown when the program first goes idle, and the program goes
// idle before it ends on a close: a message box would keep it open (it is modal), so an end on
// the first close proves there was none, however slow the machine.
TEST(ProgramProcess, OpensTheExampleInThreeWindowsWithoutAMessage)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    TempDir cwd;
    ScopedCwd inTemp(cwd.path());
    // GTK probes OpenGL in the first of its programs on a display and keeps the answer there
    // (this test's own toolkit was first): forgotten, the editor is a first one.
    commandOutput("xprop -root -remove GDK_VISUALS 2>/dev/null");
    const pid_t pid = startEditor(std::string(YARB_SOURCE_DIR) + "/examples/example.yarb");
    ASSERT_NE(pid, 0);

    const std::string editorName = "example - " + programTitle;
    std::map<std::string, std::string> ids;
    const auto shown = [&] {
        ids = windowIds(pid);
        return ids.count(editorName) && ids.count("Palette") && ids.count("Properties");
    };
    ASSERT_TRUE(waitFor(shown, 90000));  // slow on a busy machine
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";
    // The editor draws with cairo only: loading the OpenGL drivers was a good part of its start.
    const std::string libraries = readFileBytes(wxString::Format("/proc/%d/maps", int(pid)).ToStdWstring());
    EXPECT_EQ(libraries.find("libGLX"), std::string::npos) << "GTK loaded the OpenGL drivers";

    ASSERT_TRUE(askToClose(ids[editorName]));
    const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 90000);
    if (!ended) {
        const std::multiset<std::string> open = visibleWindows(pid);
        std::string names;
        for (const std::string& name : open) names += " \"" + name + "\"";
        ADD_FAILURE() << "the program did not end on a close; its windows:" << names;
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// What the test above counts on: a message of the start-up comes up even when the close was
// asked for before the program first went idle, and keeps the program open.
TEST(ProgramProcess, AMessageOfTheStartUpComesUpBeforeTheProgramEnds)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    TempDir cwd;
    ScopedCwd inTemp(cwd.path());
    const pid_t pid = startEditor(wxString(cwd.file(L"missing.yarb")).utf8_string());
    ASSERT_NE(pid, 0);

    std::map<std::string, std::string> ids;
    EXPECT_TRUE(waitFor([&] { return (ids = windowIds(pid)).count(programTitle) != 0; }, 90000));
    ASSERT_TRUE(ids.count(programTitle));
    askToClose(ids[programTitle]);
    const std::set<std::string> windows{programTitle, "Palette", "Properties"};
    const auto messageShown = [&] {
        for (const std::string& name : visibleWindows(pid))
            if (!windows.count(name)) return true;
        return false;
    };
    EXPECT_TRUE(waitFor(messageShown, 90000)) << "no message box";
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended under its message box";
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}

// Under a window manager the three frames open side by side inside the work area, and going
// through every tab and adding a layer makes GTK say nothing on standard error (it complains
// there whenever a control gets less than its minimum size).
TEST(ProgramProcess, UnderAWindowManagerFitsAndKeepsGtkQuiet)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    WindowManager openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    TempDir dir;
    const std::filesystem::path folder(dir.path());
    std::filesystem::copy(std::string(YARB_SOURCE_DIR) + "/examples/gfx", folder / "gfx",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::string(YARB_SOURCE_DIR) + "/examples/example.yarb", folder / "example.yarb");
    const std::string map = (folder / "example.yarb").string();
    const std::string errors = (folder / "stderr.txt").string();
    const auto layersSaved = [&] {
        const std::string text = readFileBytes((folder / "example.yarb").wstring());
        size_t n = 0;
        for (size_t at = text.find("<isMain>"); at != std::string::npos; at = text.find("<isMain>", at + 1)) ++n;
        return n;
    };
    ASSERT_EQ(layersSaved(), 4u);

    ScopedCwd inTemp(dir.path());
    const std::string exe = YARB_EXECUTABLE;
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>(map.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);

    const std::string editorName = "example - Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";
    std::map<std::string, std::string> ids;
    EXPECT_TRUE(waitFor(
        [&] {
            ids = windowIds(pid);
            return ids.count(editorName) && ids.count("Palette") && ids.count("Properties");
        },
        90000));
    if (ids.size() == 3) {
        const std::vector<int> area = propertyNumbers(commandOutput("xprop -root _NET_WORKAREA 2>/dev/null"));
        ASSERT_GE(area.size(), 4u);
        const wxRect workArea(area[0], area[1], area[2], area[3]);
        wxRect e, p, q;
        const auto arranged = [&] {
            e = outerFrame(ids[editorName]);
            p = outerFrame(ids["Palette"]);
            q = outerFrame(ids["Properties"]);
            return workArea.Contains(e) && workArea.Contains(p) && workArea.Contains(q) && !e.Intersects(p) &&
                   !e.Intersects(q) && !p.Intersects(q);
        };
        EXPECT_TRUE(waitFor(arranged, 20000))
            << "editor " << e.x << "," << e.y << " " << e.width << "x" << e.height << "; palette " << p.x << ","
            << p.y << " " << p.width << "x" << p.height << "; properties " << q.x << "," << q.y << " " << q.width
            << "x" << q.height;
        EXPECT_EQ(e.GetTopLeft(), workArea.GetTopLeft());
        EXPECT_EQ(p.x, e.GetRight() + 1);
        EXPECT_EQ(q.x, p.x);

        // Every page in turn with the Down key from the first title of the page list, back to
        // "Layers" with Up, then into the page to "Add" (list, Hide, Hide rest, Show all, Add) and a
        // save to see it happened.
        const std::string properties = ids["Properties"];
        commandOutput("xdotool windowactivate --sync " + properties + " 2>/dev/null");
        commandOutput("xdotool mousemove --window " + properties + " 60 12 click 1");
        wxMilliSleep(300);
        for (int i = 0; i < 8; ++i) key("Down");
        for (int i = 0; i < 6; ++i) key("Up");
        for (int i = 0; i < 5; ++i) key("Tab");
        key("space");
        commandOutput("xdotool windowactivate --sync " + ids[editorName] + " 2>/dev/null");
        key("ctrl+s");
        EXPECT_TRUE(waitFor([&] { return layersSaved() == 5u; }, 20000)) << "no layer was added and saved";
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);

    const std::string output = readFileBytes(wxString(errors).ToStdWstring());
    EXPECT_EQ(output.find("Gtk-CRITICAL"), std::string::npos) << output;
    EXPECT_EQ(output.find("Gtk-WARNING"), std::string::npos) << output;
}
