#pragma once
// Real events for controls, as the toolkit would send them after a user action.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace send {

inline void click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

inline void check(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value);
    box->ProcessWindowEvent(event);
}

// Without a window manager nothing gets the keyboard focus: the control is told it lost it.
inline void killFocus(wxWindow* window)
{
    wxFocusEvent event(wxEVT_KILL_FOCUS, window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

inline void spin(wxSpinCtrl* spin, int value)
{
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(spin->GetValue());
    spin->ProcessWindowEvent(event);
}

// Replaces the text as typing would: the control sends its text event.
inline void type(wxTextCtrl* text, const wxString& value)
{
    text->SetValue(value);
}

}  // namespace send
