// The editor's load and save commands around the map files.
#include <algorithm>
#include <memory>

#include <wx/filename.h>

#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "history/PaintStep.h"
#include "persistence/YarbMapFile.h"

namespace {

const wxString programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";

}  // namespace

class MapFilesTest : public GuiTest {
protected:
    int fileMenu(const wxString& item) { return menuId(editor(), "File", item); }
    // Saves the current document under `name` in the temporary folder through Save as.
    std::wstring saveAs(const std::wstring& name)
    {
        const std::wstring path = tempDir().file(name);
        prompter().answerFile(path);
        sendMenu(editor(), fileMenu("Save Map as..."));
        return path;
    }
    void load(const std::wstring& path)
    {
        prompter().answerFile(path);
        sendMenu(editor(), fileMenu("Load Map"));
    }
};

TEST_F(MapFilesTest, SaveAsNamesTheMapAndSaveWritesItAgain)
{
    wxFileName::Mkdir(tempDir().file(L"maps"));
    addTestLayer(5, 4).name = L"Top";
    const std::wstring path = saveAs(L"maps/level1.yarb");
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Saved " + path});
    EXPECT_TRUE(wxFileName::FileExists(path));
    EXPECT_EQ(document().path(), path);
    EXPECT_EQ(document().baseDirectory(), tempDir().file(L"maps/"));
    // The title follows at once, before any idle time.
    EXPECT_EQ(editor().GetTitle(), "level1 - " + programTitle);

    // Save now writes to the same file without asking; the first version becomes the backup.
    const std::string first = readFileBytes(path);
    doc().map.name = L"Changed";
    sendMenu(editor(), fileMenu("Save Map"));
    EXPECT_TRUE(prompter().fileQuestions.size() == 1u);
    EXPECT_EQ(readFileBytes(path + L".bak"), first);
    EXPECT_NE(readFileBytes(path), first);
    EXPECT_EQ(log.statuses.size(), 2u);
}

TEST_F(MapFilesTest, AFailedSaveAsKeepsTheMapPathAndBaseDirectory)
{
    const std::wstring path = saveAs(L"first.yarb");
    ASSERT_EQ(document().path(), path);
    wxFileName::Mkdir(tempDir().file(L"folder.yarb"));
    const std::wstring folder = tempDir().file(L"folder.yarb");
    // The application's log puts the first save's status in the message field.
    editor().statusBar->SetStatusText(wxString(L"Saved " + path), EditorFrame::STATUS_MESSAGE);
    prompter().answerFile(folder);
    sendMenu(editor(), fileMenu("Save Map as..."));
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(), L"Error saving Yarb map at path: " + folder + L"\nIs a directory");
    EXPECT_EQ(log.statuses.size(), 1u);  // only the first save succeeded
    EXPECT_EQ(document().path(), path);
    EXPECT_EQ(document().baseDirectory(), tempDir().path());
    // No "Saved ..." of the first file stays in the message field.
    EXPECT_EQ(editor().statusBar->GetStatusText(EditorFrame::STATUS_MESSAGE), "");
    EXPECT_EQ(editor().GetTitle(), "first - " + programTitle);
}

TEST_F(MapFilesTest, LoadMakesTheFirstLayerCurrentAndForgetsTheOldDocument)
{
    Layer& top = addTestLayer(5, 4);
    top.name = L"Top";
    addTestLayer(3, 3).name = L"Bottom";
    wxFileName::Mkdir(tempDir().file(L"maps"));
    const std::wstring path = saveAs(L"maps/level1.yarb");
    restart();

    // Something in the history and a selected sprite type that belong to the old document.
    Layer& old = addTestLayer(2, 2);
    document().history().addAction(std::make_unique<PaintStep>(&old, 0, 0, TileInfo{1, -1, 0, false}));
    doc().spriteTypeList.addType();
    document().setSelectedSpriteType(&doc().spriteTypeList.types.front());

    prompter().answerSave(Prompter::SaveChoice::dontSave);
    load(path);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(document().path(), path);
    EXPECT_EQ(document().baseDirectory(), tempDir().file(L"maps/"));
    ASSERT_EQ(doc().layerList.layers.size(), 2u);
    ASSERT_NE(document().currentLayer(), nullptr);
    EXPECT_EQ(document().currentLayer(), doc().layerList.front());
    EXPECT_EQ(document().currentLayer()->name, L"Top");
    EXPECT_FALSE(document().history().canUndo());
    EXPECT_FALSE(document().history().canRedo());
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "level1 - " + programTitle);
    EXPECT_EQ(editor().layerName->GetLabel(), "Top");
}

