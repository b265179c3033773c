// The editor's load and save commands around the map files.
#include <memory>

#include <wx/filename.h>

#include "history/EditorActionPaint.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"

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
    EXPECT_EQ(state().currentMapPath, path);
    EXPECT_EQ(state().baseDirectory, tempDir().file(L"maps/"));
    updateUI();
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
    ASSERT_EQ(state().currentMapPath, path);
    wxFileName::Mkdir(tempDir().file(L"folder.yarb"));
    const std::wstring folder = tempDir().file(L"folder.yarb");
    prompter().answerFile(folder);
    sendMenu(editor(), fileMenu("Save Map as..."));
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(), L"Error saving Yarb map at path: " + folder + L"\nIs a directory");
    EXPECT_EQ(log.statuses.size(), 1u);  // only the first save succeeded
    EXPECT_EQ(state().currentMapPath, path);
    EXPECT_EQ(state().baseDirectory, tempDir().path());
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
    state().history->addAction(std::make_unique<EditorActionPaint>(&old, 0, 0, TileInfo{1, -1, 0, false}));
    doc().spriteTypeList.addType();
    state().selectedSpriteType = &doc().spriteTypeList.types.front();

    prompter().answerSave(Prompter::SaveChoice::dontSave);
    load(path);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(state().currentMapPath, path);
    EXPECT_EQ(state().baseDirectory, tempDir().file(L"maps/"));
    ASSERT_EQ(doc().layerList.layers.size(), 2u);
    ASSERT_NE(state().currentLayer, nullptr);
    EXPECT_EQ(state().currentLayer, doc().layerList.front());
    EXPECT_EQ(state().currentLayer->name, L"Top");
    EXPECT_FALSE(state().history->canUndo());
    EXPECT_FALSE(state().history->canRedo());
    EXPECT_EQ(state().selectedSpriteType, nullptr);
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "level1 - " + programTitle);
    EXPECT_EQ(editor().layerName->GetLabel(), "Top");
}

TEST_F(MapFilesTest, AFailedLoadLeavesEverythingAsItWas)
{
    Layer& layer = addTestLayer(4, 4);
    const std::wstring path = saveAs(L"current.yarb");
    state().history->addAction(std::make_unique<EditorActionPaint>(&layer, 1, 1, TileInfo{2, -1, 0, false}));
    wxFileName::Mkdir(tempDir().file(L"other"));
    const std::wstring missing = tempDir().file(L"other/missing.yarb");

    prompter().answerSave(Prompter::SaveChoice::dontSave);
    load(missing);
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{L"Error loading Yarb map from path: " + missing + L"\nNo such file or directory"});
    EXPECT_EQ(state().currentMapPath, path);
    EXPECT_EQ(state().baseDirectory, tempDir().path());
    EXPECT_EQ(state().currentLayer, &layer);
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "*current - " + programTitle);  // the stroke is still unsaved
    EXPECT_EQ(editor().layerName->GetLabel(), layer.name);
    // The document was not replaced: its history still holds.
    EXPECT_TRUE(state().history->canUndo());
    sendMenu(editor(), 1010);
    EXPECT_EQ(layer.matrix.at(1, 1).tile, 0u);
}

TEST_F(GuiTest, StartsOnTheMapOfTheCommandLine)
{
    addTestLayer(4, 2).name = L"First";
    addTestLayer(4, 2).name = L"Second";
    const std::wstring path = tempDir().file(L"start.yarb");
    state().baseDirectory = tempDir().path();  // paths are written relative to the map's folder, as Save As does
    ASSERT_TRUE(doc().saveTo(path));
    state().baseDirectory = workingDirectory();
    restart(path);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(state().currentMapPath, path);
    ASSERT_NE(state().currentLayer, nullptr);
    EXPECT_EQ(state().currentLayer->name, L"First");
    EXPECT_EQ(state().baseDirectory, tempDir().path());
    EXPECT_TRUE(editor().IsShown());
}
