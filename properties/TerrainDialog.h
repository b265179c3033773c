#pragma once
#include <cstdint>

#include <wx/dialog.h>

#include "model/Terrain.h"

class wxButton;
class wxChoice;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

// Defines one terrain of a layer: its name, layout, first tile and what the map's edge counts
// as. OK is refused, the dialog staying open, for an empty name or a block that runs past the
// end of the layer's strip of `tileCount` tiles.
class TerrainDialog : public wxDialog {
public:
    TerrainDialog(wxWindow* parent, const wxString& title, const Terrain& terrain, uint32_t tileCount);

    // The terrain as confirmed with OK.
    const Terrain& terrain() const { return terrain_; }

    wxTextCtrl* nameText;
    wxChoice* layoutChoice;
    wxSpinCtrl* firstTileSpin;
    wxRadioButton* edgeFilledRadio;
    wxRadioButton* edgeEmptyRadio;
    wxButton* okButton;

private:
    void OnOK(wxCommandEvent& event);

    Terrain terrain_;
    uint32_t tileCount_;
};
