// File > "Open Tiled map…" and "Export as Tiled map…".
#include <memory>

#include <wx/filename.h>
#include <wx/listctrl.h>

#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "history/PaintStep.h"
#include "interop/TmxWriter.h"
#include "properties/LayersPage.h"
#include "properties/MapPage.h"
#include "properties/PropertiesFrame.h"

namespace {

// Filter expected in both the Tiled open dialog and the export dialog.
const wxString tiledWildcard = "Tiled maps (*.tmx)|*.tmx|All files (*.*)|*.*";

}  // namespace

class TiledMapFilesTest : public GuiTest {
protected:
    // Items are found by their exact label; the Tiled items end in the "…" character, while the
    // Yarb items use three dots.
    int fileMenu(const wxString& item) { return menuId(editor(), "File", item); }
    // The file answer is queued before the menu is sent. Callers whose document has unsaved
    // changes must also queue a save answer first.
    void openTiled(const std::wstring& path)
    {
        prompter().answerFile(path);
        sendMenu(editor(), fileMenu("Open Tiled map…"));
    }
};

TEST_F(TiledMapFilesTest, ExportWritesTheMapAndLeavesTheDocumentAsItWas)
{
    // The map is saved before exporting so the test can see that exporting changes neither the
    // document's path nor its modified state.
    Layer& layer = addTestLayer(5, 4);
    layer.name = L"Top";
    layer.matrix.at(2, 1).tile = 3;
    const std::wstring saved = tempDir().file(L"level.yarb");
    prompter().answerFile(saved);
    sendMenu(editor(), fileMenu("Save Map as..."));
    ASSERT_FALSE(document().isModified());

    prompter().cancelFile();
    // With the file dialog cancelled, nothing is written.
    sendMenu(editor(), fileMenu("Export as Tiled map…"));
    const std::wstring tmx = tempDir().file(L"level.tmx");
    EXPECT_FALSE(wxFileName::Exists(tmx));

    prompter().answerFile(tmx);
    sendMenu(editor(), fileMenu("Export as Tiled map…"));
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(log.statuses.back(), L"Exported the Tiled map " + tmx);
    // Three file dialogs: Save as, the cancelled export, and this export.
    ASSERT_EQ(prompter().fileQuestions.size(), 3u);
    const Prompter::FileRequest& asked = prompter().fileQuestions[2].request;
    EXPECT_EQ(asked.message, "Export as Tiled map");
    EXPECT_EQ(asked.wildcard, tiledWildcard);
    EXPECT_TRUE(asked.save);
    // The empty cells are empty in Tiled too.
    EXPECT_NE(readFileBytes(tmx).find("<data encoding=\"csv\">\n0,0,0,0,0,\n0,0,4,0,0,"), std::string::npos)
        << readFileBytes(tmx);
    EXPECT_EQ(document().path(), saved);
    EXPECT_FALSE(document().isModified());

    // A file that cannot be written is reported.
    wxFileName::Mkdir(tempDir().file(L"folder.tmx"));
    prompter().answerFile(tempDir().file(L"folder.tmx"));
    sendMenu(editor(), fileMenu("Export as Tiled map…"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(L"to write a Tiled map to"), std::wstring::npos);
}

TEST_F(TiledMapFilesTest, OpenReplacesTheDocumentWithAnUnnamedChangedOne)
{
    addTestLayer(4, 3).name = L"Back";
    addTestLayer(4, 3).name = L"Front";
    doc().map.name = L"From Tiled";
    const std::wstring tmx = tempDir().file(L"maps/level.tmx");
    wxFileName::Mkdir(tempDir().file(L"maps"));
    // The Tiled file is written from this document; restart then gives a fresh document that the
    // open will replace.
    ASSERT_TRUE(writeTmx(doc(), tmx));

    // The open map: saved, with a step in its history and a selected sprite type.
    restart();
    Layer& old = addTestLayer(2, 2);
    prompter().answerFile(tempDir().file(L"old.yarb"));
    sendMenu(editor(), fileMenu("Save Map as..."));
    // A history step and a selected type are added so the test can show that opening discards
    // both.
    document().history().addAction(std::make_unique<PaintStep>(&old, 0, 0, TileInfo{1, -1, 0, false}));
    document().setSelectedSpriteType(doc().spriteTypeList.addType());

    // The unsaved work is offered to be saved first.
    prompter().answerSave(Prompter::SaveChoice::dontSave);
    openTiled(tmx);
    // The streamed text is built only when the expectation fails, so front() is read only when
    // records is non-empty.
    EXPECT_TRUE(log.records.empty()) << wxString(log.records.front().text);
    ASSERT_EQ(prompter().saveQuestions.size(), 1u);
    // The question names the current file by its file name only.
    EXPECT_EQ(prompter().saveQuestions[0].message, "Save changes to \"old.yarb\" before opening a Tiled map?");
    const Prompter::FileRequest& asked = prompter().fileQuestions.back().request;
    EXPECT_EQ(asked.message, "Open a Tiled map");
    EXPECT_EQ(asked.wildcard, tiledWildcard);
    EXPECT_FALSE(asked.save);

    EXPECT_EQ(doc().map.name, L"From Tiled");
    ASSERT_EQ(doc().layerList.size(), 2u);
    EXPECT_EQ(document().currentLayer(), doc().layerList.front());
    // The opened map has no path, counts as modified, has nothing to undo and no selected type.
    EXPECT_EQ(document().path(), L"");
    EXPECT_TRUE(document().isModified());
    EXPECT_FALSE(document().history().canUndo());
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    // Pending events are run and the UI is updated so that the frame's labels show the new
    // document.
    processEvents();
    updateUI();
    EXPECT_EQ(editor().layerName->GetLabel(), "Back");
    EXPECT_EQ(properties().mapPage->mapNameText->GetValue(), "From Tiled");
    ASSERT_EQ(properties().layersPage->layerList->GetItemCount(), 2);

    // Save asks where to put the .yarb file rather than writing over the Tiled map.
    const std::string tmxBytes = readFileBytes(tmx);
    prompter().answerFile(tempDir().file(L"maps/level.yarb"));
    sendMenu(editor(), fileMenu("Save Map"));
    EXPECT_EQ(prompter().fileQuestions.back().request.wildcard.BeforeFirst('|'), "Yarb maps (*.yarb)");
    EXPECT_EQ(readFileBytes(tmx), tmxBytes);
    EXPECT_TRUE(wxFileName::FileExists(tempDir().file(L"maps/level.yarb")));
    EXPECT_FALSE(document().isModified());
}

TEST_F(TiledMapFilesTest, ARefusedMapChangesNothing)
{
    Layer& layer = addTestLayer(4, 4);
    const std::wstring saved = tempDir().file(L"current.yarb");
    prompter().answerFile(saved);
    sendMenu(editor(), fileMenu("Save Map as..."));
    document().history().addAction(std::make_unique<PaintStep>(&layer, 1, 1, TileInfo{2, -1, 0, false}));
    const YarbMap* before = &doc();
    const std::wstring baseBefore = document().baseDirectory();
    // A map the reader refuses: only orthogonal orientation is accepted.
    writeFileBytes(tempDir().file(L"bad.tmx"), "<map orientation=\"hexagonal\" width=\"1\" height=\"1\"/>");

    prompter().answerSave(Prompter::SaveChoice::dontSave);
    openTiled(tempDir().file(L"bad.tmx"));
    EXPECT_EQ(log.errors(), (std::vector<std::wstring>{L"The Tiled map " + tempDir().file(L"bad.tmx") +
                                                       L" is hexagonal: only orthogonal maps can be opened."}));
    // The same document object is still current, so the refused map replaced nothing.
    EXPECT_EQ(&doc(), before);
    EXPECT_EQ(document().currentLayer(), &layer);
    EXPECT_EQ(document().path(), saved);
    EXPECT_EQ(document().baseDirectory(), baseBefore);
    EXPECT_TRUE(document().history().canUndo());

    // Cancelling the save question or the file dialog changes nothing either.
    prompter().answerSave(Prompter::SaveChoice::cancel);
    // Cancel at the save question ends the command before any file dialog: the count stays at two
    // (Save as and bad.tmx).
    sendMenu(editor(), fileMenu("Open Tiled map…"));
    EXPECT_EQ(prompter().fileQuestions.size(), 2u);
    prompter().answerSave(Prompter::SaveChoice::dontSave);
    prompter().cancelFile();
    sendMenu(editor(), fileMenu("Open Tiled map…"));
    EXPECT_EQ(&doc(), before);
    EXPECT_TRUE(document().history().canUndo());
}

TEST_F(GuiTest, StartsOnATiledMapOfTheCommandLine)
{
    addTestLayer(4, 2).name = L"Only";
    const std::wstring tmx = tempDir().file(L"start.tmx");
    ASSERT_TRUE(writeTmx(doc(), tmx));
    // A .tmx path given at start-up opens like the menu command: the map has no path and is marked
    // modified.
    restart(tmx);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(document().path(), L"");
    EXPECT_TRUE(document().isModified());
    ASSERT_NE(document().currentLayer(), nullptr);
    EXPECT_EQ(document().currentLayer()->name, L"Only");
}

// A tileset that is no strip becomes one in the document: opening writes nothing; Save writes the
// strip beside the Tiled map first, and fails, naming the folder, when it cannot.
TEST_F(TiledMapFilesTest, ConvertedStripGoesToDiskWhenTheMapIsSaved)
{
    const std::wstring folder = tempDir().file(L"tiled");
    wxFileName::Mkdir(folder);
    // A 32 x 32 image cut into 16 x 16 tiles gives four tiles in two columns, not one strip.
    writeStripPng(folder + L"/atlas.png", 32, 32);
    writeFileBytes(folder + L"/map.tmx",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<map version=\"1.8\" orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" "
                   "tileheight=\"16\" infinite=\"0\">\n"
                   " <tileset firstgid=\"1\" name=\"atlas\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                   "columns=\"2\"><image source=\"atlas.png\" width=\"32\" height=\"32\"/></tileset>\n"
                   " <layer id=\"1\" name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,4</data></layer>\n"
                   "</map>\n");
    openTiled(folder + L"/map.tmx");
    EXPECT_TRUE(log.records.empty()) << wxString(log.records.front().text);
    EXPECT_FALSE(wxFileName::Exists(folder + L"/atlas-strip.png"));
    // 5 = one transparent tile plus the four atlas tiles.
    EXPECT_EQ(doc().layerList.front()->tileset.tileCount, 5);  // after a transparent tile: gid 1 is in use

    // The Tiled map's folder has gone meanwhile: nothing is saved.
    const std::wstring moved = tempDir().file(L"moved");
    // With the folder moved away, the strip cannot be written, and the whole save stops: no .yarb
    // file is written and the document stays modified.
    ASSERT_TRUE(wxRenameFile(folder, moved));
    prompter().answerFile(tempDir().file(L"level.yarb"));
    sendMenu(editor(), fileMenu("Save Map"));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"The tileset strip atlas-strip.png cannot be written into the "
                                                      L"folder " + folder + L": No such file or directory"});
    EXPECT_FALSE(wxFileName::Exists(tempDir().file(L"level.yarb")));
    EXPECT_TRUE(document().isModified());

    log.clear();
    ASSERT_TRUE(wxRenameFile(moved, folder));
    prompter().answerFile(tempDir().file(L"level.yarb"));
    sendMenu(editor(), fileMenu("Save Map"));
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(wxFileName::FileExists(folder + L"/atlas-strip.png"));
    // The saved map refers to the strip by a path relative to the .yarb file's folder.
    EXPECT_NE(readFileBytes(tempDir().file(L"level.yarb")).find("<path>tiled/atlas-strip.png</path>"), std::string::npos);
    EXPECT_FALSE(document().isModified());
}

