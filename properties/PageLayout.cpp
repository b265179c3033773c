/*
 * Small factories shared by the properties pages. Each one creates a control or sizer with the
 * pages' usual styles and returns it. Except in addRow, placing the result in a sizer is left to
 * the caller.
 */
#include "properties/PageLayout.h"

#include <wx/grid.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ui/Fonts.h"
#include "ui/GroupBox.h"

namespace pageLayout {

wxSpinCtrl* spin(wxWindow* parent, int min, int max, int initial)
{
    return new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, min,
                          max, initial);
}

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}

wxStaticText* helpLabel(wxWindow* parent, const wxString& help)
{
    // The label's own text is fixed; the page's help appears only as its tool tip.
    auto* text = new wxStaticText(parent, wxID_ANY, _(" Hover for help "));
    text->SetFont(faceOrFamilyFont(10, "Tahoma", wxFONTFAMILY_DEFAULT));
    text->SetForegroundColour(wxColour(255, 128, 64));
    text->SetBackgroundColour(*wxWHITE);
    text->SetToolTip(help);
    return text;
}

wxFont courierFont()
{
    return faceOrFamilyFont(8, "Courier", wxFONTFAMILY_TELETYPE);
}

wxString imageWildcard()
{
    // The extensions come from wxImage's registered handlers, so the filter lists only formats
    // that have a handler.
    return _("All image files") + wxImage::GetImageExtWildcard();
}

wxStaticBoxSizer* group(wxWindow* parent, int orient, const wxString& title)
{
    return new wxStaticBoxSizer(new GroupBox(parent, title), orient);
}

wxFlexGridSizer* formSizer(int columns)
{
    // The arguments are the column count, then 4 pixels between rows and 6 between columns. Column
    // 1 holds the controls and takes the spare width.
    auto* grid = new wxFlexGridSizer(columns, 4, 6);
    grid->AddGrowableCol(1);
    return grid;
}

void addRow(wxFlexGridSizer* grid, wxWindow* parent, const wxString& caption, wxWindow* control)
{
    grid->Add(label(parent, caption), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 0, wxEXPAND);
}

wxGrid* valueGrid(wxWindow* parent, const wxString& nameLabel, const wxString& valueLabel)
{
    auto* grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 150));
    // Ten rows of two fixed 100-pixel columns, without row labels, in a grid 150 pixels high.
    grid->CreateGrid(10, 2);
    grid->SetColLabelValue(0, nameLabel);
    grid->SetColLabelValue(1, valueLabel);
    grid->SetColSize(0, 100);
    grid->SetColSize(1, 100);
    grid->SetRowLabelSize(0);
    grid->EnableEditing(true);
    return grid;
}

}  // namespace pageLayout
