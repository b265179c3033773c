#pragma once
#include <wx/radiobut.h>

#include "document/EditorSettings.h"
#include "properties/PropertiesPage.h"

// "Layer visibility": which tiles and layers the canvas leaves out, in the editor only.
class LayerVisibilityPage : public PropertiesPage {
public:
    LayerVisibilityPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    wxRadioButton* hideNonCollidableNeverRadio;
    wxRadioButton* hideNonCollidableCurrentRadio;
    wxRadioButton* hideNonCollidableAlwaysRadio;
    wxRadioButton* hideLayersAboveRadio;
    wxRadioButton* hideLayersExceptRadio;
    wxRadioButton* hideLayersManualRadio;

private:
    void build();
    // The choices as the editor settings hold them.
    void showCanvasSettings();

    void OnLyrVisibilityRadio(wxCommandEvent& event);

    // The canvas settings changed here or elsewhere.
    EditorSettings::Subscription canvasShown_;
};
