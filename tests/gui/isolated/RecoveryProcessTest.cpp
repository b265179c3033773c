// The real editor killed with unsaved work, started again: the work is offered back, opens
// exactly as it was and is saved to its place. Driven from outside with xdotool under openbox,
// on a display of its own, with a state and settings folder of the test's own and snapshots
// written one second after the last change.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/EditorProcess.h"
#include "harness/WindowManager.h"
#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChoices.h"
#include "model/YarbMap.h"
#include "persistence/YarbMapFile.h"
#include "recovery/Recovery.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The title of the example map's window with no unsaved changes; the tests put "*" in front of it
// to wait for the window of a changed map.
const std::string exampleTitle = editorTitle("example");
const std::string dialogTitle = "Recover unsaved maps";

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Each search restarts one character after the last hit, so overlapping hits count: "aaa"
    // searched for "aa" finds 0, then 1, then nothing, giving 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

class RecoveryProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an X display nothing can be started, so the test stops here.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        openbox = std::make_unique<WindowManager>();
        ASSERT_TRUE(openbox->running()) << "openbox did not start";
        folder = fs::path(dir.path());
        // The editor works on a copy of the example map and its gfx folder in the temporary
        // folder, so the example in the source tree is never written.
        fs::copy(std::string(YARB_SOURCE_DIR) + "/examples/gfx", folder / "gfx", fs::copy_options::recursive);
        fs::copy_file(std::string(YARB_SOURCE_DIR) + "/examples/example.yarb", folder / "example.yarb");
        map = (folder / "example.yarb").string();
        state = folder / "state";
        // Both variables are set before any editor starts, so each editor's log, snapshots and
        // settings land under this test's folder.
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        // The settings file's folder is created first, because writing the file needs it.
        fs::create_directories(folder / "config" / "yarb");
        writeFileBytes((folder / "config" / "yarb" / "yarb.conf").wstring(), "[Recovery]\nDelaySeconds=1\n");
    }

    // The map as the editor saves it with `layers` layers added.
    std::string expectedWithLayers(int layers)
    {
        // The expected bytes come from the same edit made through documentEdits and written by
        // saveMap, so a later comparison is byte for byte against what a save of that map writes.
        YarbMap doc;
        EXPECT_TRUE(loadMap(doc, fs::path(map).wstring()));
        UndoHistory history;
        DocumentChoices choices;
        for (int i = 0; i < layers; ++i) documentEdits::addLayer({doc, history, choices});
        const fs::path expected = folder / "expected.yarb";
        EXPECT_TRUE(saveMap(doc, expected.wstring()));
        const std::string bytes = readFileBytes(expected.wstring());
        // The scratch file is removed so nothing extra stays in the folder the editors use.
        fs::remove(expected);
        return bytes;
    }
    // How many snapshots the editors have written, as their log says.
    size_t snapshotsWritten()
    {
        return count(readFileBytes((state / "yarb" / "log.txt").wstring()), "Recovery snapshot written");
    }
    // The count comes from one log shared by every editor of the test, so it adds up across
    // editors: after one snapshot each from two editors, n is 2.
    bool waitForSnapshots(size_t n) { return waitFor([&] { return snapshotsWritten() >= n; }, 30000); }
    std::vector<recovery::Entry> leftByDeadEditors()
    {
        // Only the work of editors that are no longer running is listed here;
        // TwoEditorsAtOnceLeaveEachOthersWorkAlone checks that a running editor's snapshot is not
        // among it.
        return recovery::findSnapshots((state / "yarb" / "recovery").wstring(), false);
    }
    std::string mapBytes() { return readFileBytes(fs::path(map).wstring()); }
    // Starts an editor with nothing to open, says Open in the dialog it shows at start, and
    // waits for the recovered map in its window.
    void openRecoveredIn(EditorProcess& editor)
    {
        const std::string dialog = editor.window(dialogTitle);
        ASSERT_FALSE(dialog.empty()) << "no recovery dialog";
        // The dialog is activated first so that Return reaches it and no other window.
        activate(dialog);
        key("Return");
        // A recovered map opens marked as changed, so its window carries the "*" title.
        ASSERT_FALSE(editor.window("*" + exampleTitle).empty()) << "the recovered map did not open";
    }

    // dir is declared before openbox, so the window manager is destroyed before the temporary
    // folder.
    TempDir dir;
    std::unique_ptr<WindowManager> openbox;
    fs::path folder;
    fs::path state;
    std::string map;
};

TEST_F(RecoveryProcess, KilledEditorsWorkComesBackExactlyAndSaves)
{
    // The untouched bytes are read before any editor runs, to show later that killing it left the
    // map file as it was.
    const std::string original = mapBytes();
    const std::string expected = expectedWithLayers(1);
    {
        EditorProcess first(folder.string(), map);
        ASSERT_FALSE(first.window(exampleTitle).empty());
        first.addLayer();
        // The kill waits for the first snapshot, otherwise there would be nothing to recover.
        ASSERT_TRUE(waitForSnapshots(1)) << "no snapshot was written";
        // The kill happens inside the block, so the process is gone before the checks below look
        // at what it left.
        first.kill();
    }
    EXPECT_EQ(mapBytes(), original) << "the map file was touched";
    ASSERT_EQ(leftByDeadEditors().size(), 1u);

    EditorProcess second(folder.string(), "");
    openRecoveredIn(second);
    ASSERT_TRUE(second.save("*" + exampleTitle)) << "still marked changed after Save";
    // The file is polled until it matches, because the save lands on disk some time after the key.
    EXPECT_TRUE(waitFor([&] { return mapBytes() == expected; }, 20000)) << "the saved map differs";
    // Saved: nothing is left to recover once this editor dies too.
    second.kill();
    // The saved map leaves no snapshot to offer once this editor is killed too.
    EXPECT_TRUE(leftByDeadEditors().empty());
}

