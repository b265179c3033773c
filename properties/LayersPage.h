#pragma once
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "properties/PropertiesPage.h"

class Layer;

// "Layers": the list of layers, the current one in bold, and the buttons that hide, add, remove
// and move them.
class LayersPage : public PropertiesPage {
public:
    LayersPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    // One row a layer, the current one selected.
    void fill() override;
    // Bold row for the current layer, normal rows for the others; the "Hide" toggle follows it.
    void presentCurrentLayer();

    wxListCtrl* layerList;
    wxToggleButton* lyrHideToggle;
    wxButton* lyrHideRestButton;
    wxButton* lyrShowAllButton;
    wxButton* lyrAddButton;
    wxButton* lyrRemoveButton;
    wxButton* lyrUpButton;
    wxButton* lyrDownButton;
    wxStaticText* layersHelp;

private:
    void build();
    void bindEvents();
    // The current layer, or a warning and none.
    Layer* currentOrWarn();

    void OnLyrSelected(wxListEvent& event);
    void OnLyrToggleHide(wxCommandEvent& event);
    void OnLyrHideRest(wxCommandEvent& event);
    void OnLyrShowAll(wxCommandEvent& event);
    // "Show all" needs a layer; it stays enabled while none is hidden, so the tab order holds.
    void OnLyrShowAllUpdateUI(wxUpdateUIEvent& event);
    void OnLyrAdd(wxCommandEvent& event);
    void OnLyrRemove(wxCommandEvent& event);
    void OnLyrMoveUp(wxCommandEvent& event);
    void OnLyrMoveDown(wxCommandEvent& event);
    // Hide, Hide rest, Remove, Up and Down.
    void OnLyrCommandUpdateUI(wxUpdateUIEvent& event);
};
