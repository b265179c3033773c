#pragma once
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/filepicker.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "properties/PropertiesPage.h"

// "Map": the map's name, the base size and tileset new layers get, the background colour, and
// the bounds of the layers.
class MapPage : public PropertiesPage {
public:
    MapPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    void fill() override;

    wxTextCtrl* mapNameText;
    wxSpinCtrl* mapBaseWidthSpin;
    wxSpinCtrl* mapBaseHeightSpin;
    wxFilePickerCtrl* mapBaseTilesetPicker;
    wxColourPickerCtrl* mapBgColourPicker;
    wxButton* mapApplyButton;
    wxStaticText* mapBoundsText;
    wxStaticText* mapHelp;

private:
    void build();

    void OnMapApplyChanges(wxCommandEvent& event);
    void OnMapBoundsUpdateUI(wxUpdateUIEvent& event);
};
