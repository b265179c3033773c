// Unsaved work: the title's mark, the question before Close, New map and Load, and the status
// bar's success messages.
#include <memory>

#include <wx/filename.h>
#include <wx/log.h>

#include "app/MessageBoxLog.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "history/PaintStep.h"

namespace {

// The title with no map name and nothing modified; a named map adds "name - " in front, and
// unsaved changes add a leading "*".
const wxString programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";
using Choice = Prompter::SaveChoice;

}  // namespace

class UnsavedChangesTest : public GuiTest {
protected:
    // Marking the document saved after adding the layer lets every test start with an unmarked
    // title.
    void SetUp() override
    {
        GuiTest::SetUp();
        layer = &addTestLayer(4, 3);
        document().markSaved();
    }
    int fileMenu(const wxString& item) { return menuId(editor(), "File", item); }
    // The paint goes through the history at cell (0,0), so undo can reverse it and the modified
    // state follows the history position.
    void paint(uint32_t tile)
    {
        document().history().addAction(std::make_unique<PaintStep>(layer, 0, 0, TileInfo{tile, -1, 0, false}));
    }
    // Saves the document as `name` in the temporary folder, as Save as does.
    std::wstring saveAs(const std::wstring& name)
    {
        const std::wstring path = tempDir().file(name);
        prompter().answerFile(path);
        sendMenu(editor(), fileMenu("Save Map as..."));
        return path;
    }
    // UI updates are processed first, so the title reflects the last paint, save or undo.
    wxString title()
    {
        updateUI();
        return editor().GetTitle();
    }

    Layer* layer = nullptr;
};

TEST_F(UnsavedChangesTest, TheTitleIsMarkedWhileTheMapDiffersFromTheSavedOne)
{
    EXPECT_EQ(title(), programTitle);
    paint(1);
    EXPECT_EQ(title(), "*" + programTitle);
    const std::wstring path = saveAs(L"level.yarb");
    EXPECT_EQ(title(), "level - " + programTitle);
    paint(2);
    EXPECT_EQ(title(), "*level - " + programTitle);
    // The saved state is a position in the history: the first undo lands on it and clears the
    // mark.
    sendMenu(editor(), EditorFrameGui::ID_UNDO);  // back to what was saved
    EXPECT_EQ(title(), "level - " + programTitle);
    // The second undo moves before the saved position, so the map differs again and the mark comes
    // back.
    sendMenu(editor(), EditorFrameGui::ID_UNDO);
    EXPECT_EQ(title(), "*level - " + programTitle);
}

TEST_F(UnsavedChangesTest, TheQuestionNamesTheMapAndWhatComesNext)
{
    struct Case {
        const char* item;  // empty: closing the window
        const char* question;
    };
    const Case cases[] = {
        {"New Map", "Save changes to \"level.yarb\" before starting a new map?"},
        {"Load Map", "Save changes to \"level.yarb\" before loading another map?"},
        {"", "Save changes to \"level.yarb\" before closing?"},
    };
    saveAs(L"level.yarb");
    paint(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        prompter().answerSave(Choice::cancel);
        // An empty item means closing the window, where Close returns false once the question is
        // cancelled.
        if (*c.item)
            sendMenu(editor(), fileMenu(c.item));
        else
            EXPECT_FALSE(editor().Close());
        ASSERT_FALSE(prompter().saveQuestions.empty());
        const auto& q = prompter().saveQuestions.back();
        EXPECT_EQ(q.message, c.question);
        EXPECT_EQ(q.parent, &editor());
        // Cancel changes nothing and asks nothing more.
        EXPECT_EQ(prompter().fileQuestions.size(), 1u);
        EXPECT_EQ(doc().layerList.front(), layer);
        EXPECT_TRUE(document().isModified());
    }
}

