#pragma once
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "properties/PropertiesPage.h"

class Layer;

// "Layer options": the current layer's name, tileset, tile indexes, size and parallax, applied
// at once; a PNG image dropped on the page goes into the tileset field. Its terrains and
// "Let the game auto-tile" change the layer at once, each change one undo step.
class LayerOptionsPage : public PropertiesPage {
public:
    LayerOptionsPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    // The current layer's options; without one the fields are disabled.
    void fill() override;
    // The suggested layer width (or height) in tiles for parallax scrolling of the current
    // layer against the main layer; none without both, when they are the same layer, or when
    // either tileset has no tiles.
    std::optional<int> parallaxSuggestion(bool horizontal) const;

    wxTextCtrl* lyrOptNameText;
    wxFilePickerCtrl* lyrOptTilesetPicker;
    wxSpinCtrl* lyrOptFirstCollidableSpin;
    wxSpinCtrl* lyrOptFirstVisibleSpin;
    wxSpinCtrl* lyrOptWidthSpin;
    wxStaticText* lyrOptWidthSuggestion;
    wxSpinCtrl* lyrOptHeightSpin;
    wxStaticText* lyrOptHeightSuggestion;
    wxCheckBox* lyrOptMainCheck;
    wxSpinCtrl* lyrOptOffsetXSpin;
    wxSpinCtrl* lyrOptOffsetYSpin;
    wxSpinCtrl* lyrOptScrollXSpin;
    wxSpinCtrl* lyrOptScrollYSpin;
    wxStaticText* lyrOptScrollNote;
    wxButton* lyrOptApplyButton;
    wxListCtrl* lyrOptTerrainList;
    wxButton* lyrOptTerrainAddButton;
    wxButton* lyrOptTerrainEditButton;
    wxButton* lyrOptTerrainRemoveButton;
    wxCheckBox* lyrOptAutoTileCheck;
    wxStaticText* layerOptionsHelp;

private:
    void build();
    void buildSpecificBox(wxSizer* sizer);
    void buildParallaxBox(wxSizer* sizer);
    void buildTerrainBox(wxSizer* sizer);
    void fillTerrains(const Layer* layer);
    // The row of the terrain list chosen, or -1 (warned about) without one or without a layer.
    long chosenTerrain();
    // The warnings a change of size to `width` x `height` tiles gives.
    static wxString sizeWarnings(int width, int height, int oldWidth, int oldHeight);

    void OnLyrOptApplyChanges(wxCommandEvent& event);
    void OnLyrOptSuggestionUpdateUI(wxUpdateUIEvent& event);
    void OnTerrainAdd(wxCommandEvent& event);
    void OnTerrainEdit(wxCommandEvent& event);
    void OnTerrainRemove(wxCommandEvent& event);
    void OnLetGameAutoTile(wxCommandEvent& event);

    const Layer* terrainsShown_ = nullptr;  // the layer whose terrains the list shows
};
