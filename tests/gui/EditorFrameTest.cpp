/*
 * Tests of the editor's main window, driven through its menus, its idle update and its close
 * handling, with a fake prompter that records dialogs and returns queued answers instead of
 * showing anything. Each fixture test reaches the running window and its document through GuiTest
 * accessors, sends menu commands by id, then calls updateUI() so that the idle update refreshes
 * the title, the layer caption, the Undo and Redo labels and what is enabled, and only then
 * checks. The helpers in the anonymous namespace hold expected strings and build plain values.
 * paint() pushes a step straight into the history, which gives the Undo label a step to name and
 * leaves changes that the close and New Map prompts ask about. The last lookup test needs no
 * window and runs on a temporary directory.
 */
#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>

#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "history/FloodFillStep.h"
#include "history/PaintStep.h"
#include "packaging/Version.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"
#include "ui/UserGuide.h"

namespace {

// The title expected while the map has no file; once a path is set, the idle update puts the
// file's name without extension and " - " before it, as the test after the first layer checks.
const wxString programTitle = "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)";
// The filter offered by both save dialogs: maps, backup maps, then every file.
const wxString mapWildcard =
    "Yarb maps (*.yarb)|*.yarb|Yarb backup maps (*.yarb.bak)|*.yarb.bak|All files (*.*)|*.*";
// The load filter adds .tmx files, and its first entry joins both extensions so that every
// loadable map shows by default.
const wxString loadWildcard =
    "Yarb and Tiled maps (*.yarb;*.tmx)|*.yarb;*.tmx|Yarb maps (*.yarb)|*.yarb|Yarb backup maps (*.yarb.bak)|"
    "*.yarb.bak|Tiled maps (*.tmx)|*.tmx|All files (*.*)|*.*";

// The items of a menu in order, a separator as "-".
std::vector<wxString> itemsOf(wxMenu& menu)
{
    // Labels are read as the toolkit stores them, so each keeps its tab and shortcut.
    std::vector<wxString> items;
    // A separator has no useful label, so it becomes "-" and the expected vectors can show where
    // separators fall.
    for (const wxMenuItem* item : menu.GetMenuItems())
        items.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
    return items;
}

// Only the tile number is set; every other field keeps TileInfo's defaults, which is enough
// wherever a test compares tile numbers alone.
TileInfo tileCell(uint32_t tile)
{
    TileInfo c;
    c.tile = tile;
    return c;
}

}  // namespace

class EditorFrameTest : public GuiTest {
protected:
    // Items built with toolkit-given ids are looked up by menu title and label, because their ids
    // are not fixed.
    int fileMenu(const wxString& item) { return menuId(editor(), "File", item); }
    // The label read from the menu bar includes the tab and shortcut, which is why expected labels
    // end in them.
    wxString label(int id) { return editor().GetMenuBar()->FindItem(id)->GetItemLabel(); }
    bool enabled(int id) { return editor().GetMenuBar()->IsEnabled(id); }
    // x and y are the column and row; the step goes through addAction, so it is applied and
    // recorded as one undoable step named like a single painted tile.
    void paint(Layer& layer, int x, int y, uint32_t tile)
    {
        document().history().addAction(std::make_unique<PaintStep>(&layer, x, y, tileCell(tile)));
    }
};

