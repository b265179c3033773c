/*
 * Declares the layout of the properties window: a frame holding a wxListbook whose nine pages are
 * each a wxScrolledWindow filled with controls. The derived window reads and writes the controls
 * through the public pointers and overrides the protected virtual handlers. Every handler's base
 * version only calls Skip, so an event not overridden goes on to wxWidgets' default processing.
 * The private build functions create the pages and connectEvents binds the controls to the
 * handlers. fitPages sizes the notebook to its widest page, and refitPagesLater works with the
 * refitPending_ flag.
 */
#pragma once
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/filepicker.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

// Layout of the properties window: builds the controls and connects every event to a virtual
// handler whose base version lets the event go on.
class PropertiesFrameGui : public wxFrame {
public:
    // Identifiers of the notebook pages that can be refreshed.
    enum {
        // Seven identifiers start at 1000; pageLayerModifications and pageLayerVisibility have
        // none in this list.
        ID_PAGE_SCREEN = 1000,
        ID_PAGE_MAP = 1001,
        ID_PAGE_LAYERS = 1002,
        ID_PAGE_LAYER_OPTIONS = 1003,
        ID_PAGE_IMPORT_EXPORT = 1004,
        ID_PAGE_SPRITES = 1005,
        ID_PAGE_CUSTOM = 1006,
    };

    // The title, position and size have defaults; wxFRAME_FLOAT_ON_PARENT keeps the frame above
    // its parent, and wxFRAME_TOOL_WINDOW gives it the smaller tool-window frame.
    PropertiesFrameGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Properties"),
                       const wxPoint& pos = wxPoint(360, 170), const wxSize& size = wxSize(393, 466),
                       long style = wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                                    wxTAB_TRAVERSAL);

    // Makes the notebook as wide as its widest page needs, so that no page scrolls sideways;
    // a page taller than the window scrolls vertically.
    void fitPages();

    // The pages, their titles listed down the left side one per row: every page is one click
    // away at any width.
    wxListbook* notebook;
    // The pages scroll when the window is smaller than their controls.
    wxScrolledWindow* pageScreen;
    wxScrolledWindow* pageMap;
    wxScrolledWindow* pageLayers;
    wxScrolledWindow* pageLayerOptions;
    wxScrolledWindow* pageLayerModifications;
    wxScrolledWindow* pageLayerVisibility;
    wxScrolledWindow* pageImportExport;
    wxScrolledWindow* pageSprites;
    wxScrolledWindow* pageCustom;

    // "Screen"
    wxSpinCtrl* screenWidthSpin;
    wxSpinCtrl* screenHeightSpin;
    // Fixed text under the two screen-size spins.
    wxStaticText* screenNote;
    wxSlider* parallaxXSlider;
    wxSlider* parallaxYSlider;
    // These three radios form one group, so choosing one clears the other two.
    wxRadioButton* parallaxDisableRadio;
    wxRadioButton* parallaxEnableRadio;
    wxRadioButton* parallaxFollowRadio;
    wxStaticText* screenHelp;

    // "Map"
    wxTextCtrl* mapNameText;
    wxSpinCtrl* mapBaseWidthSpin;
    wxSpinCtrl* mapBaseHeightSpin;
    // The file picker for the map's base tileset.
    wxFilePickerCtrl* mapBaseTilesetPicker;
    wxColourPickerCtrl* mapBgColourPicker;
    // The map fields are applied when this button is pressed, through OnMapApplyChanges.
    wxButton* mapApplyButton;
    // Its text is refreshed by OnMapBoundsUpdateUI.
    wxStaticText* mapBoundsText;
    wxStaticText* mapHelp;

    // "Layers"
    wxListCtrl* layerList;
    wxToggleButton* lyrHideToggle;
    wxButton* lyrHideRestButton;
    wxButton* lyrShowAllButton;
    wxButton* lyrAddButton;
    wxButton* lyrRemoveButton;
    wxButton* lyrUpButton;
    wxButton* lyrDownButton;
    wxStaticText* layersHelp;

    // "Layer options"
    wxTextCtrl* lyrOptNameText;
    wxFilePickerCtrl* lyrOptTilesetPicker;
    wxSpinCtrl* lyrOptFirstCollidableSpin;
    wxSpinCtrl* lyrOptFirstVisibleSpin;
    wxSpinCtrl* lyrOptWidthSpin;
    // The two suggestion texts are refreshed by OnLyrOptSuggestionUpdateUI.
    wxStaticText* lyrOptWidthSuggestion;
    wxSpinCtrl* lyrOptHeightSpin;
    wxStaticText* lyrOptHeightSuggestion;
    wxCheckBox* lyrOptMainCheck;
    wxSpinCtrl* lyrOptOffsetXSpin;
    wxSpinCtrl* lyrOptOffsetYSpin;
    wxSpinCtrl* lyrOptScrollXSpin;
    wxSpinCtrl* lyrOptScrollYSpin;
    wxStaticText* lyrOptScrollNote;
    // The layer options are applied only when this button is pressed, through
    // OnLyrOptApplyChanges.
    wxButton* lyrOptApplyButton;
    wxStaticText* layerOptionsHelp;

    // "Layer modifications"
    wxSpinCtrl* lyrModMoveXSpin;
    wxSpinCtrl* lyrModMoveYSpin;
    wxSpinCtrl* lyrModReplaceSpin;
    wxSpinCtrl* lyrModReplaceWithSpin;
    wxCheckBox* lyrModAllLayersCheck;
    // The move and replace values take effect only when this button is pressed, through
    // OnLyrModApplyChanges.
    wxButton* lyrModApplyButton;

    // "Layer visibility"
    wxRadioButton* hideNonCollidableNeverRadio;
    wxRadioButton* hideNonCollidableCurrentRadio;
    wxRadioButton* hideNonCollidableAlwaysRadio;
    wxRadioButton* hideLayersAboveRadio;
    wxRadioButton* hideLayersExceptRadio;
    wxRadioButton* hideLayersManualRadio;

    // "Import/Export"
    wxDirPickerCtrl* csvDirPicker;
    wxDirPickerCtrl* as3DirPicker;
    wxTextCtrl* packageText;
    wxCheckBox* useBaseClassCheck;
    wxTextCtrl* baseClassNameText;
    wxTextCtrl* csvFilenameFormatText;
    wxTextCtrl* as3FilenameFormatText;
    wxButton* exportAllButton;
    wxButton* exportCsvButton;
    wxButton* generateCodeButton;
    wxButton* importCsvButton;
    wxButton* importCsvAsNewButton;
    wxButton* exportCsvLayerButton;

    // "Sprites"
    wxListCtrl* spriteTypeList;
    wxStaticText* spriteToolNote;
    wxButton* spriteTypeAddButton;
    wxButton* spriteTypeModifyButton;
    wxButton* spriteTypeRemoveButton;
    // Name and value grid for default sprite properties; an edited cell raises
    // OnSpritePropChanged.
    wxGrid* spritePropGrid;
    wxButton* spritePropClearValuesButton;
    wxButton* spritePropClearAllButton;
    wxCheckBox* alignToGridCheck;
    wxButton* findOverlappingButton;
    wxButton* moveToMainLayerButton;
    wxButton* exportSpriteTypesButton;
    wxButton* importSpriteTypesButton;
    wxStaticText* spritesHelp;

    // "Custom stuff"
    wxGrid* customValuesGrid;
    wxTextCtrl* customCodeText;
    wxStaticText* customHelp;

