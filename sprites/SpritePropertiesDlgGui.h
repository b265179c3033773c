#pragma once
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/stattext.h>

// Layout of the sprite properties dialog: builds the controls and connects every event to a
// virtual handler whose base version lets the event go on.
class SpritePropertiesDlgGui : public wxDialog {
public:
    SpritePropertiesDlgGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Sprite properties"),
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(300, 320),
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    wxStaticText* typeLabel;
    wxGrid* grid;
    wxStaticText* helpLabel;
    wxButton* okButton;
    wxButton* cancelButton;

protected:
    virtual void OnGridChanged(wxGridEvent& event) { event.Skip(); }
};
