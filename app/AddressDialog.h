#pragma once
#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// Shows an address that could not be opened (a web page, the user guide) in a read-only text
// field, selected, with a button that copies it.
class AddressDialog : public wxDialog {
public:
    AddressDialog(wxWindow* parent, const wxString& message, const wxString& address);

    wxTextCtrl* addressText;
    wxButton* copyButton;

private:
    void OnCopy(wxCommandEvent& event);
};
