#pragma once
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>

#include "properties/PropertiesPage.h"

class wxClipboard;

// "Import/Export": where and how the whole map is exported, the state code for the clipboard,
// and the current layer to and from CSV files.
class ImportExportPage : public PropertiesPage {
public:
    // `refreshLayers` shows the layers again when an import into a new layer is cancelled.
    ImportExportPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings,
                     std::function<void()> refreshLayers);

    void fill() override;
    // Tests put a clipboard that refuses to open here; null means the system clipboard.
    void setClipboard(wxClipboard* clipboard) { clipboard_ = clipboard; }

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

private:
    void build();
    void buildMapBox(wxSizer* sizer);
    void buildLayerBox(wxSizer* sizer);
    void bindEvents();
    wxClipboard& clipboard();

    void OnExportDirChanged(wxFileDirPickerEvent& event);
    void OnPackageChanged(wxCommandEvent& event);
    void OnUseBaseClass(wxCommandEvent& event);
    void OnMapExportAll(wxCommandEvent& event);
    void OnMapExportCSV(wxCommandEvent& event);
    void OnGenerateLayerCode(wxCommandEvent& event);
    void OnImportCSV(wxCommandEvent& event);
    void OnImportCSVAsNew(wxCommandEvent& event);
    void OnExportCSV(wxCommandEvent& event);
    // "Import CSV file to the current layer" and "Export the current layer to CSV file".
    void OnCurrentLayerCsvUpdateUI(wxUpdateUIEvent& event);

    std::function<void()> refreshLayers_;
    wxClipboard* clipboard_ = nullptr;
};