TEST_F(TiledMapFilesTest, DialogsStartInTheMapsFolderAndSavesGetTheirExtension)
{
    addTestLayer(3, 2);
    // An empty file name gives the folder itself; DirName normalises both sides so trailing
    // separators don't matter.
    const wxString folder = tempDir().file(L"");
    // Save as: the map's name proposed; a name typed without extension gets ".yarb".
    prompter().answerFile(tempDir().file(L"level1"));
    sendMenu(editor(), fileMenu("Save Map as..."));
    const std::wstring level1 = tempDir().file(L"level1.yarb");
    // An unnamed document proposes L"New map.yarb".
    EXPECT_EQ(prompter().fileQuestions.back().request.defaultFile, "New map.yarb");
    EXPECT_EQ(document().path(), level1);
    EXPECT_TRUE(wxFileName::FileExists(level1));

    struct Case {
        const char* item;
        // defaultFile is the name each dialog proposes, derived from the current file
        // L"level1.yarb".
        const char* defaultFile;  // empty: an open dialog
        std::wstring answer;
        std::wstring written;
    };
    // L"out" gains ".tmx", while L"notes.txt" keeps its own extension. L"level2" gains ".yarb".
    // The two open commands only check their starting folder and that they propose no name.
    const Case cases[] = {
        {"Export as Tiled map…", "level1.tmx", tempDir().file(L"out"), tempDir().file(L"out.tmx")},
        {"Export as Tiled map…", "level1.tmx", tempDir().file(L"notes.txt"), tempDir().file(L"notes.txt")},
        {"Save Map as...", "level1.yarb", tempDir().file(L"level2"), tempDir().file(L"level2.yarb")},
        {"Load Map", "", L"", L""},
        {"Open Tiled map…", "", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        prompter().answerFile(c.answer);
        sendMenu(editor(), fileMenu(c.item));
        const Prompter::FileRequest& asked = prompter().fileQuestions.back().request;
        EXPECT_EQ(wxFileName::DirName(asked.defaultDir).GetFullPath(), wxFileName::DirName(folder).GetFullPath());
        EXPECT_EQ(asked.defaultFile, c.defaultFile);
        // Only cases that should write a file check that it exists.
        if (!c.written.empty()) {
            EXPECT_TRUE(wxFileName::FileExists(c.written));
        }
    }
    // The path follows the last Save as; the exports left it unchanged.
    EXPECT_EQ(document().path(), tempDir().file(L"level2.yarb"));

    // The file the extension leads to is replaced only when the user says so.
    writeFileBytes(tempDir().file(L"out.tmx"), "mine");
    prompter().answerFile(tempDir().file(L"out"));
    prompter().answerNo();
    sendMenu(editor(), fileMenu("Export as Tiled map…"));
    ASSERT_EQ(prompter().yesNoQuestions.size(), 1u);
    EXPECT_EQ(prompter().yesNoQuestions[0].message, "A file named \"out.tmx\" already exists. Do you want to replace it?");
    EXPECT_FALSE(prompter().yesNoQuestions[0].defaultYes);
    EXPECT_EQ(readFileBytes(tempDir().file(L"out.tmx")), "mine");
    prompter().answerFile(tempDir().file(L"out"));
    prompter().answerYes();
    sendMenu(editor(), fileMenu("Export as Tiled map…"));
    EXPECT_NE(readFileBytes(tempDir().file(L"out.tmx")), "mine");
    EXPECT_TRUE(log.errors().empty());
}
