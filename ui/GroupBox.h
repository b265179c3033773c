#pragma once
#include <wx/statbox.h>

// A static box whose best size is what its label needs. GTK counts the box's children, at the
// sizes they were last given, into the box's own size, so a box laid out wide once would keep
// its page from ever getting narrower again.
class GroupBox : public wxStaticBox {
public:
    GroupBox(wxWindow* parent, const wxString& label);

protected:
    wxSize DoGetBestSize() const override { return labelSize_; }

private:
    wxSize labelSize_;
};
