#pragma once
// GUI test harness. Every test of test_gui runs in a process whose main (GuiTestMain.cpp) has
// started the toolkit on the display of the test run (xvfb-run) without entering a main loop.
//
//   class MyWindowTest : public GuiTest {};          // or use GuiTest directly
//   TEST_F(GuiTest, SomethingHappens) {
//       prompter().answerYes();                       // script the answers before acting
//       sendMenu(editor(), menuId(editor(), "File", "New Map"));
//       updateUI();                                   // the idle update-UI pass, at once
//       EXPECT_EQ(editor().GetTitle(), ...);
//       EXPECT_EQ(log.warnings(), ...);               // user messages are captured, not shown
//   }
//
// SetUp runs the program's own start-up (YarbApp::startUp) with a fresh document, a
// ScriptedPrompter and no settings file; restart(path) runs it again as if the program was
// started on a map, after the settings were written and closed as at the end of the program.
// The test main gives the run a temporary HOME, XDG_CONFIG_HOME and XDG_STATE_HOME (the log).
// TearDown destroys the windows and checks that every scripted answer was used. Without a
// window manager no window gets the keyboard focus by itself: typeKey() points at the target
// window and focuses it; otherwise send focus events to controls yourself. Tests that type real
// keys, move the real pointer or start the program as a process go in tests/gui/isolated/
// (program test_gui_isolated): each of them runs on an X display of its own. Tests that need a
// window manager start openbox there (harness/WindowManager.h).
// Canvases: call their render(dc, rect) on a wxMemoryDC and read the bitmap's pixels.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/YarbApp.h"
#include "document/Document.h"
#include "document/EditorSettings.h"
#include "harness/ScriptedPrompter.h"
#include "model/ProcessEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

class EditorFrame;
class PaletteFrame;
class PropertiesFrame;
class wxChoice;
class wxFrame;
class wxWindow;

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Destroys the windows and starts the program again, on `mapPath` when it is not empty; the
    // settings file written meanwhile is read again.
    void restart(const wxString& mapPath = wxString());

    YarbApp& app() { return wxGetApp(); }
    EditorFrame& editor();
    PaletteFrame& palette();
    PropertiesFrame& properties();
    ScriptedPrompter& prompter() { return *prompter_; }
    Document& document() { return app().document(); }
    EditorSettings& editorSettings() { return app().editorSettings(); }
    YarbMap& doc() { return app().document().map(); }

    // The update-UI pass over every window, as the idle time would run it.
    void updateUI();
    // Handles pending events and idle work (deferred destruction, posted events).
    void processEvents();
    // The id of a menu item from the menu's title and the item's label (without shortcut).
    static int menuId(wxFrame& frame, const wxString& menu, const wxString& item);
    // Chooses a menu item as a click would: a check item toggles first. Returns whether the
    // command was handled by a handler that did not skip it.
    static bool sendMenu(wxFrame& frame, int id);
    // Types a real key (through the X server) with modifiers (wxMOD_CONTROL, ...) into `target`:
    // the pointer is moved over it and it gets the focus first. Follow with waitUntil.
    void typeKey(wxWindow& target, int keyCode, int modifiers = wxMOD_NONE);
    // Handles events until `done` holds or the time runs out; returns `done()`.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    // Selects an item of a choice control as the user would, sending its event.
    static void selectChoice(wxChoice& choice, const wxString& item);
    // How many steps the history can undo (counted by undoing them all and redoing them).
    size_t undoableSteps();
    // The text on the clipboard, empty when there is none.
    static wxString clipboardText();

    // A temporary folder of this test, removed afterwards.
    TempDir& tempDir();
    // Adds a layer of width x height cells to the document, with a strip of `tiles` tiles of
    // tileSize pixels (writeStripPng colours), and makes it the current layer.
    Layer& addTestLayer(uint32_t width, uint32_t height, int tiles = 4, int tileSize = 16);

    LogCapture log;

private:
    void start(const wxString& mapPath);
    ScriptedPrompter* prompter_ = nullptr;
    std::unique_ptr<TempDir> tempDir_;
};