TEST_F(EditorFrameTest, MenusCarryTheirLabelsShortcutsAndIds)
{
    // One row per menu item: the menu title it is looked up under, the full label, and a fixed id
    // to compare.
    struct Item {
        const char* menu;
        const char* label;  // text, tab, shortcut
        // Rows with 0 skip the id comparison and only check that the item exists with that label.
        int id;             // 0: given by the toolkit
    };
    const Item items[] = {
        {"File", "New Map", 0},
        {"File", "Load Map\tCtrl+L", 0},
        {"File", "Save Map\tCtrl+S", 0},
        {"File", "Save Map as...", 0},
        {"File", "Recover unsaved maps…", 0},
        {"File", "Open Tiled map…", 0},
        {"File", "Export as Tiled map…", 0},
        {"File", "Quit\tCtrl+Q", wxID_EXIT},
        {"Edit", "Copy\tCtrl+C", EditorFrame::ID_COPY},
        {"Edit", "Cut\tCtrl+X", EditorFrame::ID_CUT},
        {"Edit", "Paste\tCtrl+V", EditorFrame::ID_PASTE},
        {"Edit", "Undo\tCtrl+Z", EditorFrame::ID_UNDO},
        {"Edit", "Redo\tCtrl+Shift+Z", EditorFrame::ID_REDO},
        {"Select", "Deselect\tCtrl+D", EditorFrame::ID_DESELECT},
        {"Select", "Select all\tCtrl+A", EditorFrame::ID_SELECT_ALL},
        {"View", "Palette\tCtrl+Shift+P", 0},
        {"View", "Properties\tCtrl+W", 0},
        {"Tools", "Tile pencil tool\tB", 0},
        {"Tools", "Tile bucket tool\tF", 0},
        {"Tools", "Tile selection tool\tS", 0},
        {"Tools", "Sprite add tool\tO", 0},
        {"Tools", "Associate .yarb files to this program.", EditorFrame::ID_ASSOCIATE},
        {"Help", "User guide\tF1", 0},
        {"Help", "About Yarb", 0},
        {"Feedback/Bugs", "Please post any bugs on the forums or drop me a line. Thanks!", 0},
    };
    // The layout as built; the editor window's first update replaces the Undo and Redo labels.
    auto* layout = new EditorFrameGui(nullptr);
    // A bare EditorFrameGui is built here, rather than the running editor, so the labels are those
    // of the layout itself, before any idle update rewrites them; it is destroyed at the end of
    // this part.
    wxMenuBar* bar = layout->GetMenuBar();
    // Seven menus, in the order given by titles below.
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    // Alt and the underlined letter open each menu.
    const char* const titles[] = {"&File", "&Edit", "&Select", "&View", "&Tools", "&Help", "Feedback/&Bugs"};
    for (size_t i = 0; i < WXSIZEOF(titles); ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        // FindMenuItem matches the text without accelerators, so the label is cut at the tab; the
        // full label with its shortcut is compared two lines on.
        const wxString text = wxString(item.label).BeforeFirst('\t');
        const int id = bar->FindMenuItem(item.menu, text);
        ASSERT_NE(id, wxNOT_FOUND);
        if (item.id) {
            EXPECT_EQ(id, item.id);
        }
        EXPECT_EQ(bar->FindItem(id)->GetItemLabel(), item.label);
    }
    // Both View items start checked, matching the tool windows that are shown when the editor
    // opens.
    EXPECT_TRUE(bar->IsChecked(bar->FindMenuItem("View", "Palette")));
    EXPECT_TRUE(bar->IsChecked(bar->FindMenuItem("View", "Properties")));
    // Undo and Redo first, then the clipboard, then the rest; the tools first in theirs.
    EXPECT_EQ(itemsOf(*layout->menuEdit),
              (std::vector<wxString>{"Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "-", "Cut\tCtrl+X", "Copy\tCtrl+C",
                                     "Paste\tCtrl+V", "-", "Use selection as stamp\tCtrl+B"}));
    // Eight entries: the five tool radio items, then a separator, then the rest; the table above
    // looks up only four tools by name, and index 4 is the fifth.
    const std::vector<wxString> tools = itemsOf(*layout->menuTools);
    ASSERT_EQ(tools.size(), 8u);
    EXPECT_EQ(tools[4], "Terrain tool\tT");
    EXPECT_EQ(tools[5], "-");
    // The five tool items are radio items, so choosing one unchecks the others.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(layout->menuItemTools[i]->IsRadio());
    EXPECT_EQ(itemsOf(*layout->menuFile).back(), "Quit\tCtrl+Q");
    // Guards against a second Redo item in the Edit menu.
    EXPECT_EQ(bar->FindMenuItem("Edit", "Redo (bis)"), wxNOT_FOUND);
    layout->Destroy();

    EXPECT_EQ(editor().zoomLabel->GetLabel(), "Zoom:");
    // Nine zoom steps, with 100 selected at start and 1600 as the last.
    EXPECT_EQ(editor().zoomChoice->GetCount(), 9u);
    EXPECT_EQ(editor().zoomChoice->GetStringSelection(), "100");
    EXPECT_EQ(editor().zoomChoice->GetString(8), "1600");
    EXPECT_EQ(editor().layerCaption->GetLabel(), "Editing layer:");
    // The status bar: a message, the mouse position in fixed-width digits, the zoom.
    wxStatusBar* status = editor().GetStatusBar();
    // The bar is both the frame's status bar and the one the frame keeps as a member, so position
    // and zoom texts land in the visible bar.
    ASSERT_EQ(status, editor().statusBar);
    ASSERT_EQ(status->GetFieldsCount(), 3);
    EXPECT_EQ(status->GetStatusText(0), "Welcome to Yarb!");
    EXPECT_EQ(status->GetStatusText(1), "");
    updateUI();
    // The zoom field is only filled by the idle update, hence updateUI before reading it.
    EXPECT_EQ(status->GetStatusText(2), "100%");
    EXPECT_EQ(status->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
    EXPECT_TRUE(status->GetFont().IsFixedWidth());
    // A width of -1 makes the message field take the space left over by the others.
    EXPECT_EQ(status->GetStatusWidth(0), -1);
    // The longest position text fits its field, with the tile number after it.
    EXPECT_GE(status->GetStatusWidth(1),
              status->GetTextExtent("Map Px[-999;-999] | Layer Px[-999;-999] Tile[99;99] #999").x);
    EXPECT_EQ(editor().layerName->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(editor().layerName->GetFont().GetPointSize(), 8);
}

TEST_F(EditorFrameTest, IdleUpdateShowsTitleLayerAndEnablesTheCommands)
{
    // With no layer and no file: the bare title, "(none)" in grey, the clipboard and selection
    // commands enabled, and Undo and Redo disabled with their "Can't" labels.
    updateUI();
    EXPECT_EQ(editor().GetTitle(), programTitle);
    EXPECT_EQ(editor().layerName->GetLabel(), "(none)");
    EXPECT_EQ(editor().layerName->GetForegroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    for (int id : {EditorFrame::ID_COPY, EditorFrame::ID_CUT, EditorFrame::ID_PASTE, EditorFrame::ID_DESELECT,
                   EditorFrame::ID_SELECT_ALL, EditorFrame::ID_ASSOCIATE})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(EditorFrame::ID_UNDO));
    EXPECT_FALSE(enabled(EditorFrame::ID_REDO));
    EXPECT_EQ(label(EditorFrame::ID_UNDO), "Can't undo\tCtrl+Z");
    EXPECT_EQ(label(EditorFrame::ID_REDO), "Can't redo\tCtrl+Shift+Z");

    // Adding a layer and a path changes the caption and the title only after the next idle update.
    Layer& layer = addTestLayer(4, 3);
    layer.name = L"Back ground";
    document().setPath(L"/some/where/level1.yarb");
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "level1 - " + programTitle);
    EXPECT_EQ(editor().layerName->GetLabel(), "Back ground");
    EXPECT_EQ(editor().layerName->GetForegroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

TEST_F(EditorFrameTest, UndoAndRedoLabelsFollowTheHistory)
{
    Layer& layer = addTestLayer(4, 3);
    paint(layer, 1, 1, 2);
    updateUI();
    // The labels name the step and keep their shortcuts.
    EXPECT_EQ(label(EditorFrame::ID_UNDO), "Undo draw tile\tCtrl+Z");
    EXPECT_TRUE(enabled(EditorFrame::ID_UNDO));
    EXPECT_EQ(label(EditorFrame::ID_REDO), "Can't redo\tCtrl+Shift+Z");
    EXPECT_FALSE(enabled(EditorFrame::ID_REDO));

    // The fill is added and at once undone by the menu, so it becomes the step to redo while the
    // paint stays the step to undo.
    document().history().addAction(std::make_unique<FloodFillStep>(&layer, 0, 0, tileCell(3), doc().uidCounter));
    sendMenu(editor(), EditorFrame::ID_UNDO);
    updateUI();
    // Undoing the fill clears cell (0, 0) again.
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 0u);
    EXPECT_EQ(label(EditorFrame::ID_UNDO), "Undo draw tile\tCtrl+Z");
    EXPECT_EQ(label(EditorFrame::ID_REDO), "Redo bucket\tCtrl+Shift+Z");
    EXPECT_TRUE(enabled(EditorFrame::ID_REDO));

    // Redo reapplies the fill; the two undos then take back the fill and the paint, and one redo
    // brings back only the paint: (1, 1) holds 2, (0, 0) stays 0, and the labels end as before.
    sendMenu(editor(), EditorFrame::ID_REDO);
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 3u);
    sendMenu(editor(), EditorFrame::ID_UNDO);
    sendMenu(editor(), EditorFrame::ID_UNDO);
    sendMenu(editor(), EditorFrame::ID_REDO);
    updateUI();
    EXPECT_EQ(layer.matrix.at(1, 1).tile, 2u);
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 0u);
    EXPECT_EQ(label(EditorFrame::ID_UNDO), "Undo draw tile\tCtrl+Z");
    EXPECT_EQ(label(EditorFrame::ID_REDO), "Redo bucket\tCtrl+Shift+Z");
}

