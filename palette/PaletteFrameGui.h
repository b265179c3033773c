#pragma once
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

// Layout of the palette window: builds the controls and connects every event to a virtual
// handler whose base version lets the event go on.
class PaletteFrameGui : public wxFrame {
public:
    PaletteFrameGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Palette"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(448, 154),
                    long style = wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                                 wxTAB_TRAVERSAL);

    wxStaticText* zoomLabel;
    wxChoice* zoomChoice;
    wxStaticText* tileModeLabel;
    wxChoice* tileModeChoice;
    // Shown while the terrain tool is chosen: the current layer's terrains, whether a click
    // paints or fills, and making a terrain from a block of the strip in one pick.
    wxPanel* terrainPanel;
    wxChoice* terrainChoice;
    wxChoice* terrainModeChoice;
    wxChoice* terrainLayoutChoice;
    wxToggleButton* newTerrainToggle;
    wxPanel* canvasPanel;   // holds the palette canvas
    wxPanel* bottomPanel;
    wxBoxSizer* toolSizer;  // the row of tool buttons
    wxCheckBox* affectComplexCheck;

protected:
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnZoomChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTileModeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTerrainChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTerrainModeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnNewTerrainToggle(wxCommandEvent& event) { event.Skip(); }
};