protected:
    // Skipping lets the default close handling run, which destroys the frame.
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnPageChanged(wxBookCtrlEvent& event) { event.Skip(); }

    // "Screen"
    virtual void OnScreenSpin(wxSpinEvent& event) { event.Skip(); }
    virtual void OnParallaxScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnParallaxRadio(wxCommandEvent& event) { event.Skip(); }
    // Update-UI handlers are called by wxWidgets during idle time to enable, disable or relabel
    // their controls.
    virtual void OnParallaxSliderUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }

    // "Map"
    virtual void OnMapApplyChanges(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMapBoundsUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }

    // "Layers"
    virtual void OnLyrSelected(wxListEvent& event) { event.Skip(); }
    virtual void OnLyrToggleHide(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrHideRest(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrShowAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrShowAllUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnLyrAdd(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrRemove(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrMoveUp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrMoveDown(wxCommandEvent& event) { event.Skip(); }
    // Hide, Hide rest, Remove, Up and Down.
    virtual void OnLyrCommandUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }

    // "Layer options", "Layer modifications", "Layer visibility"
    virtual void OnLyrOptApplyChanges(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrOptSuggestionUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnLyrModApplyChanges(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLyrVisibilityRadio(wxCommandEvent& event) { event.Skip(); }

    // "Import/Export"
    virtual void OnExportDirChanged(wxFileDirPickerEvent& event) { event.Skip(); }
    virtual void OnPackageChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUseBaseClass(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMapExportAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMapExportCSV(wxCommandEvent& event) { event.Skip(); }
    virtual void OnGenerateLayerCode(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImportCSV(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImportCSVAsNew(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExportCSV(wxCommandEvent& event) { event.Skip(); }
    // "Import CSV file to the current layer" and "Export the current layer to CSV file".
    virtual void OnCurrentLayerCsvUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }

    // "Sprites"
    virtual void OnSpriteTypeSelected(wxListEvent& event) { event.Skip(); }
    virtual void OnSpriteTypeAdd(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpriteTypeModify(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpriteTypeRemove(wxCommandEvent& event) { event.Skip(); }
    // Receives grid events, which carry the changed row and column.
    virtual void OnSpritePropChanged(wxGridEvent& event) { event.Skip(); }
    virtual void OnSpritePropClearValues(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpritePropClearAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAlignToGrid(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExportSpriteTypesList(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImportSpriteTypesList(wxCommandEvent& event) { event.Skip(); }

    // "Custom stuff"
    virtual void OnCustomValueChanged(wxGridEvent& event) { event.Skip(); }
    // The value grid's cell area or the code text loses the keyboard focus.
    virtual void OnCustomValuesKillFocus(wxFocusEvent& event) { event.Skip(); }
    // An override should still call Skip, so the text control's own focus handling also runs.
    virtual void OnCustomCodeKillFocus(wxFocusEvent& event) { event.Skip(); }

private:
    // Works with refitPending_ below.
    void refitPagesLater();
    // Starts false.
    bool refitPending_ = false;

    // Each build function creates one page's controls.
    void buildScreenPage();
    void buildMapPage();
    void buildLayersPage();
    void buildLayerOptionsPage();
    void buildLayerModificationsPage();
    void buildLayerVisibilityPage();
    void buildImportExportPage();
    void buildSpritesPage();
    void buildCustomPage();
    // Binds every control's events to the virtual handlers above.
    void connectEvents();
};
