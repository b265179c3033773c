#pragma once
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>

#include "properties/PropertiesPage.h"

class wxClipboard;

// "Import/Export": where and how the whole map is exported (ActionScript and HaxeFlixel), the
// state code for the clipboard, and the current layer to and from CSV files.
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
    wxButton* copyHaxeCodeButton;
    wxDirPickerCtrl* haxeDirPicker;
    wxTextCtrl* haxePackageText;
    wxDirPickerCtrl* haxeGameDirPicker;
    wxCheckBox* haxeEmbedCheck;
    wxButton* importCsvButton;
    wxButton* importCsvAsNewButton;
    wxButton* exportCsvLayerButton;

private:
    void build();
    void buildMapBox(wxSizer* sizer);
    void buildHaxeBox(wxSizer* sizer);
    void buildLayerBox(wxSizer* sizer);
    void bindEvents();
    wxClipboard& clipboard();

    void OnExportDirChanged(wxFileDirPickerEvent& event);
    void OnPackageChanged(wxCommandEvent& event);
    void OnUseBaseClass(wxCommandEvent& event);
    void OnMapExportAll(wxCommandEvent& event);
    void OnMapExportCSV(wxCommandEvent& event);
    void OnGenerateLayerCode(wxCommandEvent& event);
    void OnHaxeDirChanged(wxFileDirPickerEvent& event);
    void OnHaxePackageChanged(wxCommandEvent& event);
    void OnHaxeEmbed(wxCommandEvent& event);
    void OnCopyHaxeStateCode(wxCommandEvent& event);
    // Opens the clipboard, then puts the text `generate` makes on it with CR LF line ends; false
    // when the clipboard cannot be opened or the text is empty (it stays as it was).
    bool copyToClipboard(const std::function<std::wstring()>& generate);
    void OnImportCSV(wxCommandEvent& event);
    void OnImportCSVAsNew(wxCommandEvent& event);
    void OnExportCSV(wxCommandEvent& event);
    // "Import CSV file to the current layer" and "Export the current layer to CSV file".
    void OnCurrentLayerCsvUpdateUI(wxUpdateUIEvent& event);

    std::function<void()> refreshLayers_;
    wxClipboard* clipboard_ = nullptr;
};
