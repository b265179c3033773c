#pragma once
#include <wx/bmpbndl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Layout of the sprite type dialog: builds the controls and connects every event to a virtual
// handler whose base version lets the event go on.
class SpriteTypeDialogGui : public wxDialog {
public:
    SpriteTypeDialogGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Edit Sprite/Entity"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(406, 441),
                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~SpriteTypeDialogGui() override;

    wxTextCtrl* spriteClass;
    wxTextCtrl* createCode;
    wxComboBox* addToArray;
    wxCheckBox* singleSprite;
    wxFilePickerCtrl* previewTileset;
    wxSpinCtrl* tileIndex;
    wxStaticBitmap* preview;
    wxStaticText* helpLabel;
    wxButton* okButton;
    wxButton* cancelButton;

protected:
    virtual void OnSpriteClassKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnTileIndexChanged(wxSpinEvent& event) { event.Skip(); }
    virtual void OnPreviewFileChanged(wxFileDirPickerEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
};
