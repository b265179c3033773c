#include "harness/GuiTest.h"

#include <memory>

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "editor/EditorFrame.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"

void GuiTest::SetUp()
{
    start(wxString());
}

void GuiTest::TearDown()
{
    EXPECT_TRUE(prompter_->allUsed()) << "a scripted answer was not used";
    app().destroyWindows();
    processEvents();
}

void GuiTest::start(const wxString& mapPath)
{
    auto prompter = std::make_unique<ScriptedPrompter>();
    prompter_ = prompter.get();
    app().setPrompter(std::move(prompter));
    ASSERT_TRUE(app().startUp(mapPath));
    processEvents();
}

void GuiTest::restart(const wxString& mapPath)
{
    app().destroyWindows();
    processEvents();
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
    for (wxWindow* w : {static_cast<wxWindow*>(app().editorFrame), static_cast<wxWindow*>(app().paletteFrame),
                        static_cast<wxWindow*>(app().propertiesFrame)})
        if (w) w->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void GuiTest::processEvents()
{
    app().ProcessPendingEvents();
    app().Yield(true);
    app().ProcessPendingEvents();
}

int GuiTest::menuId(wxFrame& frame, const wxString& menu, const wxString& item)
{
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
    if (item->IsCheckable()) {
        item->Check(!item->IsChecked());
        event.SetInt(item->IsChecked());
    }
    return frame.ProcessWindowEvent(event);
}

bool GuiTest::pressShortcut(wxWindow& window, int modifiers, int keyCode)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keyCode;
    key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    key.m_altDown = (modifiers & wxMOD_ALT) != 0;
    const wxAcceleratorTable* table = window.GetAcceleratorTable();
    const int command = table ? table->GetCommand(key) : -1;
    if (command == -1) return false;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
    return true;
}
