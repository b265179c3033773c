#pragma once
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "document/EditorSettings.h"
#include "properties/PropertiesPage.h"

struct SpriteType;

// "Sprites": the sprite types and the one the sprite tool adds, the properties a new sprite
// starts with, whether it is aligned to the grid, and the sprite-type files.
class SpritesPage : public PropertiesPage {
public:
    SpritesPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    // The sprite types, and the new sprites' properties from the editor settings.
    void fill() override;
    // The sprite type list from the document, the selected sprite type selected without a
    // selection event.
    void rebuildSpriteTypeList();

    wxListCtrl* spriteTypeList;
    wxStaticText* spriteToolNote;
    wxButton* spriteTypeAddButton;
    wxButton* spriteTypeModifyButton;
    wxButton* spriteTypeRemoveButton;
    wxGrid* spritePropGrid;
    wxButton* spritePropClearValuesButton;
    wxButton* spritePropClearAllButton;
    wxCheckBox* alignToGridCheck;
    wxButton* findOverlappingButton;
    wxButton* moveToMainLayerButton;
    wxButton* exportSpriteTypesButton;
    wxButton* importSpriteTypesButton;
    wxStaticText* spritesHelp;

private:
    void build();
    void buildTypeBox(wxSizer* sizer);
    void buildPropertyBox(wxSizer* sizer);
    void buildSpriteButtons(wxSizer* sizer);
    void bindEvents();
    // The type selected in the document, or a warning and none.
    SpriteType* selectedOrWarn();

    void OnSpriteTypeSelected(wxListEvent& event);
    void OnSpriteTypeAdd(wxCommandEvent& event);
    void OnSpriteTypeModify(wxCommandEvent& event);
    void OnSpriteTypeRemove(wxCommandEvent& event);
    void OnSpritePropChanged(wxGridEvent& event);
    void OnSpritePropClearValues(wxCommandEvent& event);
    void OnSpritePropClearAll(wxCommandEvent& event);
    void OnAlignToGrid(wxCommandEvent& event);
    void OnExportSpriteTypesList(wxCommandEvent& event);
    void OnImportSpriteTypesList(wxCommandEvent& event);

    // The canvas settings changed here or elsewhere: the check box follows.
    EditorSettings::Subscription alignShown_;
};