TEST_F(EditorFrameTest, ClipboardAndSelectionCommandsAreAlwaysThereAndSayWhenNothingIsSelected)
{
    Layer& layer = addTestLayer(4, 3);
    paint(layer, 2, 1, 3);
    // A copy of every cell, to show that none of the commands below touch the layer.
    const std::vector<TileInfo> cells = layer.matrix.array;
    // Copy and Cut with nothing selected say so and change nothing (the clipboard: ClipboardTest).
    for (int id : {EditorFrame::ID_COPY, EditorFrame::ID_CUT}) sendMenu(editor(), id);
    // Cut with nothing selected reports the same message as Copy.
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"Nothing is selected to copy.", L"Nothing is selected to copy."}));
    for (int id : {EditorFrame::ID_SELECT_ALL, EditorFrame::ID_DESELECT}) sendMenu(editor(), id);
    updateUI();
    EXPECT_EQ(layer.matrix.array, cells);
    // The history still ends with the single paint, so these commands added no step.
    EXPECT_EQ(document().history().undoLabel(), "Undo draw tile");
    EXPECT_EQ(document().currentLayer(), &layer);
    for (int id : {EditorFrame::ID_COPY, EditorFrame::ID_CUT, EditorFrame::ID_PASTE, EditorFrame::ID_DESELECT,
                   EditorFrame::ID_SELECT_ALL})
        EXPECT_TRUE(enabled(id)) << id;
}

