// The real editor killed with unsaved work, started again: the work is offered back, opens
// exactly as it was and is saved to its place. Driven from outside with xdotool under openbox,
// on a display of its own, with a state and settings folder of the test's own and snapshots
// written one second after the last change.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/time.h>
#include <wx/utils.h>

#include "harness/WindowManager.h"
#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChoices.h"
#include "model/YarbMap.h"
#include "persistence/YarbMapFile.h"
#include "recovery/Recovery.h"
#include "support/TestFiles.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";
const std::string editorTitle = "example - " + programTitle;
const std::string dialogTitle = "Recover unsaved maps";

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    while (!done()) {
        if (wxGetLocalTimeMillis() >= deadline) return false;
        wxMilliSleep(100);
    }
    return true;
}

// The visible windows of a process, by name.
std::map<std::string, std::string> windowIds(pid_t pid)
{
    std::map<std::string, std::string> ids;
    std::istringstream lines(commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; std::getline(lines, id);) {
        if (id.empty()) continue;
        // GTK keeps windows of the same name that are never mapped: the frame is the one shown.
        if (commandOutput("xwininfo -id " + id + " 2>/dev/null").find("Map State: IsViewable") == std::string::npos) continue;
        std::string name = commandOutput("xdotool getwindowname " + id + " 2>/dev/null");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        ids[name] = id;
    }
    return ids;
}

void key(const std::string& keys)
{
    commandOutput("xdotool key " + keys);
    wxMilliSleep(300);
}

void activate(const std::string& id)
{
    commandOutput("xdotool windowactivate --sync " + id + " 2>/dev/null");
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Editor {
public:
    // Starts the editor in `folder` on `map` (none when empty).
    Editor(const fs::path& folder, const std::string& map)
    {
        const std::string exe = YARB_EXECUTABLE;
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        if (!map.empty()) argv.push_back(const_cast<char*>(map.c_str()));
        argv.push_back(nullptr);
        const fs::path before = fs::current_path();
        fs::current_path(folder);
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid = 0;
        fs::current_path(before);
    }
    ~Editor() { kill(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Waits until a window of that name shows; its id, or empty.
    std::string window(const std::string& name, int timeoutMs = 90000)
    {
        std::map<std::string, std::string> ids;
        waitFor([&] { return (ids = windowIds(pid)).count(name) != 0; }, timeoutMs);
        return ids.count(name) ? ids[name] : std::string();
    }
    bool shows(const std::string& name) { return windowIds(pid).count(name) != 0; }
    bool running()
    {
        int status = 0;
        return pid != 0 && waitpid(pid, &status, WNOHANG) == 0;
    }
    // As a crash or a power cut: nothing of the program's own runs.
    void kill()
    {
        if (!pid) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }

    // Adds a layer from the properties window's Layers page, with the keys alone: every page
    // in turn with Down from the first title of the page list, back to "Layers" with Up, then
    // into the page to "Add" (list, Hide, Hide rest, Show all, Add).
    void addLayer()
    {
        const std::string properties = window("Properties");
        activate(properties);
        commandOutput("xdotool mousemove --window " + properties + " 60 12 click 1");
        wxMilliSleep(300);
        for (int i = 0; i < 8; ++i) key("Down");
        for (int i = 0; i < 6; ++i) key("Up");
        for (int i = 0; i < 5; ++i) key("Tab");
        key("space");
    }
    // Ctrl+S in the window of that title until the title loses its unsaved mark (or a
    // question comes up); whether it did.
    bool save(const std::string& title)
    {
        const std::string saved = title.substr(title.find('*') + 1);
        for (int attempt = 0; attempt < 3; ++attempt) {
            activate(window(title));
            key("ctrl+s");
            if (waitFor([&] { return shows(saved) || shows("Yarb"); }, 5000)) return true;
        }
        return false;
    }

    pid_t pid = 0;
};

}  // namespace

class RecoveryProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        openbox = std::make_unique<WindowManager>();
        ASSERT_TRUE(openbox->running()) << "openbox did not start";
        folder = fs::path(dir.path());
        fs::copy(std::string(YARB_SOURCE_DIR) + "/examples/gfx", folder / "gfx", fs::copy_options::recursive);
        fs::copy_file(std::string(YARB_SOURCE_DIR) + "/examples/example.yarb", folder / "example.yarb");
        map = (folder / "example.yarb").string();
        state = folder / "state";
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        fs::create_directories(folder / "config" / "yarb");
        writeFileBytes((folder / "config" / "yarb" / "yarb.conf").wstring(), "[Recovery]\nDelaySeconds=1\n");
    }

    // The map as the editor saves it with `layers` layers added.
    std::string expectedWithLayers(int layers)
    {
        YarbMap doc;
        EXPECT_TRUE(loadMap(doc, fs::path(map).wstring()));
        UndoHistory history;
        DocumentChoices choices;
        for (int i = 0; i < layers; ++i) documentEdits::addLayer({doc, history, choices});
        const fs::path expected = folder / "expected.yarb";
        EXPECT_TRUE(saveMap(doc, expected.wstring()));
        const std::string bytes = readFileBytes(expected.wstring());
        fs::remove(expected);
        return bytes;
    }
    // How many snapshots the editors have written, as their log says.
    size_t snapshotsWritten()
    {
        return count(readFileBytes((state / "yarb" / "log.txt").wstring()), "Recovery snapshot written");
    }
    bool waitForSnapshots(size_t n) { return waitFor([&] { return snapshotsWritten() >= n; }, 30000); }
    std::vector<recovery::Entry> leftByDeadEditors()
    {
        return recovery::findSnapshots((state / "yarb" / "recovery").wstring(), false);
    }
    std::string mapBytes() { return readFileBytes(fs::path(map).wstring()); }
    // Starts an editor with nothing to open, says Open in the dialog it shows at start, and
    // waits for the recovered map in its window.
    void openRecoveredIn(Editor& editor)
    {
        const std::string dialog = editor.window(dialogTitle);
        ASSERT_FALSE(dialog.empty()) << "no recovery dialog";
        activate(dialog);
        key("Return");
        ASSERT_FALSE(editor.window("*" + editorTitle).empty()) << "the recovered map did not open";
    }

    TempDir dir;
    std::unique_ptr<WindowManager> openbox;
    fs::path folder;
    fs::path state;
    std::string map;
};

