// Starts the real program as a process on the test display and looks at its windows from
// outside, with xdotool.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/utils.h>

#include "harness/EditorProcess.h"
#include "harness/WindowManager.h"
#include "support/TestFiles.h"

namespace {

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

}  // namespace

// Messages of the start-up are shown when the program first goes idle, and the program goes
// idle before it ends on a close: a message box would keep it open (it is modal), so an end on
// the first close proves there was none, however slow the machine.
TEST(ProgramProcess, OpensTheExampleInThreeWindowsWithoutAMessage)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    TempDir cwd;
    // GTK probes OpenGL in the first of its programs on a display and keeps the answer there
    // (this test's own toolkit was first): forgotten, the editor is a first one.
    commandOutput("xprop -root -remove GDK_VISUALS 2>/dev/null");
    EditorProcess editor(wxString(cwd.path()).utf8_string(), std::string(YARB_SOURCE_DIR) + "/examples/example.yarb");
    ASSERT_TRUE(editor.started());

    const std::string editorName = editorTitle("example");
    std::map<std::string, std::string> ids;
    const auto shown = [&] {
        ids = windowIds(editor.pid);
        return ids.count(editorName) && ids.count("Palette") && ids.count("Properties");
    };
    ASSERT_TRUE(waitFor(shown, 90000));  // slow on a busy machine
    ASSERT_TRUE(editor.running()) << "the program ended by itself";
    // The editor draws with cairo only: loading the OpenGL drivers was a good part of its start.
    const std::string libraries = readFileBytes(wxString::Format("/proc/%d/maps", int(editor.pid)).ToStdWstring());
    EXPECT_EQ(libraries.find("libGLX"), std::string::npos) << "GTK loaded the OpenGL drivers";

    ASSERT_TRUE(askToClose(ids[editorName]));
    const pid_t pid = editor.pid;
    const int status = editor.waitForEnd(90000);
    if (status == -1) {
        std::string names;
        for (const std::string& name : shownWindowNames(pid)) names += " \"" + name + "\"";
        ADD_FAILURE() << "the program did not end on a close; its windows:" << names;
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
    EditorProcess editor(wxString(cwd.path()).utf8_string(), wxString(cwd.file(L"missing.yarb")).utf8_string());
    ASSERT_TRUE(editor.started());

    const std::string shown = editor.window(programTitle);
    ASSERT_FALSE(shown.empty());
    askToClose(shown);
    const std::set<std::string> windows{programTitle, "Palette", "Properties"};
    const auto messageShown = [&] {
        for (const std::string& name : shownWindowNames(editor.pid))
            if (!windows.count(name)) return true;
        return false;
    };
    EXPECT_TRUE(waitFor(messageShown, 90000)) << "no message box";
    EXPECT_TRUE(editor.running()) << "the program ended under its message box";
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

    EditorProcess editor(folder.string(), map, errors);
    ASSERT_TRUE(editor.started());
    const std::string editorName = editorTitle("example");
    std::map<std::string, std::string> ids;
    EXPECT_TRUE(waitFor(
        [&] {
            ids = windowIds(editor.pid);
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

        // A layer added with the keys alone, and a save to see it happened.
        editor.addLayer();
        activate(ids[editorName]);
        key("ctrl+s");
        EXPECT_TRUE(waitFor([&] { return layersSaved() == 5u; }, 20000)) << "no layer was added and saved";
    }
    EXPECT_TRUE(editor.running()) << "the program ended by itself";
    editor.kill();

    const std::string output = readFileBytes(wxString(errors).ToStdWstring());
    EXPECT_EQ(output.find("Gtk-CRITICAL"), std::string::npos) << output;
    EXPECT_EQ(output.find("Gtk-WARNING"), std::string::npos) << output;
}

namespace {

// The value of `key` in group `group` of a settings file's text, or empty.
std::string settingIn(const std::string& file, const std::string& group, const std::string& key)
{
    std::istringstream lines(file);
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == '[') inGroup = line == "[" + group + "]";
        else if (inGroup && line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return std::string();
}

}  // namespace

// A window moved is in the settings file a moment later, so an editor that is killed keeps its
// place, and the next start puts the window there.
TEST(ProgramProcess, AMovedWindowKeepsItsPlaceWhenTheEditorIsKilled)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    WindowManager openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    TempDir dir;
    setenv("XDG_CONFIG_HOME", wxString(dir.file(L"config")).utf8_string().c_str(), 1);
    setenv("XDG_STATE_HOME", wxString(dir.file(L"state")).utf8_string().c_str(), 1);
    const std::wstring settingsFile = dir.file(L"config/yarb/yarb.conf");
    const std::string group = "Persistent_Options/Window/palette";
    const auto savedPlace = [&] {
        const std::string file = readFileBytes(settingsFile);
        return std::make_pair(settingIn(file, group, "x"), settingIn(file, group, "y"));
    };

    wxRect moved;
    {
        EditorProcess editor(wxString(dir.path()).utf8_string(), "");
        const std::string palette = editor.window("Palette");
        ASSERT_FALSE(palette.empty());
        // The places of the start-up are written too, once the windows are placed.
        ASSERT_TRUE(waitFor([&] { return !savedPlace().first.empty(); }, 20000)) << "no place was written";
        const wxRect before = outerFrame(palette);
        commandOutput("xdotool windowmove " + palette + " 100 150");
        // Moved, and the same twice running: where the window manager put it.
        ASSERT_TRUE(waitFor(
            [&] {
                const wxRect now = outerFrame(palette);
                const bool settled = now == moved && now.GetPosition() != before.GetPosition();
                moved = now;
                return settled;
            },
            20000))
            << "the window manager did not move the palette";
        EXPECT_TRUE(waitFor([&] { return savedPlace() == std::make_pair(std::to_string(moved.x), std::to_string(moved.y)); },
                            20000))
            << "the place in the settings file: " << savedPlace().first << "," << savedPlace().second;
    }  // killed

    EditorProcess again(wxString(dir.path()).utf8_string(), "");
    const std::string palette = again.window("Palette");
    ASSERT_FALSE(palette.empty());
    wxRect place;
    EXPECT_TRUE(waitFor([&] { return (place = outerFrame(palette)).GetPosition() == moved.GetPosition(); }, 20000))
        << "the palette opened at " << place.x << "," << place.y << ", not at " << moved.x << "," << moved.y;
}
