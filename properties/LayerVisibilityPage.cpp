/*
 * Shows and edits the two canvas-hiding choices held in the editor settings, one group of three
 * radio buttons each. A click rebuilds both values from all six buttons and stores them with
 * setCanvas. A settings subscription puts the buttons back whenever the canvas settings change, so
 * the page and the settings agree whichever side changed first.
 */
#include "properties/LayerVisibilityPage.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "properties/PageLayout.h"

using namespace pageLayout;

LayerVisibilityPage::LayerVisibilityPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    build();
    // One handler serves all six buttons, since it reads every button rather than the one clicked.
    for (wxRadioButton* r : {hideNonCollidableNeverRadio, hideNonCollidableCurrentRadio, hideNonCollidableAlwaysRadio,
                             hideLayersAboveRadio, hideLayersExceptRadio, hideLayersManualRadio})
        r->Bind(wxEVT_RADIOBUTTON, &LayerVisibilityPage::OnLyrVisibilityRadio, this);
    // Only changes flagged as canvas changes redraw the buttons; other settings changes leave them
    // alone.
    canvasShown_ = settings_.subscribe([this](const SettingsChange& change) {
        if (change.has(SettingsChange::canvas)) showCanvasSettings();
    });
    showCanvasSettings();
}

void LayerVisibilityPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    sizer->Add(label(this, _("Hide non-collidable tiles:")), 0, wxALL, 5);
    // wxRB_GROUP starts a new group here and again for the "Hide layers" set, so each set keeps
    // exactly one choice, independent of the other.
    hideNonCollidableNeverRadio = new wxRadioButton(this, wxID_ANY, _("Never"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    hideNonCollidableCurrentRadio = new wxRadioButton(this, wxID_ANY, _("Current layer"));
    hideNonCollidableAlwaysRadio = new wxRadioButton(this, wxID_ANY, _("Always"));
    // Starting choices only; the showCanvasSettings call in the constructor replaces both groups
    // with the stored values.
    hideNonCollidableNeverRadio->SetValue(true);
    for (wxRadioButton* r : {hideNonCollidableNeverRadio, hideNonCollidableCurrentRadio, hideNonCollidableAlwaysRadio})
        sizer->Add(r, 0, wxLEFT | wxBOTTOM, 5);

    sizer->Add(label(this, _("Hide layers:")), 0, wxALL, 5);
    hideLayersAboveRadio = new wxRadioButton(this, wxID_ANY, _("All above current"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    hideLayersExceptRadio = new wxRadioButton(this, wxID_ANY, _("All except current"));
    hideLayersManualRadio = new wxRadioButton(this, wxID_ANY, _("Only manually"));
    hideLayersManualRadio->SetValue(true);
    for (wxRadioButton* r : {hideLayersAboveRadio, hideLayersExceptRadio, hideLayersManualRadio})
        sizer->Add(r, 0, wxLEFT | wxBOTTOM, 5);

    sizer->Add(label(this, _("\nThese options only apply to the editor,\nnot the game.")), 0, wxALL, 5);
    finish(sizer);
}

void LayerVisibilityPage::showCanvasSettings()
{
    const CanvasSettings& canvas = settings_.canvas();
    wxRadioButton* const nonCollidable[] = {hideNonCollidableNeverRadio, hideNonCollidableCurrentRadio,
                                            hideNonCollidableAlwaysRadio};
    // The array index equals the stored number (0 Never, 1 Current layer, 2 Always). Clamping
    // keeps an out-of-range value in bounds, so a stored 5 selects Always and -1 selects Never.
    nonCollidable[std::clamp(canvas.hideNonCollidable, 0, 2)]->SetValue(true);
    wxRadioButton* const layers[] = {hideLayersAboveRadio, hideLayersExceptRadio, hideLayersManualRadio};
    layers[std::clamp(canvas.hideLayers, 0, 2)]->SetValue(true);
}

void LayerVisibilityPage::OnLyrVisibilityRadio(wxCommandEvent& event)
{
    CanvasSettings canvas = settings_.canvas();
    // Copying the whole canvas settings first keeps every other canvas field as it was. The
    // numbers written here are the inverse of the indexes used in showCanvasSettings.
    canvas.hideNonCollidable = hideNonCollidableCurrentRadio->GetValue()  ? 1
                               : hideNonCollidableAlwaysRadio->GetValue() ? 2
                                                                           : 0;
    canvas.hideLayers = hideLayersAboveRadio->GetValue() ? 0 : hideLayersExceptRadio->GetValue() ? 1 : 2;
    settings_.setCanvas(canvas);
    event.Skip();
}
