/*
 * Builds the sprite properties dialog: a type label, a two-column name and value grid, a help line
 * and the OK and Cancel buttons, stacked in one vertical sizer. Cell changes reach the virtual
 * OnGridChanged, which the derived dialog overrides.
 */
#include "sprites/SpritePropertiesDlgGui.h"

#include <wx/sizer.h>

SpritePropertiesDlgGui::SpritePropertiesDlgGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    typeLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(typeLabel, 0, wxALL, 5);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 180));
    // Ten rows by two columns: column 0 holds names, column 1 holds values.
    grid->CreateGrid(10, 2);
    grid->SetColLabelValue(0, _("Prop. Name"));
    grid->SetColLabelValue(1, _("Prop. Value"));
    grid->SetColSize(0, 120);
    grid->SetColSize(1, 120);
    // A row label width of 0 hides the row labels.
    grid->SetRowLabelSize(0);
    grid->EnableEditing(true);
    sizer->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    helpLabel = new wxStaticText(this, wxID_ANY, _("Only properties with name and value are saved."));
    sizer->Add(helpLabel, 0, wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer();
    // The standard OK and Cancel ids let the dialog end with those codes without any handler.
    okButton = new wxButton(this, wxID_OK);
    cancelButton = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(okButton);
    buttons->AddButton(cancelButton);
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(sizer);
    Layout();

    // Bound only after the grid exists; the handler receives the changed cell's row.
    grid->Bind(wxEVT_GRID_CELL_CHANGED, &SpritePropertiesDlgGui::OnGridChanged, this);
}
