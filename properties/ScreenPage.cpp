/*
 * Builds the "Screen" page, whose controls write to two places. The size spins change the
 * document's screen width and height through documentEdits, and fill shows them again. The
 * parallax sliders and radios change the canvas settings in EditorSettings. A subscription to
 * those settings re-shows the sliders and radios whenever the canvas part changes, whatever made
 * the change. The constructor builds the controls, binds them, subscribes and then shows the
 * current canvas values, in that order, so every control exists before it is filled.
 */
#include "properties/ScreenPage.h"

#include <wx/sizer.h>

#include "document/Document.h"
#include "history/DocumentEdits.h"
#include "properties/PageLayout.h"

using namespace pageLayout;

ScreenPage::ScreenPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    build();
    bindEvents();
    // The callback reacts only to changes that include the canvas part of the settings.
    canvasShown_ = settings_.subscribe([this](const SettingsChange& change) {
        if (change.has(SettingsChange::canvas)) showCanvasSettings();
    });
    // Shows the present canvas values once, without waiting for a change.
    showCanvasSettings();
}

void ScreenPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* screenBox = group(this, wxVERTICAL, _("Screen"));
    wxWindow* sb = screenBox->GetStaticBox();
    auto* form = formSizer();
    // Range 2 to 10000, starting at 320 by 240 until fill shows the document's values.
    screenWidthSpin = spin(sb, 2, 10000, 320);
    addRow(form, sb, _("Non-zoomed width (px)"), screenWidthSpin);
    screenHeightSpin = spin(sb, 2, 10000, 240);
    addRow(form, sb, _("Non-zoomed height (px)"), screenHeightSpin);
    screenBox->Add(form, 0, wxEXPAND | wxALL, 5);
    screenNote = label(sb, _("These values are necessary to test the parallaxing.\nRemember to take into account the "
                             "Flixel zooming,\nto achieve results similar to in-game."));
    screenBox->Add(screenNote, 0, wxALL, 5);
    sizer->Add(screenBox, 0, wxEXPAND | wxALL, 5);

    auto* testBox = group(this, wxVERTICAL, _("Test parallaxing (\"2.5D / Pseudo-3D\")"));
    wxWindow* tb = testBox->GetStaticBox();
    auto* sliders = formSizer();
    // Both sliders run from 0 to 100 and start at 0.
    parallaxXSlider = new wxSlider(tb, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    addRow(sliders, tb, _("X"), parallaxXSlider);
    parallaxYSlider = new wxSlider(tb, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    addRow(sliders, tb, _("Y"), parallaxYSlider);
    testBox->Add(sliders, 0, wxEXPAND | wxALL, 5);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group, so the three radios exclude each other; Disable starts chosen.
    parallaxDisableRadio = new wxRadioButton(tb, wxID_ANY, _("Disable"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    parallaxEnableRadio = new wxRadioButton(tb, wxID_ANY, _("Enable"));
    parallaxFollowRadio = new wxRadioButton(tb, wxID_ANY, _("Follow mouse cursor"));
    parallaxDisableRadio->SetValue(true);
    for (wxRadioButton* r : {parallaxDisableRadio, parallaxEnableRadio, parallaxFollowRadio})
        radios->Add(r, 0, wxALL, 3);
    testBox->Add(radios, 0, wxALL, 2);
    sizer->Add(testBox, 0, wxEXPAND | wxALL, 5);

    screenHelp = helpLabel(
        this, _("In this tab you can\n* Set the game's screen resolution\n* Test parallaxing with sliders.\n"
                "   These change the visualization of the map according\n"
                "       the parallaxing information on all layers, as if you were the player.\n"
                "   The position's value range is the same as the \"bounds\"\n       information below.\n"
                "   You can disable parallaxing at any time. This assures you\n"
                "   you can see everything that's editable."));
    sizer->Add(screenHelp, 0, wxALL, 5);
    finish(sizer);
}

void ScreenPage::bindEvents()
{
    screenWidthSpin->Bind(wxEVT_SPINCTRL, &ScreenPage::OnScreenSpin, this);
    screenHeightSpin->Bind(wxEVT_SPINCTRL, &ScreenPage::OnScreenSpin, this);
    // Binds every scroll event type, so the camera follows each way of moving a slider, including
    // live dragging of the thumb.
    for (wxSlider* slider : {parallaxXSlider, parallaxYSlider}) {
        for (wxEventType type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                 wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            slider->Bind(wxEventTypeTag<wxScrollEvent>(type), &ScreenPage::OnParallaxScroll, this);
        // The sliders are enabled or disabled by OnParallaxSliderUpdateUI.
        slider->Bind(wxEVT_UPDATE_UI, &ScreenPage::OnParallaxSliderUpdateUI, this);
    }
    for (wxRadioButton* r : {parallaxDisableRadio, parallaxEnableRadio, parallaxFollowRadio})
        r->Bind(wxEVT_RADIOBUTTON, &ScreenPage::OnParallaxRadio, this);
}

void ScreenPage::fill()
{
    const MapSettings& map = document_.map().map;
    // The map stores unsigned widths; the spins take int.
    screenWidthSpin->SetValue(static_cast<int>(map.screenPxWidth));
    screenHeightSpin->SetValue(static_cast<int>(map.screenPxHeight));
}

// Example: parallaxTest true chooses Enable; false with Enable chosen switches to Disable; false
// with Follow chosen keeps Follow.
void ScreenPage::showCanvasSettings()
{
    const CanvasSettings& canvas = settings_.canvas();
    parallaxXSlider->SetValue(canvas.cameraX);
    parallaxYSlider->SetValue(canvas.cameraY);
    // "Follow mouse cursor" tests nothing either: it stays chosen while the test is off.
    if (canvas.parallaxTest)
        parallaxEnableRadio->SetValue(true);
    else if (parallaxEnableRadio->GetValue())
        parallaxDisableRadio->SetValue(true);
}

void ScreenPage::OnScreenSpin(wxSpinEvent& event)
{
    // Copies the map settings and changes only the two sizes; importExport is passed unchanged,
    // and documentEdits::screenSize tells the edit which part changed.
    MapSettings map = document_.map().map;
    map.screenPxWidth = static_cast<uint32_t>(screenWidthSpin->GetValue());
    map.screenPxHeight = static_cast<uint32_t>(screenHeightSpin->GetValue());
    documentEdits::applyMapSettings(document_.editTarget(), map, document_.map().importExport, documentEdits::screenSize);
    event.Skip();
}

void ScreenPage::OnParallaxScroll(wxScrollEvent& event)
{
    CanvasSettings canvas = settings_.canvas();
    // Both sliders are read, so one stored position holds both axes even when only one slider
    // moved.
    canvas.cameraX = parallaxXSlider->GetValue();
    canvas.cameraY = parallaxYSlider->GetValue();
    settings_.setCanvas(canvas);
    event.Skip();
}

void ScreenPage::OnParallaxRadio(wxCommandEvent& event)
{
    CanvasSettings canvas = settings_.canvas();
    // Only Enable turns the test on; Disable and Follow both store false.
    canvas.parallaxTest = parallaxEnableRadio->GetValue();
    settings_.setCanvas(canvas);
    event.Skip();
}

void ScreenPage::OnParallaxSliderUpdateUI(wxUpdateUIEvent& event)
{
    // Sliders work only while Enable is chosen; this handler does not call Skip.
    event.Enable(parallaxEnableRadio->GetValue());
}
