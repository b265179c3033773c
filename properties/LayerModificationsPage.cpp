/*
 * Builds a page with two spin pairs (a tile shift in X and Y, and a tile index with its
 * replacement), an all-layers check and an Apply button, and turns a press of that button into one
 * call to documentEdits::modifyLayerTiles. The handler reads every control first and collects
 * warnings. It asks for confirmation only when there are warnings, calls beforeLargeChange,
 * applies the edit, and then sets the four spins back to zero so the next press starts from no
 * change.
 */
#include "properties/LayerModificationsPage.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "document/Document.h"
#include "document/LargeChange.h"
#include "history/DocumentEdits.h"
#include "properties/PageLayout.h"

using namespace pageLayout;

LayerModificationsPage::LayerModificationsPage(wxWindow* book, wxWindowID id, Document& document,
                                               EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    // build has to run before Bind, because lyrModApplyButton is only created inside build.
    build();
    lyrModApplyButton->Bind(wxEVT_BUTTON, &LayerModificationsPage::OnLyrModApplyChanges, this);
}

void LayerModificationsPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* moveBox = group(this, wxVERTICAL, _("Layer tile movement"));
    wxWindow* mb = moveBox->GetStaticBox();
    auto* moveForm = formSizer();
    lyrModMoveXSpin = spin(mb, -1000, 1000, 0);
    addRow(moveForm, mb, _("Move tiles X"), lyrModMoveXSpin);
    lyrModMoveYSpin = spin(mb, -1000, 1000, 0);
    addRow(moveForm, mb, _("Move tiles Y"), lyrModMoveYSpin);
    moveBox->Add(moveForm, 0, wxEXPAND | wxALL, 5);
    sizer->Add(moveBox, 0, wxEXPAND | wxALL, 5);

    auto* replaceBox = group(this, wxVERTICAL, _("Tile replacement"));
    wxWindow* rb = replaceBox->GetStaticBox();
    auto* replaceForm = formSizer();
    lyrModReplaceSpin = spin(rb, 0, 1000, 0);
    addRow(replaceForm, rb, _("Replace all tiles of index"), lyrModReplaceSpin);
    lyrModReplaceWithSpin = spin(rb, 0, 1000, 0);
    addRow(replaceForm, rb, _("for tiles of index"), lyrModReplaceWithSpin);
    replaceBox->Add(replaceForm, 0, wxEXPAND | wxALL, 5);
    sizer->Add(replaceBox, 0, wxEXPAND | wxALL, 5);

    lyrModAllLayersCheck = new wxCheckBox(this, wxID_ANY, _("Apply to all layers (not recommended)"));
    sizer->Add(lyrModAllLayersCheck, 0, wxALL, 5);
    lyrModApplyButton = new wxButton(this, wxID_ANY, _("Apply changes"));
    sizer->Add(lyrModApplyButton, 0, wxALIGN_RIGHT | wxALL, 5);
    finish(sizer);
}

void LayerModificationsPage::OnLyrModApplyChanges(wxCommandEvent& event)
{
    // Skip lets the button event go on to any further handlers after this one.
    event.Skip();
    Layer* current = document_.currentLayer();
    const int dx = lyrModMoveXSpin->GetValue();
    const int dy = lyrModMoveYSpin->GetValue();
    const int from = lyrModReplaceSpin->GetValue();
    const int to = lyrModReplaceWithSpin->GetValue();
    const bool all = lyrModAllLayersCheck->GetValue();
    // Without "all layers" the edit needs a current layer. With it, a null current layer is passed
    // on, and it is only warned about when a replacement is asked for; for example, all checked,
    // no layer and dx = 3 goes ahead.
    if (!all && !current) {
        wxLogWarning(_("No layer selected!"));
        return;
    }

    wxString warnings;
    // When all is false, current is non-null here because of the return above.
    if (!all && current->hidden) warnings += _("* The selected layer about to be modified is hidden. Is this correct?\n");
    if (dx != 0 || dy != 0) {
        warnings += _("* Moving tiles could cause loss of data. Please check specially the borders of your map.\n");
        // The limits are exclusive: dx = 60 adds a warning, while dx = 50 or -50 does not.
        if (dx > 50 || dx < -50) warnings += wxString::Format(_("* X moving of %d tiles seems too much.\n"), dx);
        if (dy > 50 || dy < -50) warnings += wxString::Format(_("* Y moving of %d tiles seems too much.\n"), dy);
    }
    // Only across layers does the tileset path decide which ones change.
    if (from != to && all) {
        warnings += _("* Tile replacing will only take effect on layers of the exact same tileset path as the "
                      "selected one.\n");
        if (!current) warnings += _("* There is no selected layer, tile replacing wont do anything.\n");
    }
    // With no warnings the edit applies at once. If the user declines the warnings, nothing
    // changes and the spins keep their values.
    if (!warnings.empty() && !confirmWarnings(warnings)) return;

    // This is reached only after every check and confirmation has passed, so a refused or
    // cancelled press never calls it.
    beforeLargeChange();
    // The spin ranges keep from and to within 0..1000, so the casts to uint32_t never see a
    // negative value. from == to with no shift still makes the call.
    documentEdits::modifyLayerTiles(document_.editTarget(), current, all, dx, dy, static_cast<uint32_t>(from),
                                    static_cast<uint32_t>(to));

    // The spins reset only after an applied edit, and the all-layers check keeps its state.
    for (wxSpinCtrl* s : {lyrModMoveXSpin, lyrModMoveYSpin, lyrModReplaceSpin, lyrModReplaceWithSpin}) s->SetValue(0);
}
