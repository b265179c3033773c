// File > Recent maps, maps dropped on the editor window, and what the editor window keeps in the
// settings file.
#include <wx/filename.h>
#include <wx/menu.h>

#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "editor/MapDropTarget.h"
#include "harness/GuiTest.h"
#include "history/PaintStep.h"
#include "interop/TmxWriter.h"
#include "persistence/YarbMapFile.h"
#include "ui/Settings.h"

namespace {

using Choice = Prompter::SaveChoice;

}  // namespace

class RecentMapsTest : public GuiTest {
protected:
    int fileMenu(const wxString& item) { return menuId(editor(), "File", item); }
    // A map file named `name` in the temporary folder, with one layer named after it.
    std::wstring writeMap(const std::wstring& name)
    {
        const std::wstring path = tempDir().file(name), strip = tempDir().file(L"strip.png");
        if (!wxFileName::FileExists(strip)) writeStripPng(strip, 64, 16);
        YarbMap map;
        map.layerList.layers.push_back(std::make_unique<Layer>(3, 2));
        map.layerList.layers.back()->name = name;
        EXPECT_TRUE(map.layerList.layers.back()->tileset.loadFrom(strip));
        // Paths are written relative to the map's folder, as Save As does, wherever the tests run.
        const std::wstring baseBefore = document().baseDirectory();
        document().setBaseDirectory(tempDir().path());
        EXPECT_TRUE(saveMap(map, path));
        document().setBaseDirectory(baseBefore);
        return path;
    }
    std::vector<wxString> recent()
    {
        std::vector<wxString> files;
        for (size_t i = 0; i < editor().recentMaps.GetCount(); ++i) files.push_back(editor().recentMaps.GetHistoryFile(i));
        return files;
    }
    // Chooses the n-th item of File > Recent maps.
    void chooseRecent(int n)
    {
        wxMenuItem* item = editor().menuRecent->FindItemByPosition(n);
        ASSERT_NE(item, nullptr);
        sendMenu(editor(), item->GetId());
    }
    void load(const std::wstring& path)
    {
        prompter().answerFile(path);
        sendMenu(editor(), fileMenu("Load Map"));
    }
    void makeChange()
    {
        Layer& layer = *doc().layerList.front();
        document().history().addAction(std::make_unique<PaintStep>(&layer, 0, 0, TileInfo{1, -1, 0, false}));
    }
    std::wstring currentLayerName() { return document().currentLayer() ? document().currentLayer()->name : L"(none)"; }
};

TEST_F(RecentMapsTest, MapsLoadedAndSavedAreListedNewestFirstUpToEight)
{
    EXPECT_FALSE(editor().menuItemRecent->IsEnabled());
    EXPECT_EQ(editor().menuItemRecent->GetItemLabelText(), "Recent maps");
    const std::wstring a = writeMap(L"a.yarb"), b = writeMap(L"b.yarb");
    load(a);
    load(b);
    EXPECT_EQ(recent(), (std::vector<wxString>{b, a}));
    EXPECT_TRUE(editor().menuItemRecent->IsEnabled());
    EXPECT_EQ(editor().menuRecent->GetMenuItemCount(), 2u);

    // Saving under another name puts that name first; loading a listed map moves it up.
    const std::wstring c = tempDir().file(L"c.yarb");
    prompter().answerFile(c);
    sendMenu(editor(), fileMenu("Save Map as..."));
    load(a);
    EXPECT_EQ(recent(), (std::vector<wxString>{a, c, b}));
    sendMenu(editor(), fileMenu("Save Map"));
    EXPECT_EQ(recent(), (std::vector<wxString>{a, c, b}));

    // A map that fails to load is not listed.
    const std::wstring broken = tempDir().file(L"broken.yarb");
    writeFileBytes(broken, "not a map");
    load(broken);
    EXPECT_EQ(recent().front(), a);
    log.records.clear();

    for (int i = 0; i < 8; ++i) load(writeMap(wxString::Format("m%d.yarb", i).ToStdWstring()));
    ASSERT_EQ(recent().size(), 8u);
    EXPECT_EQ(recent().front(), tempDir().file(L"m7.yarb"));
    EXPECT_EQ(recent().back(), tempDir().file(L"m0.yarb"));
    EXPECT_EQ(editor().menuRecent->GetMenuItemCount(), 8u);
}

TEST_F(RecentMapsTest, ChoosingARecentMapLoadsItAfterTheQuestionAboutUnsavedChanges)
{
    const std::wstring a = writeMap(L"a.yarb"), b = writeMap(L"b.yarb");
    load(a);
    load(b);
    ASSERT_EQ(currentLayerName(), L"b.yarb");
    chooseRecent(1);
    EXPECT_EQ(currentLayerName(), L"a.yarb");
    EXPECT_EQ(document().path(), a);
    EXPECT_EQ(recent(), (std::vector<wxString>{a, b}));
    EXPECT_TRUE(prompter().saveQuestions.empty());

    // With unsaved changes the question comes first; Cancel keeps everything.
    makeChange();
    prompter().answerSave(Choice::cancel);
    chooseRecent(1);
    ASSERT_EQ(prompter().saveQuestions.size(), 1u);
    EXPECT_EQ(prompter().saveQuestions[0].message, "Save changes to \"a.yarb\" before loading another map?");
    EXPECT_EQ(document().path(), a);
    prompter().answerSave(Choice::dontSave);
    chooseRecent(1);
    EXPECT_EQ(document().path(), b);
    EXPECT_FALSE(document().isModified());
}