TEST_F(RecoveryProcess, ANewestSnapshotCutInHalfGivesTheOlderOne)
{
    const std::string expected = expectedWithLayers(1);
    {
        EditorProcess first(folder.string(), map);
        ASSERT_FALSE(first.window(exampleTitle).empty());
        first.addLayer();
        ASSERT_TRUE(waitForSnapshots(1));
        first.addLayer();
        // The second snapshot holds two layers; the first, one layer.
        ASSERT_TRUE(waitForSnapshots(2));
        first.kill();
    }
    std::vector<fs::path> snapshots;
    for (const auto& f : fs::recursive_directory_iterator(state / "yarb" / "recovery"))
        if (f.path().extension() == ".snapshot") snapshots.push_back(f.path());
    // Both snapshot files must still be on disk for the truncated newest one to fall back on.
    ASSERT_GE(snapshots.size(), 2u) << "the older snapshot was not kept";
    const auto newest = std::max_element(snapshots.begin(), snapshots.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    // Cutting the newest file to half its size damages it, so recovery has to use the older
    // snapshot; that is why the expected map has one layer, not two.
    fs::resize_file(*newest, fs::file_size(*newest) / 2);

    EditorProcess second(folder.string(), "");
    openRecoveredIn(second);
    ASSERT_TRUE(second.save("*" + exampleTitle));
    EXPECT_TRUE(waitFor([&] { return mapBytes() == expected; }, 20000)) << "not the older snapshot's map";
}

TEST_F(RecoveryProcess, SaveAsksWhenTheMapFileChangedAfterTheSnapshot)
{
    {
        EditorProcess first(folder.string(), map);
        ASSERT_FALSE(first.window(exampleTitle).empty());
        first.addLayer();
        ASSERT_TRUE(waitForSnapshots(1));
        first.kill();
    }
    // Appending a comment changes the map file after the snapshot was taken, as another program
    // saving it would.
    const std::string othersBytes = mapBytes() + "<!-- saved by someone else -->\n";
    writeFileBytes(fs::path(map).wstring(), othersBytes);
    const std::vector<recovery::Entry> left = leftByDeadEditors();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].mapChangedSince);  // the dialog's note

    EditorProcess second(folder.string(), "");
    openRecoveredIn(second);
    // The result of save is not checked, because here Save is expected to stop at a question.
    second.save("*" + exampleTitle);
    EXPECT_FALSE(second.window("Yarb", 20000).empty()) << "Save did not ask";
    // A title without "*" would mean the map was saved as unchanged.
    EXPECT_FALSE(second.shows(exampleTitle)) << "saved without asking";
    EXPECT_EQ(mapBytes(), othersBytes);
}

TEST_F(RecoveryProcess, TwoEditorsAtOnceLeaveEachOthersWorkAlone)
{
    fs::copy_file(map, folder / "other.yarb");
    EditorProcess first(folder.string(), map);
    ASSERT_FALSE(first.window(exampleTitle).empty());
    first.addLayer();
    ASSERT_TRUE(waitForSnapshots(1));
    EditorProcess second(folder.string(), (folder / "other.yarb").string());
    const std::string otherTitle = editorTitle("other");
    ASSERT_FALSE(second.window(otherTitle).empty());
    second.addLayer();
    ASSERT_TRUE(waitForSnapshots(2));
    // Both editors are still running, so neither one's work may be offered.
    EXPECT_TRUE(leftByDeadEditors().empty()) << "a running editor's work was offered";

    first.kill();
    // A third editor offers the first one's work, while the second never offered anything.
    EditorProcess third(folder.string(), "");
    EXPECT_FALSE(third.window(dialogTitle).empty());
    // The running second editor must not show the dialog because of the first one's death.
    EXPECT_FALSE(second.shows(dialogTitle));
    const std::vector<recovery::Entry> left = leftByDeadEditors();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].description.mapPath, fs::path(map).wstring());
    EXPECT_TRUE(second.running());
}

TEST_F(RecoveryProcess, AnUnwritableStateFolderLetsEditingGoOn)
{
    // A plain file at the state path keeps the editor from creating its state folder there.
    writeFileBytes(state.wstring(), "a file where the state folder should be");
    const std::string expected = expectedWithLayers(1);
    EditorProcess editor(folder.string(), map);
    ASSERT_FALSE(editor.window(exampleTitle).empty());
    editor.addLayer();
    ASSERT_FALSE(editor.window("*" + exampleTitle).empty()) << "the change was not made";
    ASSERT_TRUE(editor.save("*" + exampleTitle));
    EXPECT_TRUE(waitFor([&] { return mapBytes() == expected; }, 20000)) << "the map was not saved";
    // The editor must still be running after it failed to write its state.
    EXPECT_TRUE(editor.running());
}
