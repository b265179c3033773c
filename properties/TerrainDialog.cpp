/*
 * Edits a copy of one terrain in a modal form and keeps the result only when OK passes its checks.
 * The constructor fills the controls from the given terrain. OnOK builds a Terrain from the
 * controls, and only when it is valid stores it in terrain_ and skips the event, which lets the
 * dialog's standard OK handling close it.
 */
#include "properties/TerrainDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "properties/PageLayout.h"

using namespace pageLayout;

TerrainDialog::TerrainDialog(wxWindow* parent, const wxString& title, const Terrain& terrain, uint32_t tileCount)
    : wxDialog(parent, wxID_ANY, title), terrain_(terrain), tileCount_(tileCount)
{
    auto* form = formSizer();
    nameText = new wxTextCtrl(this, wxID_ANY, terrain.name);
    addRow(form, this, _("Name"), nameText);
    layoutChoice = new wxChoice(this, wxID_ANY);
    // The layout is set and read by casting between the choice index and the enum, so the order of
    // this list has to follow the enum's values.
    for (auto layout : {TerrainLayout::flixelAuto, TerrainLayout::flixelAlt, TerrainLayout::blob47})
        layoutChoice->Append(layoutName(layout));
    layoutChoice->SetSelection(static_cast<int>(terrain.layout));
    addRow(form, this, _("Layout"), layoutChoice);
    // Not limited to the strip: a block past its end gets the message that says why.
    firstTileSpin = spin(this, 0, 1000000, static_cast<int>(terrain.firstTile));
    addRow(form, this, _("First tile"), firstTileSpin);
    auto* edges = new wxBoxSizer(wxHORIZONTAL);
    edgeFilledRadio = new wxRadioButton(this, wxID_ANY, _("filled"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    edgeEmptyRadio = new wxRadioButton(this, wxID_ANY, _("empty"));
    edges->Add(edgeFilledRadio, 0, wxRIGHT, 10);
    edges->Add(edgeEmptyRadio);
    (terrain.edge == TerrainEdge::empty ? edgeEmptyRadio : edgeFilledRadio)->SetValue(true);
    form->Add(label(this, _("Map edge counts as")), 0, wxALIGN_CENTER_VERTICAL);
    form->Add(edges, 0, wxALIGN_CENTER_VERTICAL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(form, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxStdDialogButtonSizer();
    okButton = new wxButton(this, wxID_OK);
    buttons->AddButton(okButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // As the default button, OK also answers Enter, so Enter goes through OnOK's checks too.
    okButton->SetDefault();
    okButton->Bind(wxEVT_BUTTON, &TerrainDialog::OnOK, this);
}

void TerrainDialog::OnOK(wxCommandEvent& event)
{
    Terrain t;
    t.name = nameText->GetValue().Strip(wxString::both).ToStdWstring();
    t.layout = static_cast<TerrainLayout>(layoutChoice->GetSelection());
    t.firstTile = static_cast<uint32_t>(firstTileSpin->GetValue());
    t.edge = edgeEmptyRadio->GetValue() ? TerrainEdge::empty : TerrainEdge::filled;
    // The name is checked after stripping, so a name made only of spaces counts as empty.
    if (t.name.empty()) {
        wxLogWarning(_("A terrain needs a name."));
        return;  // the dialog stays open
    }
    wxString problem;
    if (!t.fitsStrip(tileCount_, &problem)) {
        wxLogWarning(problem);
        return;
    }
    // terrain_ changes only here, so a refused or cancelled dialog leaves terrain() holding the
    // terrain it was given.
    terrain_ = t;
    event.Skip();
}