TEST_F(RecoveryProcess, KilledEditorsWorkComesBackExactlyAndSaves)
{
    const std::string original = mapBytes();
    const std::string expected = expectedWithLayers(1);
    {
        Editor first(folder, map);
        ASSERT_FALSE(first.window(editorTitle).empty());
        first.addLayer();
        ASSERT_TRUE(waitForSnapshots(1)) << "no snapshot was written";
        first.kill();
    }
    EXPECT_EQ(mapBytes(), original) << "the map file was touched";
    ASSERT_EQ(leftByDeadEditors().size(), 1u);

    Editor second(folder, "");
    openRecoveredIn(second);
    ASSERT_TRUE(second.save("*" + editorTitle)) << "still marked changed after Save";
    EXPECT_TRUE(waitFor([&] { return mapBytes() == expected; }, 20000)) << "the saved map differs";
    // Saved: nothing is left to recover once this editor dies too.
    second.kill();
    EXPECT_TRUE(leftByDeadEditors().empty());
}

TEST_F(RecoveryProcess, ANewestSnapshotCutInHalfGivesTheOlderOne)
{
    const std::string expected = expectedWithLayers(1);
    {
        Editor first(folder, map);
        ASSERT_FALSE(first.window(editorTitle).empty());
        first.addLayer();
        ASSERT_TRUE(waitForSnapshots(1));
        first.addLayer();
        ASSERT_TRUE(waitForSnapshots(2));
        first.kill();
    }
    std::vector<fs::path> snapshots;
    for (const auto& f : fs::recursive_directory_iterator(state / "yarb" / "recovery"))
        if (f.path().extension() == ".snapshot") snapshots.push_back(f.path());
    ASSERT_GE(snapshots.size(), 2u) << "the older snapshot was not kept";
    const auto newest = std::max_element(snapshots.begin(), snapshots.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    fs::resize_file(*newest, fs::file_size(*newest) / 2);

    Editor second(folder, "");
    openRecoveredIn(second);
    ASSERT_TRUE(second.save("*" + editorTitle));
    EXPECT_TRUE(waitFor([&] { return mapBytes() == expected; }, 20000)) << "not the older snapshot's map";
}

TEST_F(RecoveryProcess, SaveAsksWhenTheMapFileChangedAfterTheSnapshot)
{
    {
        Editor first(folder, map);
        ASSERT_FALSE(first.window(editorTitle).empty());
        first.addLayer();
        ASSERT_TRUE(waitForSnapshots(1));
        first.kill();
    }
    const std::string othersBytes = mapBytes() + "<!-- saved by someone else -->\n";
    writeFileBytes(fs::path(map).wstring(), othersBytes);
    const std::vector<recovery::Entry> left = leftByDeadEditors();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].mapChangedSince);  // the dialog's note

    Editor second(folder, "");
    openRecoveredIn(second);
    second.save("*" + editorTitle);
    EXPECT_FALSE(second.window("Yarb", 20000).empty()) << "Save did not ask";
    EXPECT_FALSE(second.shows(editorTitle)) << "saved without asking";
    EXPECT_EQ(mapBytes(), othersBytes);
}

TEST_F(RecoveryProcess, TwoEditorsAtOnceLeaveEachOthersWorkAlone)
{
    fs::copy_file(map, folder / "other.yarb");
    Editor first(folder, map);
    ASSERT_FALSE(first.window(editorTitle).empty());
    first.addLayer();
    ASSERT_TRUE(waitForSnapshots(1));
    Editor second(folder, (folder / "other.yarb").string());
    const std::string otherTitle = "other - " + programTitle;
    ASSERT_FALSE(second.window(otherTitle).empty());
    second.addLayer();
    ASSERT_TRUE(waitForSnapshots(2));
    EXPECT_TRUE(leftByDeadEditors().empty()) << "a running editor's work was offered";

    first.kill();
    // A third editor offers the first one's work, while the second never offered anything.
    Editor third(folder, "");
    EXPECT_FALSE(third.window(dialogTitle).empty());
    EXPECT_FALSE(second.shows(dialogTitle));
    const std::vector<recovery::Entry> left = leftByDeadEditors();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].description.mapPath, fs::path(map).wstring());
    EXPECT_TRUE(second.running());
}

TEST_F(RecoveryProcess, AnUnwritableStateFolderLetsEditingGoOn)
{
    writeFileBytes(state.wstring(), "a file where the state folder should be");
    const std::string expected = expectedWithLayers(1);
    Editor editor(folder, map);
    ASSERT_FALSE(editor.window(editorTitle).empty());
    editor.addLayer();
    ASSERT_FALSE(editor.window("*" + editorTitle).empty()) << "the change was not made";
    ASSERT_TRUE(editor.save("*" + editorTitle));
    EXPECT_TRUE(waitFor([&] { return mapBytes() == expected; }, 20000)) << "the map was not saved";
    EXPECT_TRUE(editor.running());
}
