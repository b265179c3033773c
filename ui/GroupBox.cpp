#include "ui/GroupBox.h"

GroupBox::GroupBox(wxWindow* parent, const wxString& label) : wxStaticBox(parent, wxID_ANY, label)
{
    labelSize_ = wxStaticBox::DoGetBestSize();  // still without children: the label alone
}
