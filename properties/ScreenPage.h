#pragma once
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "document/EditorSettings.h"
#include "properties/PropertiesPage.h"

// "Screen": the game's screen size, kept in the map, and the parallax test of the canvas.
class ScreenPage : public PropertiesPage {
public:
    ScreenPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    void fill() override;

    wxSpinCtrl* screenWidthSpin;
    wxSpinCtrl* screenHeightSpin;
    wxStaticText* screenNote;
    wxSlider* parallaxXSlider;
    wxSlider* parallaxYSlider;
    wxRadioButton* parallaxDisableRadio;
    wxRadioButton* parallaxEnableRadio;
    wxRadioButton* parallaxFollowRadio;
    wxStaticText* screenHelp;

private:
    void build();
    void bindEvents();
    // The camera and the test as the editor settings hold them.
    void showCanvasSettings();

    void OnScreenSpin(wxSpinEvent& event);
    // Every kind of slider movement moves the camera.
    void OnParallaxScroll(wxScrollEvent& event);
    void OnParallaxRadio(wxCommandEvent& event);
    void OnParallaxSliderUpdateUI(wxUpdateUIEvent& event);

    // The canvas settings changed here or elsewhere.
    EditorSettings::Subscription canvasShown_;
};
