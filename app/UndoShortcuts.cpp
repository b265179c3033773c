#include "app/UndoShortcuts.h"

#include <wx/event.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "app/YarbApp.h"
#include "editor/EditorFrame.h"

namespace {

// The editor window's command for a key, or wxID_NONE.
int commandFor(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (key == 'Z' || key == 'z') {
        if (modifiers == wxMOD_CONTROL) return EditorFrame::ID_UNDO;
        if (modifiers == (wxMOD_CONTROL | wxMOD_SHIFT)) return EditorFrame::ID_REDO;
    }
    if ((key == 'Y' || key == 'y') && modifiers == wxMOD_CONTROL) return EditorFrame::ID_REDO;
    return wxID_NONE;
}

// Text controls, spin controls, combo boxes, the grids' cell editors and the pickers' text.
bool focusInText()
{
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && dynamic_cast<const wxTextEntry*>(focus) != nullptr;
}

}  // namespace

void forwardUndoShortcuts(wxWindow& window)
{
    // The hook sees the key before the focused control does.
    window.Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        const int id = commandFor(event);
        EditorFrame* editor = wxTheApp ? wxGetApp().editorFrame : nullptr;
        if (id == wxID_NONE || !editor || focusInText()) {
            event.Skip();
            return;
        }
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(editor);
        editor->ProcessWindowEvent(command);
    });
}
