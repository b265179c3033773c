// Recovery of unsaved work in the editor: the dialog that offers it, the question before Save
// overwrites a map file changed after the work was recovered, and the snapshots the editor keeps
// while it runs (after the delay, removed by Save, kept as discarded changes by a close).
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/config.h>
#include <wx/listctrl.h>

#include "SendEvents.h"
#include "editor/EditorFrame.h"
#include "editor/RecoveryDialog.h"
#include "editor/RecoveryKeeper.h"
#include "harness/GuiTest.h"
#include "history/PaintStep.h"
#include "persistence/YarbMapFile.h"
#include "ui/Settings.h"

namespace {

const wxString programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";

recovery::Entry entryOf(const std::wstring& path, const std::wstring& name, uint64_t steps, bool changed,
                        bool discarded)
{
    recovery::Entry e;
    e.description.mapPath = path;
    e.description.mapName = name;
    e.description.undoSteps = steps;
    e.description.takenAt = 1700000000;
    e.mapChangedSince = changed;
    e.discarded = discarded;
    return e;
}

}  // namespace

class RecoveryTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        layer = &addTestLayer(4, 3);
        path = tempDir().file(L"level.yarb");
        prompter().answerFile(path);
        sendMenu(editor(), fileMenu("Save Map as..."));
    }
    int fileMenu(const wxString& item) { return menuId(editor(), "File", item); }
    void paint(int x, uint32_t tile)
    {
        document().history().addAction(std::make_unique<PaintStep>(layer, x, 0, TileInfo{tile, -1, 0, false}));
    }
    RecoveryKeeper& keeper() { return *app().recoveryKeeper(); }
    // Snapshots are written this many seconds after the last change from the next start on.
    void restartWithDelay(int seconds)
    {
        settings().Write("/Recovery/DelaySeconds", seconds);
        restart(path);
        layer = document().map().layerList.front();
    }
    bool snapshotWritten()
    {
        return readFileBytes(logFilePath().ToStdWstring()).find("Recovery snapshot written") != std::string::npos;
    }

    Layer* layer = nullptr;
    std::wstring path;
};

TEST_F(RecoveryTest, TheDialogListsTheWorkAndTakesTheUsersWord)
{
    RecoveryDialog dialog(&editor(), {entryOf(L"/maps/cave.yarb", L"Cave", 12, true, false),
                                      entryOf(L"", L"", 3, false, true), entryOf(L"/maps/hill.yarb", L"", 1, false, false)});
    ASSERT_EQ(dialog.list->GetItemCount(), 3);
    const auto cell = [&](long row, int column) { return dialog.list->GetItemText(row, column); };
    EXPECT_EQ(cell(0, 0), "Cave");
    EXPECT_EQ(cell(0, 1), "/maps/cave.yarb");
    EXPECT_FALSE(cell(0, 2).empty());
    EXPECT_EQ(cell(0, 3), "12");
    EXPECT_EQ(cell(0, 4), "The map file changed after this snapshot.");
    EXPECT_EQ(cell(1, 0), "Untitled");
    EXPECT_EQ(cell(1, 1), "(not saved yet)");
    EXPECT_EQ(cell(1, 4), "Discarded when the map was closed.");
    EXPECT_EQ(cell(2, 0), "hill");  // no name in its settings: the file's
    EXPECT_EQ(cell(2, 4), "");

    send::click(dialog.discardButton);  // the first row is chosen at first
    send::click(dialog.laterButton);
    ASSERT_EQ(dialog.list->GetItemCount(), 1);
    send::click(dialog.openButton);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OPEN);
    ASSERT_TRUE(dialog.toOpen);
    EXPECT_EQ(dialog.toOpen->description.mapPath, L"/maps/hill.yarb");
    ASSERT_EQ(dialog.toDiscard.size(), 1u);
    EXPECT_EQ(dialog.toDiscard[0].description.mapPath, L"/maps/cave.yarb");
}

TEST_F(RecoveryTest, LaterForEveryRowClosesTheDialogWithNothingDone)
{
    RecoveryDialog dialog(&editor(), {entryOf(L"/maps/a.yarb", L"A", 1, false, false),
                                      entryOf(L"/maps/b.yarb", L"B", 2, false, false)});
    send::click(dialog.laterButton);
    send::click(dialog.laterButton);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(dialog.toOpen);
    EXPECT_TRUE(dialog.toDiscard.empty());
}

TEST_F(RecoveryTest, TheMenuSaysSoWhenThereIsNothingToRecover)
{
    sendMenu(editor(), fileMenu("Recover unsaved maps…"));
    EXPECT_EQ(log.messages(), std::vector<std::wstring>{L"There is no unsaved work to recover."});
    EXPECT_TRUE(prompter().dialogTitles.empty());
}

