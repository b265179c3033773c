/*
 * Runs the program's own start-up and tear-down around each test, and offers helpers that act as a
 * user would: menu commands, choice picks and real keys are sent into the live windows. No main
 * loop runs, so the helpers pump events themselves. SetUp removes the settings file and then
 * starts the program. Each start installs a new ScriptedPrompter that the app owns, while
 * prompter_ keeps a raw pointer to it. restart destroys the windows and closes the settings before
 * starting again, so the settings file just written is read back. TearDown checks that every
 * scripted answer was used before it resets the windows, the document and the settings.
 */
#include "harness/GuiTest.h"

#include <memory>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "editor/EditorFrame.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"
#include "ui/Settings.h"

void GuiTest::SetUp()
{
    // Every test starts the program as if for the first time: without a settings file.
    closeSettings();
    // The settings are closed first, since closing writes the file; removing it afterwards leaves
    // the start below with no file to read.
    if (wxFileName::FileExists(settingsFilePath())) wxRemoveFile(settingsFilePath());
    start(wxString());
}

void GuiTest::TearDown()
{
    // This is checked before anything is destroyed, so an answer left over fails the test that
    // scripted it.
    EXPECT_TRUE(prompter_->allUsed()) << "a scripted answer was not used";
    app().destroyWindows();
    processEvents();
    closeSettings();
    document().reset();
    editorSettings().reset();
    app().useDebugConsole(false);  // whatever the test turned on
    tempDir_.reset();
}

void GuiTest::start(const wxString& mapPath)
{
    // The app takes ownership of the prompter; prompter_ stays valid only until the next start
    // replaces it.
    auto prompter = std::make_unique<ScriptedPrompter>();
    prompter_ = prompter.get();
    app().setPrompter(std::move(prompter));
    // ASSERT_TRUE in a void helper returns from start only, not from the calling test, but a
    // failed start still marks the test failed.
    ASSERT_TRUE(app().startUp(mapPath));
    processEvents();
}

void GuiTest::restart(const wxString& mapPath)
{
    app().destroyWindows();
    processEvents();
    closeSettings();  // written as at the end of the program, read again at the start
    start(mapPath);
}

EditorFrame& GuiTest::editor()
{
    return *app().editorFrame;
}

PaletteFrame& GuiTest::palette()
{
    return *app().paletteFrame;
}

PropertiesFrame& GuiTest::properties()
{
    return *app().propertiesFrame;
}

void GuiTest::updateUI()
{
    // A frame that does not exist (null) is skipped; wxUPDATE_UI_RECURSE also reaches every child
    // control of a frame.
    for (wxWindow* w : {static_cast<wxWindow*>(app().editorFrame), static_cast<wxWindow*>(app().paletteFrame),
                        static_cast<wxWindow*>(app().propertiesFrame)})
        if (w) w->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void GuiTest::processEvents()
{
    // Pending events are handled both before and after the yield, because handlers run during the
    // yield can post new events.
    app().ProcessPendingEvents();
    app().Yield(true);
    app().ProcessPendingEvents();
}

int GuiTest::menuId(wxFrame& frame, const wxString& menu, const wxString& item)
{
    // On a miss the failure is recorded, but wxNOT_FOUND is still returned, so a following
    // sendMenu reports its own failure too.
    const int id = frame.GetMenuBar()->FindMenuItem(menu, item);
    EXPECT_NE(id, wxNOT_FOUND) << "no menu item " << menu.utf8_string() << " / " << item.utf8_string();
    return id;
}

bool GuiTest::sendMenu(wxFrame& frame, int id)
{
    wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
    if (!item) {
        ADD_FAILURE() << "no menu item with id " << id;
        return false;
    }
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&frame);
    // A check item is toggled before the event, as a click does, and the event carries the new
    // state. Handlers that read IsChecked() and handlers that read GetInt() therefore agree.
    if (item->IsCheckable()) {
        item->Check(!item->IsChecked());
        event.SetInt(item->IsChecked());
    }
    // This is false when no handler takes the event or the handler skips it.
    return frame.ProcessWindowEvent(event);
}

void GuiTest::typeKey(wxWindow& target, int keyCode, int modifiers)
{
    wxUIActionSimulator keys;
    // Without a window manager the focus does not follow by itself. The window is raised, the
    // pointer is placed at the target's centre (a 200x100 control at (10,20) gives (110,70)), and
    // the key is sent last.
    wxGetTopLevelParent(&target)->Raise();
    keys.MouseMove(target.GetScreenPosition() + wxPoint(target.GetSize().x / 2, target.GetSize().y / 2));
    // A condition that never holds makes waitUntil a 50 ms pause that still handles events, so the
    // X server and the toolkit can catch up.
    waitUntil([] { return false; }, 50);
    target.SetFocus();
    waitUntil([] { return false; }, 50);
    keys.Char(keyCode, modifiers);
}

size_t GuiTest::undoableSteps()
{
    // Every step is undone to count them, then the same number is redone. The history ends where
    // it was, and an empty history gives 0 with nothing changed.
    size_t n = 0;
    while (document().history().canUndo()) {
        document().history().undo();
        ++n;
    }
    for (size_t i = 0; i < n; ++i) document().history().redo();
    return n;
}

wxString GuiTest::clipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

bool GuiTest::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The deadline is taken once. done is checked before the first yield, so a condition that
    // already holds returns true without handling any events; with timeoutMs 0 a false condition
    // returns false after one check.
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!done()) {
        if (wxGetLocalTimeMillis() >= end) return false;
        app().Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

void GuiTest::selectChoice(wxChoice& choice, const wxString& item)
{
    // The true argument makes the search case-sensitive.
    const int n = choice.FindString(item, true);
    ASSERT_NE(n, wxNOT_FOUND) << "no item " << item.utf8_string();
    // SetSelection alone sends no event, so a wxEVT_CHOICE event carrying the index and the text
    // is built and processed, as a real pick would send it.
    choice.SetSelection(n);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(n);
    event.SetString(item);
    choice.ProcessWindowEvent(event);
}

TempDir& GuiTest::tempDir()
{
    // The folder is made on first use only; TearDown resets the pointer, which removes it.
    if (!tempDir_) tempDir_ = std::make_unique<TempDir>();
    return *tempDir_;
}

Layer& GuiTest::addTestLayer(uint32_t width, uint32_t height, int tiles, int tileSize)
{
    // The file name comes from both counts, so tiles 4 and tileSize 16 give strip4x16.png, a 64x16
    // image. It is written once and reused by later calls in the same test.
    const std::wstring strip = tempDir().file(wxString::Format("strip%dx%d.png", tiles, tileSize).ToStdWstring());
    if (!wxFileName::FileExists(strip)) writeStripPng(strip, tiles * tileSize, tileSize);
    YarbMap& document = doc();
    const int32_t oldWidth = document.map.baseWidth, oldHeight = document.map.baseHeight;
    const AutoPath oldTileset = document.map.baseTileset;
    // The layer list's addLayer is called while the map's base width, height and tileset hold the
    // wanted values. They are put back right after, so the map keeps its own stored values.
    document.map.baseWidth = static_cast<int32_t>(width);
    document.map.baseHeight = static_cast<int32_t>(height);
    document.map.baseTileset.path = strip;
    Layer* layer = document.layerList.addLayer();
    document.map.baseWidth = oldWidth;
    document.map.baseHeight = oldHeight;
    document.map.baseTileset = oldTileset;
    // The layer is made current through the document, so the tools that follow act on it.
    app().document().setCurrentLayer(layer);
    return *layer;
}
