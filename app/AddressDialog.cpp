/*
 * Builds a dialog that shows a message above a read-only text field holding an address, with Copy
 * and Close buttons. Copy puts the field's text on the system clipboard.
 */
#include "app/AddressDialog.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

AddressDialog::AddressDialog(wxWindow* parent, const wxString& message, const wxString& address)
    : wxDialog(parent, wxID_ANY, "Yarb")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, message), 0, wxALL, 10);
    addressText = new wxTextCtrl(this, wxID_ANY, address, wxDefaultPosition, wxSize(460, -1), wxTE_READONLY);
    sizer->Add(addressText, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    copyButton = new wxButton(this, wxID_ANY, _("Copy"));
    buttons->Add(copyButton, 0, wxRIGHT, 10);
    buttons->Add(new wxButton(this, wxID_OK, _("Close")), 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
    // Escape ends the dialog the same way Close does, with wxID_OK.
    SetEscapeId(wxID_OK);

    // The text starts focused and fully selected, so the whole address can be copied at once from
    // the keyboard.
    addressText->SetFocus();
    addressText->SelectAll();
    copyButton->Bind(wxEVT_BUTTON, &AddressDialog::OnCopy, this);
}

void AddressDialog::OnCopy(wxCommandEvent& event)
{
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard->Open()) {
        clipboard->SetData(new wxTextDataObject(addressText->GetValue()));
        // If the clipboard cannot be opened, the copy is only reported, and the dialog stays open.
        clipboard->Flush();  // the address stays on the clipboard after the program ends
        clipboard->Close();
    } else {
        wxLogError(_("Error trying to save data to the clipboard"));
    }
    // Skip lets the button event continue to any other handlers.
    event.Skip();
}