TEST_F(EditorFrameTest, NewMapWithoutChangesAsksNothing)
{
    addTestLayer(4, 3);
    // Marked saved, so New Map has nothing to ask about even with a layer and a path.
    document().markSaved();
    document().setPath(L"/maps/old.yarb");
    sendMenu(editor(), fileMenu("New Map"));
    EXPECT_TRUE(prompter().saveQuestions.empty());
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    // The map is still emptied and the path cleared.
    EXPECT_TRUE(doc().layerList.layers.empty());
    EXPECT_TRUE(document().path().empty());
}

TEST_F(EditorFrameTest, NewMapStartsFromScratch)
{
    Layer& layer = addTestLayer(4, 3);
    paint(layer, 0, 0, 1);
    doc().spriteTypeList.addType();
    document().setSelectedSpriteType(&doc().spriteTypeList.types.front());
    document().setPath(L"/maps/old.yarb");
    document().setBaseDirectory(L"/maps/");
    updateUI();
    // The answer is queued before the command that asks; the prompter returns it from its next
    // save question.
    prompter().answerSave(Prompter::SaveChoice::dontSave);
    sendMenu(editor(), fileMenu("New Map"));
    updateUI();
    // Exactly one save question, naming the file by its name with extension.
    ASSERT_EQ(prompter().saveQuestions.size(), 1u);
    EXPECT_EQ(prompter().saveQuestions[0].message, "Save changes to \"old.yarb\" before starting a new map?");
    EXPECT_TRUE(doc().layerList.layers.empty());
    EXPECT_EQ(doc().map.name, L"New map");
    EXPECT_EQ(document().currentLayer(), nullptr);
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    EXPECT_TRUE(document().path().empty());
    // The base directory falls back to the working directory rather than keeping the old map's
    // folder.
    EXPECT_EQ(document().baseDirectory(), workingDirectory());
    // The new map starts with an empty history and counts as unmodified, so the title is bare
    // again.
    EXPECT_FALSE(document().history().canUndo());
    EXPECT_FALSE(document().history().canRedo());
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(editor().GetTitle(), programTitle);
    EXPECT_EQ(editor().layerName->GetLabel(), "(none)");
    EXPECT_EQ(editor().layerName->GetForegroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    EXPECT_EQ(label(EditorFrame::ID_UNDO), "Can't undo\tCtrl+Z");
}

TEST_F(EditorFrameTest, CancelledFileDialogsChangeNothing)
{
    Layer& layer = addTestLayer(4, 3);
    document().setBaseDirectory(L"/maps/");
    // Each cancelFile answers one file dialog; three are queued for the three commands.
    prompter().cancelFile();
    sendMenu(editor(), fileMenu("Load Map"));
    prompter().cancelFile();
    sendMenu(editor(), fileMenu("Save Map"));  // no map path yet: asks like Save as
    prompter().cancelFile();
    sendMenu(editor(), fileMenu("Save Map as..."));
    EXPECT_EQ(document().currentLayer(), &layer);
    EXPECT_EQ(document().baseDirectory(), L"/maps/");
    EXPECT_TRUE(document().path().empty());
    // Cancelling logs nothing.
    EXPECT_TRUE(log.records.empty());

    // The prompter records each dialog request, so its message, filter and defaults can be checked
    // after it was answered.
    ASSERT_EQ(prompter().fileQuestions.size(), 3u);
    const auto& load = prompter().fileQuestions[0];
    EXPECT_EQ(load.parent, &editor());
    EXPECT_EQ(load.request.message, "Load a Yarb map");
    EXPECT_FALSE(load.request.save);
    EXPECT_EQ(load.request.wildcard, loadWildcard);
    EXPECT_EQ(load.request.name, "filedlg");
    // A map without a file: the base directory, and the map's name proposed.
    EXPECT_EQ(load.request.defaultDir, "/maps/");
    EXPECT_EQ(load.request.defaultFile, "");
    for (int i : {1, 2}) {
        const auto& save = prompter().fileQuestions[i];
        EXPECT_EQ(save.request.message, "Save the Yarb map");
        EXPECT_TRUE(save.request.save);
        EXPECT_EQ(save.request.wildcard, mapWildcard);
        EXPECT_EQ(save.request.name, "filedlg");
        EXPECT_EQ(save.request.defaultDir, "/maps/");
        // The proposed file name is the map's name plus ".yarb"; a new map is named "New map".
        EXPECT_EQ(save.request.defaultFile, "New map.yarb");
    }
}

TEST_F(EditorFrameTest, ViewItemsShowAndHideTheToolWindows)
{
    const int paletteItem = menuId(editor(), "View", "Palette");
    const int propertiesItem = menuId(editor(), "View", "Properties");
    // Each View item toggles only its own window; the other keeps its state.
    sendMenu(editor(), paletteItem);
    EXPECT_FALSE(palette().IsShown());
    EXPECT_TRUE(properties().IsShown());
    sendMenu(editor(), propertiesItem);
    EXPECT_FALSE(properties().IsShown());
    sendMenu(editor(), paletteItem);
    EXPECT_TRUE(palette().IsShown());
    EXPECT_FALSE(properties().IsShown());
    sendMenu(editor(), propertiesItem);
    EXPECT_TRUE(properties().IsShown());
}

TEST_F(EditorFrameTest, CloseBoxesHideTheToolWindowsAndUncheckTheirItems)
{
    wxMenuBar* bar = editor().GetMenuBar();
    // Close returns false because the close is vetoed: the window is only hidden and its View item
    // unchecked.
    EXPECT_FALSE(palette().Close());  // vetoed: only hidden
    EXPECT_FALSE(palette().IsShown());
    EXPECT_FALSE(bar->IsChecked(menuId(editor(), "View", "Palette")));
    EXPECT_FALSE(properties().Close());
    EXPECT_FALSE(properties().IsShown());
    EXPECT_FALSE(bar->IsChecked(menuId(editor(), "View", "Properties")));
    // The palette window still exists after its close box, so the View item can show it again.
    ASSERT_NE(app().paletteFrame, nullptr);

    sendMenu(editor(), menuId(editor(), "View", "Palette"));
    EXPECT_TRUE(palette().IsShown());
    EXPECT_FALSE(properties().IsShown());
}

TEST_F(EditorFrameTest, ZoomChoiceSetsTheZoomAndTheCanvasFollows)
{
    // 20 by 10 cells of 16 pixels give 320 by 160 map pixels.
    addTestLayer(20, 10);  // 320 x 160 pixels
    doc().layerList.updateBounds();
    selectChoice(*editor().zoomChoice, "1600");
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 16.0f);
    updateUI();
    // At 1600 percent, zoom 16: 5120 by 2560 pixels, both as the canvas computes it and as its
    // scroll area is set.
    const wxSize expected(doc().layerList.pxWidth * 16, doc().layerList.pxHeight * 16);
    EXPECT_EQ(editor().canvas->mapVirtualSize(), expected);
    EXPECT_EQ(editor().canvas->GetVirtualSize(), expected);

    selectChoice(*editor().zoomChoice, "25");
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 0.25f);
    updateUI();
    // At 25 percent: 80 by 40 pixels, with the product cut to int as the canvas does.
    EXPECT_EQ(editor().canvas->mapVirtualSize(),
              wxSize(int(doc().layerList.pxWidth * 0.25f), int(doc().layerList.pxHeight * 0.25f)));
}