// Closing the map without saving keeps its work as discarded changes: the next start does not
// offer it by itself (no editor died), the menu does, and Open brings back the map exactly,
// with its path and marked changed, for Save to write.
TEST_F(RecoveryTest, WorkClosedWithoutSavingComesBackFromTheMenu)
{
    paint(0, 2);
    paint(1, 3);
    const std::string saved = readFileBytes(path);
    restart(path);  // ends the program as a close without saving does
    EXPECT_TRUE(prompter().dialogTitles.empty()) << "offered at start without a crash";
    EXPECT_TRUE(keeper().findSnapshots(false).empty());
    const std::vector<recovery::Entry> kept = keeper().findSnapshots(true);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].discarded);
    EXPECT_FALSE(kept[0].mapChangedSince);
    EXPECT_EQ(kept[0].description.mapPath, path);
    EXPECT_EQ(kept[0].description.undoSteps, 2u);

    prompter().dialogAnswers.push_back([](wxDialog& d) {
        auto& dialog = dynamic_cast<RecoveryDialog&>(d);
        EXPECT_EQ(dialog.list->GetItemCount(), 1);
        send::click(dialog.openButton);
        return dialog.GetReturnCode();
    });
    sendMenu(editor(), fileMenu("Recover unsaved maps…"));
    ASSERT_EQ(document().path(), path);
    EXPECT_TRUE(document().isModified());
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "*level - " + programTitle);
    const Layer& back = *document().map().layerList.front();
    EXPECT_EQ(back.matrix.array[0].tile, 2u);
    EXPECT_EQ(back.matrix.array[1].tile, 3u);
    EXPECT_EQ(readFileBytes(path), saved) << "recovering touched the map file";

    sendMenu(editor(), fileMenu("Save Map"));  // the file is as it was: no question
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    YarbMap reread;
    ASSERT_TRUE(loadMap(reread, path));
    EXPECT_EQ(reread.layerList.front()->matrix.array[1].tile, 3u);
}

TEST_F(RecoveryTest, SnapshotsComeAfterTheDelayAndSaveRemovesThem)
{
    restartWithDelay(1);
    paint(0, 2);
    ASSERT_TRUE(waitUntil([&] { return snapshotWritten(); }, 20000)) << "no snapshot after the delay";
    sendMenu(editor(), fileMenu("Save Map"));
    restart(path);
    EXPECT_TRUE(keeper().findSnapshots(true).empty()) << "a saved map's snapshot stayed";
}

// The question before Save overwrites a map file that changed after the work was recovered.
TEST_F(RecoveryTest, SaveAsksBeforeOverwritingAMapChangedAfterTheWorkWasRecovered)
{
    struct Case {
        const char* what;
        bool fileChanged;
        int answer;  // -1: no question, 0: No, 1: Yes
        bool written;
    };
    const Case cases[] = {
        {"file as recorded", false, -1, true},
        {"changed, Yes overwrites", true, 1, true},
        {"changed, No saves elsewhere", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sendMenu(editor(), fileMenu("Save Map"));
        recovery::Entry recovered = entryOf(path, L"", 1, false, false);
        recovered.description.mapFile = recovery::stampOf(path);
        const std::string othersBytes = readFileBytes(path) + "<!-- saved by someone else -->\n";
        if (c.fileChanged) writeFileBytes(path, othersBytes);
        paint(0, 5);
        keeper().recovered(recovered);
        prompter().yesNoQuestions.clear();
        if (c.answer >= 0) prompter().yesNoAnswers.push_back(c.answer == 1);
        const std::wstring elsewhere = tempDir().file(L"elsewhere.yarb");
        if (c.answer == 0) prompter().answerFile(elsewhere);

        sendMenu(editor(), fileMenu("Save Map"));
        if (c.answer < 0) {
            EXPECT_TRUE(prompter().yesNoQuestions.empty());
        } else {
            ASSERT_EQ(prompter().yesNoQuestions.size(), 1u);
            EXPECT_EQ(prompter().yesNoQuestions[0].message,
                      "The map file \"" + wxString(path) + "\" was changed after this work was recovered. Overwrite it?");
            EXPECT_FALSE(prompter().yesNoQuestions[0].defaultYes);
        }
        EXPECT_EQ(readFileBytes(path) == othersBytes, c.fileChanged && !c.written);
        if (c.answer == 0) {
            EXPECT_EQ(document().path(), elsewhere);  // Save as took it
            YarbMap there;
            EXPECT_TRUE(loadMap(there, elsewhere));
            document().setPath(path);  // back for the next case
        }
        EXPECT_FALSE(document().isModified());
        paint(0, 0);
    }
}

// A state folder that cannot be written: one warning in the status bar, and editing goes on.
TEST_F(RecoveryTest, AnUnwritableStateFolderWarnsOnceAndEditingGoesOn)
{
    const std::wstring blocker = tempDir().file(L"not-a-folder");
    writeFileBytes(blocker, "a file where the state folder should be");
    const std::string state = std::getenv("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", wxString(blocker).utf8_string().c_str(), 1);
    settings().Write("/Recovery/DelaySeconds", 1);
    restart(path);
    const wxString warning = editor().statusBar->GetStatusText(EditorFrame::STATUS_MESSAGE);
    EXPECT_TRUE(warning.StartsWith("Unsaved work cannot be kept for recovery: ")) << warning;
    EXPECT_EQ(keeper().warning(), warning);
    layer = document().map().layerList.front();
    paint(0, 2);
    keeper().snapshotNow();
    keeper().flush();
    EXPECT_EQ(layer->matrix.array[0].tile, 2u);
    EXPECT_TRUE(document().isModified());
    EXPECT_TRUE(log.errors().empty());
    setenv("XDG_STATE_HOME", state.c_str(), 1);
}

// Settings reach the file when they change, not only when the program ends: a crash keeps them.
TEST_F(RecoveryTest, ASettingChangedIsInTheSettingsFileAtOnce)
{
    const auto written = [] { return readFileBytes(settingsFilePath().ToStdWstring()); };
    EXPECT_NE(written().find("[RecentMaps]"), std::string::npos) << "the map saved is not among the recent maps";
    sendMenu(editor(), menuId(editor(), "View", "Show grid"));
    EXPECT_NE(written().find("ShowGrid=1"), std::string::npos) << written();
}