TEST_F(UnsavedChangesTest, SaveWritesTheNamedMapThenGoesOn)
{
    const std::wstring path = saveAs(L"level.yarb");
    const std::string before = readFileBytes(path);
    paint(3);
    prompter().answerSave(Choice::save);
    sendMenu(editor(), fileMenu("New Map"));
    // A named map is written to its own path, so no file dialog is added to the one from saveAs.
    EXPECT_EQ(prompter().fileQuestions.size(), 1u);  // Save, not Save as
    EXPECT_NE(readFileBytes(path), before);
    EXPECT_TRUE(doc().layerList.layers.empty());
    EXPECT_EQ(log.statuses.back(), L"Saved " + path);

    // The saved map holds the change.
    prompter().answerFile(path);
    sendMenu(editor(), fileMenu("Load Map"));
    ASSERT_NE(document().currentLayer(), nullptr);
    EXPECT_EQ(document().currentLayer()->matrix.at(0, 0).tile, 3u);
}

TEST_F(UnsavedChangesTest, AnUnnamedMapIsSavedAsAndACancelledOrFailedSaveCancels)
{
    paint(1);
    // Save as cancelled: the new map does not happen.
    prompter().answerSave(Choice::save);
    // Two answers are queued: Save at the question, then Cancel at the Save as dialog, so the new
    // map never starts.
    prompter().cancelFile();
    sendMenu(editor(), fileMenu("New Map"));
    EXPECT_EQ(prompter().saveQuestions.back().message, "Save changes to \"Untitled\" before starting a new map?");
    EXPECT_EQ(prompter().fileQuestions.back().request.message, "Save the Yarb map");
    EXPECT_EQ(doc().layerList.front(), layer);

    // A save that fails: the close is cancelled.
    wxFileName::Mkdir(tempDir().file(L"folder.yarb"));
    prompter().answerSave(Choice::save);
    prompter().answerFile(tempDir().file(L"folder.yarb"));
    EXPECT_FALSE(editor().Close());
    EXPECT_FALSE(log.errors().empty());
    EXPECT_NE(app().editorFrame, nullptr);
    EXPECT_TRUE(document().isModified());

    // Saved as: the load goes on to its own dialog.
    const std::wstring path = tempDir().file(L"named.yarb");
    prompter().answerSave(Choice::save);
    prompter().answerFile(path);
    // Three answers queued: Save, the Save as file, then Cancel at Load's own dialog; the document
    // stays named and unmodified.
    prompter().cancelFile();
    sendMenu(editor(), fileMenu("Load Map"));
    EXPECT_EQ(prompter().fileQuestions.back().request.message, "Load a Yarb map");
    EXPECT_TRUE(wxFileName::FileExists(path));
    EXPECT_EQ(document().path(), path);
    EXPECT_FALSE(document().isModified());
}

TEST_F(UnsavedChangesTest, DontSaveGoesOnWithoutSaving)
{
    const std::wstring path = saveAs(L"level.yarb");
    const std::string before = readFileBytes(path);
    paint(1);
    prompter().answerSave(Choice::dontSave);
    EXPECT_TRUE(editor().Close());
    // Events are processed so the closed frame finishes going away before editorFrame is checked.
    processEvents();
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(app().editorFrame, nullptr);
}

TEST_F(UnsavedChangesTest, SuccessesShowInTheStatusBarsMessageField)
{
    // The program's own log target, as outside the tests.
    MessageBoxLog gui;
    // The previous target is put back right after the save, before the assertions.
    wxLog* previous = wxLog::SetActiveTarget(&gui);
    const std::wstring path = tempDir().file(L"shown.yarb");
    // An unnamed map's Save Map asks for a file, as Save as does.
    prompter().answerFile(path);
    sendMenu(editor(), fileMenu("Save Map"));
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(editor().statusBar->GetStatusText(EditorFrameGui::STATUS_MESSAGE), "Saved " + wxString(path));

    // The position field keeps its own text.
    EXPECT_EQ(editor().statusBar->GetStatusText(EditorFrameGui::STATUS_POSITION), "");
}