TEST_F(EditorFrameTest, CanvasTakesTheMapColourAtTheIdleUpdate)
{
    EditorCanvas& canvas = *editor().canvas;
    EXPECT_EQ(canvas.GetName(), "panel");
    EXPECT_TRUE(canvas.HasFlag(wxSUNKEN_BORDER));
    EXPECT_TRUE(canvas.HasFlag(wxHSCROLL));
    EXPECT_TRUE(canvas.HasFlag(wxVSCROLL));
    // A paint background style leaves the whole background to the canvas's own paint handler.
    EXPECT_EQ(canvas.GetBackgroundStyle(), wxBG_STYLE_PAINT);
    int rx = 0, ry = 0;
    canvas.GetScrollPixelsPerUnit(&rx, &ry);
    // One pixel per unit, so that dragging the view follows the mouse exactly.
    EXPECT_EQ(rx, 1);
    EXPECT_EQ(ry, 1);
    EXPECT_EQ(canvas.GetParent(), editor().canvasPanel);

    doc().map.bgColor = {10, 20, 30};
    updateUI();
    // The map colour reaches the canvas's brush only through the idle update.
    EXPECT_EQ(canvas.backgroundBrush.GetColour(), wxColour(10, 20, 30));
}

TEST_F(EditorFrameTest, FeedbackOpensTheWebPageOrShowsItsAddress)
{
    const int feedback = menuId(editor(), "Feedback/Bugs", "Please post any bugs on the forums or drop me a line. Thanks!");
    sendMenu(editor(), feedback);
    ASSERT_EQ(prompter().urls.size(), 1u);
    EXPECT_TRUE(prompter().urls[0].StartsWith("https://"));
    EXPECT_TRUE(prompter().addresses.empty());

    // No browser: the address is shown to copy, and nothing else is reported.
    prompter().openUrlResult = false;
    sendMenu(editor(), feedback);
    ASSERT_EQ(prompter().addresses.size(), 1u);
    // The shown address is the same page that was tried first.
    EXPECT_EQ(prompter().addresses[0].address, prompter().urls[0]);
    EXPECT_EQ(prompter().addresses[0].message, "The web browser could not be started.\nThe page is at this address:");
    EXPECT_EQ(prompter().addresses[0].parent, &editor());
    // A failed browser start is shown as an address, not logged as an error.
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(EditorFrameTest, UserGuideOpensTheGuideBesideTheProgram)
{
    const int guideItem = menuId(editor(), "Help", "User guide");
    // A build folder's guide: docs/guide.html beside the program.
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    const wxString docs = exe.GetPath() + "/docs";
    const wxString guide = docs + "/guide.html";
    // The folder must not exist already, so that removing it below cannot delete anything the test
    // did not create.
    ASSERT_FALSE(wxFileName::Exists(docs)) << "left over: " << docs.utf8_string();
    wxFileName::Mkdir(docs);
    writeFileBytes(guide.ToStdWstring(), "<html></html>");
    // The first call opens the guide; the second, with opening made to fail, shows its address
    // instead.
    sendMenu(editor(), guideItem);
    prompter().openUrlResult = false;
    sendMenu(editor(), guideItem);
    // The guide and its folder are removed before any check, so a failed assertion cannot leave
    // them behind.
    wxRemoveFile(guide);
    wxFileName::Rmdir(docs);
    // The guide is opened as a file URL built from its path.
    const wxString url = wxFileName::FileNameToURL(wxFileName(guide));
    EXPECT_EQ(prompter().urls, (std::vector<wxString>{url, url}));
    ASSERT_EQ(prompter().addresses.size(), 1u);
    EXPECT_EQ(prompter().addresses[0].address, url);
    EXPECT_EQ(prompter().addresses[0].message,
              "The web browser could not be started.\nThe user guide is at this address:");

    // Neither installed nor built: says where it looked.
    sendMenu(editor(), guideItem);
    EXPECT_EQ(prompter().urls.size(), 2u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(L"The user guide was not found at"), std::wstring::npos);
    EXPECT_NE(log.errors()[0].find(L"/share/doc/yarb/guide.html"), std::wstring::npos);
}

TEST_F(EditorFrameTest, AboutShowsVersionAndLicence)
{
    sendMenu(editor(), menuId(editor(), "Help", "About Yarb"));
    ASSERT_EQ(prompter().abouts.size(), 1u);
    const wxAboutDialogInfo& about = prompter().abouts[0];
    EXPECT_EQ(about.GetName(), "Yarb");
    EXPECT_EQ(about.GetVersion(), YARB_VERSION);
    EXPECT_TRUE(about.GetLicence().StartsWith("MIT License")) << about.GetLicence();
    EXPECT_TRUE(about.GetIcon().IsOk());
}

TEST_F(EditorFrameTest, CloseWithoutChangesAsksNothingAndDestroysTheThreeWindows)
{
    EXPECT_TRUE(editor().Close());
    // Top-level windows are destroyed at the next idle time, so pending events are processed
    // before checking that all three are gone.
    processEvents();
    EXPECT_TRUE(prompter().saveQuestions.empty());
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    // The application drops its pointers to the destroyed frames.
    EXPECT_EQ(app().paletteFrame, nullptr);
    EXPECT_EQ(app().propertiesFrame, nullptr);
    EXPECT_EQ(app().editorFrame, nullptr);
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

TEST(UserGuideLookup, InstalledGuideFirstThenTheBuildFolders)
{
    TempDir root;
    const wxString prefix = root.path();
    // A fake install prefix, with the guide's installed folder and a build folder beside a program
    // in bin.
    wxFileName::Mkdir(prefix + "share/doc/yarb", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(prefix + "bin/docs", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString exe = prefix + "bin/yarb";
    const wxString installed = prefix + "share/doc/yarb/guide.html";
    const wxString built = prefix + "bin/docs/guide.html";
    // Candidate paths come from the program's path alone, installed place first.
    const wxArrayString places = UserGuide::candidates(exe);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], installed);
    EXPECT_EQ(places[1], built);
    // Neither file exists yet, so the lookup returns an empty string.
    EXPECT_EQ(UserGuide::locate(exe), "");
    writeFileBytes(built.ToStdWstring(), "built");
    EXPECT_EQ(UserGuide::locate(exe), built);
    writeFileBytes(installed.ToStdWstring(), "installed");
    // Once both exist, the installed guide wins over the built one.
    EXPECT_EQ(UserGuide::locate(exe), installed);
}

TEST_F(EditorFrameTest, CloseWithChangesCancelledKeepsTheWindows)
{
    paint(addTestLayer(4, 3), 0, 0, 1);
    prompter().answerSave(Prompter::SaveChoice::cancel);
    // Cancel at the save question vetoes the close, so Close returns false and all three windows
    // stay.
    EXPECT_FALSE(editor().Close());
    ASSERT_EQ(prompter().saveQuestions.size(), 1u);
    const auto& q = prompter().saveQuestions[0];
    // A map without a path is called "Untitled" in the question.
    EXPECT_EQ(q.message, "Save changes to \"Untitled\" before closing?");
    EXPECT_EQ(q.parent, &editor());
    EXPECT_NE(app().editorFrame, nullptr);
    EXPECT_TRUE(palette().IsShown());
    EXPECT_TRUE(properties().IsShown());
    // File > Quit asks the same question first.
    prompter().answerSave(Prompter::SaveChoice::cancel);
    // Quit goes through the same close handling, so it asks once more and is cancelled the same
    // way.
    sendMenu(editor(), wxID_EXIT);
    ASSERT_EQ(prompter().saveQuestions.size(), 2u);
    EXPECT_EQ(prompter().saveQuestions[1].message, "Save changes to \"Untitled\" before closing?");
    EXPECT_NE(app().editorFrame, nullptr);
}

TEST_F(EditorFrameTest, CloseWithChangesNotSavedDestroysTheWindows)
{
    paint(addTestLayer(4, 3), 0, 0, 1);
    prompter().answerSave(Prompter::SaveChoice::dontSave);
    // Declining to save lets the close go through without saving.
    EXPECT_TRUE(editor().Close());
    processEvents();
    EXPECT_EQ(app().editorFrame, nullptr);
    EXPECT_TRUE(wxTopLevelWindows.empty());
}