TEST_F(RecentMapsTest, AMissingMapIsReportedAndTakenOffTheList)
{
    const std::wstring a = writeMap(L"a.yarb"), b = writeMap(L"b.yarb");
    load(a);
    load(b);
    ASSERT_TRUE(wxRemoveFile(a));
    makeChange();
    // The question still comes first, and Cancel leaves the list alone.
    prompter().answerSave(Choice::cancel);
    chooseRecent(1);
    EXPECT_EQ(recent(), (std::vector<wxString>{b, a}));
    EXPECT_TRUE(log.records.empty());

    prompter().answerSave(Choice::dontSave);
    chooseRecent(1);
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"The map " + a + L" is no longer there. It was taken off the recent maps."});
    EXPECT_EQ(recent(), std::vector<wxString>{b});
    EXPECT_EQ(editor().menuRecent->GetMenuItemCount(), 1u);
    EXPECT_EQ(document().path(), b);  // nothing else changed
    EXPECT_TRUE(document().isModified());
}

TEST_F(RecentMapsTest, AMapDroppedOnTheEditorWindowIsLoadedOnceTheDropIsOver)
{
    const std::wstring a = writeMap(L"a.yarb");
    auto* target = dynamic_cast<MapDropTarget*>(editor().GetDropTarget());
    ASSERT_NE(target, nullptr);

    // Only map files are taken.
    EXPECT_FALSE(target->OnDropFiles(10, 10, wxArrayString(1, tempDir().file(L"tiles.png"))));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"tiles.png is not a map the editor can open."});
    log.records.clear();

    wxArrayString files;
    files.Add(tempDir().file(L"notes.txt"));
    files.Add(a);
    EXPECT_TRUE(target->OnDropFiles(10, 10, files));
    EXPECT_TRUE(document().path().empty());  // not during the drop
    processEvents();
    EXPECT_EQ(document().path(), a);
    EXPECT_EQ(currentLayerName(), L"a.yarb");
    EXPECT_EQ(recent(), std::vector<wxString>{a});

    // Unsaved changes: asked first, after the drop.
    const std::wstring b = writeMap(L"b.yarb");
    makeChange();
    prompter().answerSave(Choice::cancel);
    EXPECT_TRUE(target->OnDropFiles(10, 10, wxArrayString(1, b)));
    EXPECT_TRUE(prompter().saveQuestions.empty());
    processEvents();
    ASSERT_EQ(prompter().saveQuestions.size(), 1u);
    EXPECT_EQ(document().path(), a);
    prompter().answerSave(Choice::dontSave);
    target->OnDropFiles(10, 10, wxArrayString(1, b));
    processEvents();
    EXPECT_EQ(document().path(), b);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(RecentMapsTest, TiledMapsOpenedFromTheListOrDroppedOpenAsTiledMaps)
{
    const std::wstring a = writeMap(L"a.yarb");
    load(a);
    const std::wstring tmx = tempDir().file(L"level.tmx");
    doc().layerList.front()->name = L"From Tiled";
    ASSERT_TRUE(writeTmx(doc(), tmx));
    prompter().answerFile(tmx);
    sendMenu(editor(), fileMenu("Open Tiled map…"));
    EXPECT_EQ(recent(), (std::vector<wxString>{tmx, a}));

    // From the list: the Tiled map's question first, then a new unnamed map, as File > Open
    // Tiled map gives.
    prompter().answerSave(Choice::dontSave);  // the Tiled map opened is a changed map
    load(a);
    makeChange();
    prompter().answerSave(Choice::dontSave);
    chooseRecent(1);
    ASSERT_EQ(prompter().saveQuestions.size(), 2u);
    EXPECT_EQ(prompter().saveQuestions[1].message, "Save changes to \"a.yarb\" before opening a Tiled map?");
    EXPECT_EQ(currentLayerName(), L"From Tiled");
    EXPECT_TRUE(document().path().empty());  // a save never writes over the Tiled map
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(recent(), (std::vector<wxString>{tmx, a}));

    // Dropped on the editor window.
    prompter().answerSave(Choice::dontSave);
    load(a);
    auto* target = dynamic_cast<MapDropTarget*>(editor().GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->OnDropFiles(10, 10, wxArrayString(1, tmx)));
    processEvents();
    EXPECT_EQ(currentLayerName(), L"From Tiled");
    EXPECT_TRUE(document().path().empty());
    EXPECT_TRUE(log.records.empty());
}

TEST_F(RecentMapsTest, TheGridAndTheRecentMapsGoToTheSettingsFileAndComeBack)
{
    const std::wstring a = writeMap(L"a.yarb"), b = writeMap(L"b.yarb");
    load(a);
    load(b);
    sendMenu(editor(), menuId(editor(), "View", "Show grid"));
    restart();  // the settings file written as at the end of the program, and read again
    const std::string written = readFileBytes(settingsFilePath().ToStdWstring());
    EXPECT_NE(written.find("ShowGrid=1"), std::string::npos) << written;
    EXPECT_NE(written.find("[RecentMaps]"), std::string::npos) << written;
    EXPECT_EQ(recent(), (std::vector<wxString>{b, a}));
    EXPECT_TRUE(editor().menuItemRecent->IsEnabled());
    EXPECT_TRUE(editor().canvas->showGrid);
    EXPECT_TRUE(editor().GetMenuBar()->FindItem(menuId(editor(), "View", "Show grid"))->IsChecked());

    // The map named at start goes to the top; a map gone is taken off the kept list too.
    const std::wstring c = writeMap(L"c.yarb");
    restart(c);
    EXPECT_EQ(recent(), (std::vector<wxString>{c, b, a}));
    ASSERT_TRUE(wxRemoveFile(a));
    chooseRecent(2);
    log.records.clear();
    sendMenu(editor(), menuId(editor(), "View", "Show grid"));
    restart();
    EXPECT_EQ(recent(), (std::vector<wxString>{c, b}));
    EXPECT_FALSE(editor().canvas->showGrid);
}