TEST_F(MapFilesTest, AFailedLoadLeavesEverythingAsItWas)
{
    Layer& layer = addTestLayer(4, 4);
    const std::wstring path = saveAs(L"current.yarb");
    document().history().addAction(std::make_unique<PaintStep>(&layer, 1, 1, TileInfo{2, -1, 0, false}));
    wxFileName::Mkdir(tempDir().file(L"other"));
    const std::wstring missing = tempDir().file(L"other/missing.yarb");

    prompter().answerSave(Prompter::SaveChoice::dontSave);
    load(missing);
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{L"Error loading Yarb map from path: " + missing + L"\nNo such file or directory"});
    EXPECT_EQ(document().path(), path);
    EXPECT_EQ(document().baseDirectory(), tempDir().path());
    EXPECT_EQ(document().currentLayer(), &layer);
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "*current - " + programTitle);  // the stroke is still unsaved
    EXPECT_EQ(editor().layerName->GetLabel(), layer.name);
    // The document was not replaced: its history still holds.
    EXPECT_TRUE(document().history().canUndo());
    sendMenu(editor(), EditorFrame::ID_UNDO);
    EXPECT_EQ(layer.matrix.at(1, 1).tile, 0u);
}

// Loads and saves are followed with the progress dialog (which shows once they run half a
// second); a load the user stops changes nothing and says nothing.
TEST_F(MapFilesTest, AStoppedLoadLeavesEverythingAsItWas)
{
    Layer& big = addTestLayer(300, 300);
    big.name = L"Big";
    big.matrix.at(299, 299).tile = 3;
    const std::wstring path = saveAs(L"big.yarb");
    ASSERT_EQ(prompter().progresses.size(), 1u);
    const ScriptedPrompter::Followed& save = prompter().progresses.back();
    EXPECT_EQ(save.title, "Saving");
    EXPECT_EQ(save.message, L"Saving " + path);
    EXPECT_FALSE(save.canStop);
    EXPECT_GT(save.shares.size(), 5u);  // a file of several megabytes
    EXPECT_TRUE(std::is_sorted(save.shares.begin(), save.shares.end()));
    EXPECT_EQ(save.shares.back(), 1.0);

    restart();
    Layer& layer = addTestLayer(4, 4);
    layer.name = L"Open";
    const std::wstring open = saveAs(L"open.yarb");
    document().history().addAction(std::make_unique<PaintStep>(&layer, 1, 1, TileInfo{2, -1, 0, false}));
    updateUI();
    const wxString title = editor().GetTitle();
    log.clear();

    prompter().answerSave(Prompter::SaveChoice::dontSave);
    prompter().stopAtUpdate = 3;
    load(path);
    const ScriptedPrompter::Followed& loading = prompter().progresses.back();
    EXPECT_EQ(loading.title, "Loading");
    EXPECT_EQ(loading.message, L"Loading " + path);
    EXPECT_TRUE(loading.canStop);
    EXPECT_EQ(loading.parent, &editor());
    EXPECT_EQ(loading.waitedMs, 0);
    EXPECT_EQ(loading.shares.size(), 3u);
    EXPECT_TRUE(log.records.empty());
    EXPECT_TRUE(log.statuses.empty());
    ASSERT_EQ(doc().layerList.size(), 1u);
    EXPECT_EQ(doc().layerList.front(), &layer);
    EXPECT_EQ(document().currentLayer(), &layer);
    EXPECT_EQ(document().path(), open);
    EXPECT_EQ(document().baseDirectory(), tempDir().path());
    EXPECT_TRUE(document().history().canUndo());
    updateUI();
    EXPECT_EQ(editor().GetTitle(), title);

    // Not stopped, the same map loads; so does it at start-up.
    prompter().answerSave(Prompter::SaveChoice::dontSave);
    load(path);
    ASSERT_EQ(doc().layerList.size(), 1u);
    EXPECT_EQ(doc().layerList.front()->matrix.at(299, 299).tile, 3u);
    EXPECT_GT(prompter().progresses.back().shares.size(), 5u);
    restart(path);
    ASSERT_FALSE(prompter().progresses.empty());
    EXPECT_EQ(prompter().progresses.back().message, L"Loading " + path);
    // Before the windows show; the user has waited for the program's start already.
    EXPECT_EQ(prompter().progresses.back().parent, nullptr);
    EXPECT_GT(prompter().progresses.back().waitedMs, 0);
    EXPECT_EQ(document().path(), path);
}

TEST_F(GuiTest, StartsOnTheMapOfTheCommandLine)
{
    addTestLayer(4, 2).name = L"First";
    addTestLayer(4, 2).name = L"Second";
    const std::wstring path = tempDir().file(L"start.yarb");
    document().setBaseDirectory(tempDir().path());  // paths are written relative to the map's folder, as Save As does
    ASSERT_TRUE(saveMap(doc(), path));
    document().setBaseDirectory(workingDirectory());
    restart(path);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(document().path(), path);
    ASSERT_NE(document().currentLayer(), nullptr);
    EXPECT_EQ(document().currentLayer()->name, L"First");
    EXPECT_EQ(document().baseDirectory(), tempDir().path());
    EXPECT_TRUE(editor().IsShown());
}
