#pragma once
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>

#include "properties/PropertiesPage.h"

// "Layer modifications": moves the tiles of the current layer (or of every layer) and replaces
// one tile by another.
class LayerModificationsPage : public PropertiesPage {
public:
    LayerModificationsPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    wxSpinCtrl* lyrModMoveXSpin;
    wxSpinCtrl* lyrModMoveYSpin;
    wxSpinCtrl* lyrModReplaceSpin;
    wxSpinCtrl* lyrModReplaceWithSpin;
    wxCheckBox* lyrModAllLayersCheck;
    wxButton* lyrModApplyButton;

private:
    void build();

    void OnLyrModApplyChanges(wxCommandEvent& event);
};
