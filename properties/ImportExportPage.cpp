/*
 * Builds the Import/Export page of the properties book: export folders and options for the whole
 * map, HaxeFlixel settings, and CSV import and export for a single layer. fill copies the map's
 * ImportExport record into the controls. Each settings handler copies that record from the map,
 * changes the fields its control owns and hands the copy to documentEdits::applyMapSettings, so
 * the page keeps no settings of its own. The export and code buttons work from what the document
 * holds, not from the controls. The buttons for the current layer are enabled only while there is
 * one, checked on every update-UI event.
 */
#include "properties/ImportExportPage.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "document/LargeChange.h"
#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "export/HaxeExport.h"
#include "export/LayerCsv.h"
#include "history/DocumentEdits.h"
#include "properties/PageLayout.h"
#include "ui/Prompter.h"

using namespace pageLayout;

namespace {

// Descriptions and patterns alternate between '|' separators; the open and the save dialogs share
// this filter, so both offer the same file types.
wxString csvWildcard()
{
    return _("CSV Text Files (*.txt, *.csv)|*.txt;*.csv|All files (*.*)|*.*");
}

// A clean import is a line in the status bar; a padded one has said so in its warning.
void reportImport(bool padded)
{
    if (!padded) wxLogStatus(_("Importing has been successful!"));
}

}  // namespace

// refreshLayers_ is called only by OnImportCSVAsNew, when its file dialog is cancelled. build must
// run before bindEvents, which binds to the controls build creates.
ImportExportPage::ImportExportPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings,
                                   std::function<void()> refreshLayers)
    : PropertiesPage(book, id, document, settings), refreshLayers_(std::move(refreshLayers))
{
    build();
    bindEvents();
}

// The three boxes are stacked top to bottom in the order they are built.
void ImportExportPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    buildMapBox(sizer);
    buildHaxeBox(sizer);
    buildLayerBox(sizer);
    finish(sizer);
}

void ImportExportPage::buildMapBox(wxSizer* sizer)
{
    // The box's controls are created as children of its static box, as wxStaticBoxSizer expects.
    auto* mapBox = group(this, wxVERTICAL, _("Whole Map"));
    wxWindow* mb = mapBox->GetStaticBox();
    auto* form = formSizer();
    // With the text control a folder that does not exist yet is shown and kept.
    csvDirPicker = new wxDirPickerCtrl(mb, wxID_ANY, wxEmptyString, _("Select a folder"), wxDefaultPosition,
                                       wxDefaultSize, wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    addRow(form, mb, _("CSV out dir."), csvDirPicker);
    as3DirPicker = new wxDirPickerCtrl(mb, wxID_ANY, wxEmptyString, _("Select a folder"), wxDefaultPosition,
                                       wxDefaultSize, wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    addRow(form, mb, _("AS3 out dir"), as3DirPicker);
    packageText = new wxTextCtrl(mb, wxID_ANY, wxEmptyString);
    addRow(form, mb, _("Package"), packageText);
    form->Add(label(mb, _("Use base map class")), 0, wxALIGN_CENTER_VERTICAL);
    auto* baseRow = new wxBoxSizer(wxHORIZONTAL);
    useBaseClassCheck = new wxCheckBox(mb, wxID_ANY, wxEmptyString);
    // The check starts ticked here; fill replaces it with the map's useBaseClass.
    useBaseClassCheck->SetValue(true);
    baseRow->Add(useBaseClassCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    baseClassNameText = new wxTextCtrl(mb, wxID_ANY, "MapBase");
    // The base class name is shown but cannot be edited.
    baseClassNameText->Enable(false);
    baseRow->Add(baseClassNameText, 1, wxEXPAND);
    form->Add(baseRow, 0, wxEXPAND);
    // Both filename formats are shown disabled, with %MAP% and %LAYER% in their patterns.
    csvFilenameFormatText = new wxTextCtrl(mb, wxID_ANY, "MapCSV_%MAP%_%LAYER%");
    csvFilenameFormatText->Enable(false);
    addRow(form, mb, _("CSV Filename format"), csvFilenameFormatText);
    as3FilenameFormatText = new wxTextCtrl(mb, wxID_ANY, "Map%LAYER%");
    as3FilenameFormatText->Enable(false);
    addRow(form, mb, _("AS3 Filename format"), as3FilenameFormatText);
    mapBox->Add(form, 0, wxEXPAND | wxALL, 5);
    auto* exportRow = new wxBoxSizer(wxHORIZONTAL);
    exportAllButton = new wxButton(mb, wxID_ANY, _("Export all"));
    exportCsvButton = new wxButton(mb, wxID_ANY, _("Export all, but only CSVs"));
    exportRow->Add(exportAllButton, 0, wxRIGHT, 4);
    exportRow->Add(exportCsvButton, 0);
    mapBox->Add(exportRow, 0, wxALL, 5);
    mapBox->Add(new wxStaticLine(mb, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    codeRow->Add(label(mb, _("Tileset addition code")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The line break in the label makes a two-line button.
    generateCodeButton = new wxButton(mb, wxID_ANY, _("Generate code for FlxState\nand copy to clipboard"));
    // The HaxeFlixel twin below it, so the page keeps its width.
    auto* codeButtons = new wxBoxSizer(wxVERTICAL);
    codeButtons->Add(generateCodeButton, 0, wxEXPAND | wxBOTTOM, 4);
    copyHaxeCodeButton = new wxButton(mb, wxID_ANY, _("Copy HaxeFlixel state code"));
    codeButtons->Add(copyHaxeCodeButton, 0, wxEXPAND);
    codeRow->Add(codeButtons, 0);
    mapBox->Add(codeRow, 0, wxALL, 5);
    sizer->Add(mapBox, 0, wxEXPAND | wxALL, 5);
}

void ImportExportPage::buildHaxeBox(wxSizer* sizer)
{
    auto* haxeBox = group(this, wxVERTICAL, _("HaxeFlixel"));
    wxWindow* hb = haxeBox->GetStaticBox();
    auto* form = formSizer();
    haxeDirPicker = new wxDirPickerCtrl(hb, wxID_ANY, wxEmptyString, _("Select a folder"), wxDefaultPosition,
                                        wxDefaultSize, wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    addRow(form, hb, _("Haxe out dir"), haxeDirPicker);
    haxePackageText = new wxTextCtrl(hb, wxID_ANY, wxEmptyString);
    addRow(form, hb, _("Package"), haxePackageText);
    haxeGameDirPicker = new wxDirPickerCtrl(hb, wxID_ANY, wxEmptyString, _("Select the game's folder"),
                                            wxDefaultPosition, wxDefaultSize,
                                            wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    haxeGameDirPicker->SetToolTip(_("The folder holding the game's Project.xml; when empty, the nearest folder at "
                                    "or above the Haxe folder that has one"));
    addRow(form, hb, _("Game dir"), haxeGameDirPicker);
    // An empty spacer takes the label cell of this row, so the check box lines up with the
    // controls above it.
    form->AddSpacer(0);
    haxeEmbedCheck = new wxCheckBox(hb, wxID_ANY, _("Embed tile data in the code"));
    form->Add(haxeEmbedCheck, 0, wxALIGN_CENTER_VERTICAL);
    haxeBox->Add(form, 0, wxEXPAND | wxALL, 5);
    sizer->Add(haxeBox, 0, wxEXPAND | wxALL, 5);
}

void ImportExportPage::buildLayerBox(wxSizer* sizer)
{
    auto* layerBox = group(this, wxVERTICAL, _("Layer"));
    wxWindow* lb = layerBox->GetStaticBox();
    layerBox->Add(label(lb, _("Input CSV layer")), 0, wxALL, 3);
    importCsvButton = new wxButton(lb, wxID_ANY, _("Import CSV file to the current layer"));
    layerBox->Add(importCsvButton, 0, wxEXPAND | wxALL, 3);
    importCsvAsNewButton = new wxButton(lb, wxID_ANY, _("Import CSV file to a new layer (recommended)"));
    layerBox->Add(importCsvAsNewButton, 0, wxEXPAND | wxALL, 3);
    layerBox->Add(label(lb, _("Output CSV layer")), 0, wxALL, 3);
    exportCsvLayerButton = new wxButton(lb, wxID_ANY, _("Export the current layer to CSV file"));
    layerBox->Add(exportCsvLayerButton, 0, wxEXPAND | wxALL, 3);
    sizer->Add(layerBox, 0, wxEXPAND | wxALL, 5);
}

void ImportExportPage::bindEvents()
{
    // Both pickers share one handler, which reads both of them.
    csvDirPicker->Bind(wxEVT_DIRPICKER_CHANGED, &ImportExportPage::OnExportDirChanged, this);
    as3DirPicker->Bind(wxEVT_DIRPICKER_CHANGED, &ImportExportPage::OnExportDirChanged, this);
    // wxEVT_TEXT comes with every keystroke, so each one becomes a separate applyMapSettings call.
    packageText->Bind(wxEVT_TEXT, &ImportExportPage::OnPackageChanged, this);
    useBaseClassCheck->Bind(wxEVT_CHECKBOX, &ImportExportPage::OnUseBaseClass, this);
    exportAllButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnMapExportAll, this);
    exportCsvButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnMapExportCSV, this);
    generateCodeButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnGenerateLayerCode, this);
    copyHaxeCodeButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnCopyHaxeStateCode, this);
    haxeDirPicker->Bind(wxEVT_DIRPICKER_CHANGED, &ImportExportPage::OnHaxeDirChanged, this);
    haxeGameDirPicker->Bind(wxEVT_DIRPICKER_CHANGED, &ImportExportPage::OnHaxeDirChanged, this);
    haxePackageText->Bind(wxEVT_TEXT, &ImportExportPage::OnHaxePackageChanged, this);
    haxeEmbedCheck->Bind(wxEVT_CHECKBOX, &ImportExportPage::OnHaxeEmbed, this);
    importCsvButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnImportCSV, this);
    importCsvAsNewButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnImportCSVAsNew, this);
    exportCsvLayerButton->Bind(wxEVT_BUTTON, &ImportExportPage::OnExportCSV, this);
    // Only the current-layer buttons are enabled by the update-UI handler; importing into a new
    // layer does not need a current layer.
    importCsvButton->Bind(wxEVT_UPDATE_UI, &ImportExportPage::OnCurrentLayerCsvUpdateUI, this);
    exportCsvLayerButton->Bind(wxEVT_UPDATE_UI, &ImportExportPage::OnCurrentLayerCsvUpdateUI, this);
}

void ImportExportPage::fill()
{
    const ImportExport& io = document_.map().importExport;
    csvDirPicker->SetPath(io.csvDirPath.path);
    as3DirPicker->SetPath(io.as3DirPath.path);
    // A check box's SetValue sends no wxEVT_CHECKBOX, so filling the page does not run
    // OnUseBaseClass.
    useBaseClassCheck->SetValue(io.useBaseClass);
    // ChangeValue rather than SetValue: a text event here would run OnPackageChanged and turn
    // filling the page into an edit.
    packageText->ChangeValue(io.package);
    haxeDirPicker->SetPath(io.haxeDirPath.path);
    haxePackageText->ChangeValue(io.haxePackage);
    haxeGameDirPicker->SetPath(io.haxeGameDirPath.path);
    haxeEmbedCheck->SetValue(io.haxeEmbedTileData);
}

wxClipboard& ImportExportPage::clipboard()
{
    // A clipboard set in clipboard_ is used in place of the application's global one; while it is
    // null, wxTheClipboard serves.
    return clipboard_ ? *clipboard_ : *wxTheClipboard;
}

void ImportExportPage::OnExportDirChanged(wxFileDirPickerEvent& event)
{
    // Both pickers are read, so a path typed into the other one is kept as well.
    ImportExport ie = document_.map().importExport;
    // Each path is set together with the document's base directory, so both folders are recorded
    // against the same base.
    ie.csvDirPath.set(csvDirPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    ie.as3DirPath.set(as3DirPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    // The map's own map record goes back unchanged; only the ImportExport copy differs, with
    // exportFolders naming what changed.
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie, documentEdits::exportFolders);
    event.Skip();
}

void ImportExportPage::OnPackageChanged(wxCommandEvent& event)
{
    ImportExport ie = document_.map().importExport;
    ie.package = packageText->GetValue().ToStdWstring();
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie, documentEdits::exportPackage);
    event.Skip();
}

void ImportExportPage::OnUseBaseClass(wxCommandEvent& event)
{
    ImportExport ie = document_.map().importExport;
    ie.useBaseClass = useBaseClassCheck->GetValue();
    // No change flag is passed here, so applyMapSettings takes its default for the last parameter.
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie);
    event.Skip();
}

void ImportExportPage::OnMapExportAll(wxCommandEvent& event)
{
    // The exporters report their own failures.
    exportAll(document_.map(), false, settings_.flixelPackage);
    event.Skip();
}

void ImportExportPage::OnMapExportCSV(wxCommandEvent& event)
{
    // true limits the export to the CSV files, as the button says; the Flixel package comes from
    // the editor settings, not from the Package box.
    exportAll(document_.map(), true, settings_.flixelPackage);
    event.Skip();
}

void ImportExportPage::OnGenerateLayerCode(wxCommandEvent& event)
{
    // Skipping first lets the event go on even when a check below returns early.
    event.Skip();
    YarbMap& doc = document_.map();
    // The folder is read from the document, which the pickers update through OnExportDirChanged,
    // not from the picker's text.
    const std::wstring& as3Dir = doc.importExport.as3DirPath.path;
    if (!isValidExportFolder(as3Dir)) {
        wxLogWarning(_("You must select a VALID & EXISTING AS3 directory path to make all paths relative to it "
                       "when generating the code.\n\"%s\" is not valid"),
                     as3Dir);
        return;
    }
    const std::wstring& csvDir = doc.importExport.csvDirPath.path;
    if (!isValidExportFolder(csvDir)) {
        wxLogWarning(_("You must select a VALID & EXISTING CSV directory path to generate the code with correct "
                       "paths.\n\"%s\" is not valid"),
                     csvDir);
        return;
    }

    // The generator runs only once the clipboard is open; the status line appears only when
    // non-empty text was copied.
    if (copyToClipboard([&] { return generateLayerCode(doc); })) wxLogStatus(_("State code copied to the clipboard"));
}

bool ImportExportPage::copyToClipboard(const std::function<std::wstring()>& generate)
{
    wxClipboard& board = clipboard();
    // When the clipboard cannot be opened, the generator never runs and nothing is copied.
    if (!board.Open()) {
        wxLogError(_("Error trying to save data to the clipboard"));
        return false;
    }
    wxString text = generate();
    // An empty text leaves the clipboard as it was, and the false result keeps the caller from
    // reporting a copy.
    if (!text.empty()) {
        // Every "\n" becomes "\r\n": "a\nb" is copied as "a\r\nb".
        text.Replace("\n", "\r\n");
        board.SetData(new wxTextDataObject(text));
        // Without a clipboard manager the text would go with the program.
        board.Flush();
    }
    // Closed on both paths, so the clipboard is never left open after a copy or an empty result.
    board.Close();
    return !text.empty();
}

void ImportExportPage::OnHaxeDirChanged(wxFileDirPickerEvent& event)
{
    // Both pickers are read, so a path typed into the other one is kept as well.
    ImportExport ie = document_.map().importExport;
    // As with the export folders, both Haxe paths are set against the document's base directory.
    ie.haxeDirPath.set(haxeDirPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    ie.haxeGameDirPath.set(haxeGameDirPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie, documentEdits::haxeFolders);
    event.Skip();
}

void ImportExportPage::OnHaxePackageChanged(wxCommandEvent& event)
{
    ImportExport ie = document_.map().importExport;
    ie.haxePackage = haxePackageText->GetValue().ToStdWstring();
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie, documentEdits::haxePackage);
    event.Skip();
}

void ImportExportPage::OnHaxeEmbed(wxCommandEvent& event)
{
    ImportExport ie = document_.map().importExport;
    ie.haxeEmbedTileData = haxeEmbedCheck->GetValue();
    // No change flag is passed, as in OnUseBaseClass.
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie);
    event.Skip();
}

void ImportExportPage::OnCopyHaxeStateCode(wxCommandEvent& event)
{
    // Skipped first, as in OnGenerateLayerCode.
    event.Skip();
    // The generator says why when there is nothing to copy (no layers, a name Haxe refuses).
    if (copyToClipboard([this] { return generateHaxeStateCode(document_.map()); }))
        wxLogStatus(_("HaxeFlixel state code copied to the clipboard"));
}

void ImportExportPage::OnImportCSV(wxCommandEvent& event)
{
    event.Skip();
    // Checked before the dialog opens, so no file is chosen for a layer that does not exist.
    if (!document_.currentLayer()) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    const wxString path = installedPrompter().chooseOpenFile(window(), _("Select import file"), csvWildcard());
    // An empty path means the dialog was cancelled; nothing has changed yet.
    if (path.empty()) return;
    // The grid may get a new size: the step recomputes the bounds the canvas scrolls over.
    bool padded = false;
    beforeLargeChange();
    // padded is set by the import step and tells reportImport whether a warning has already been
    // shown.
    if (documentEdits::importCsvIntoLayer(document_.editTarget(), document_.currentLayer(), path.ToStdWstring(),
                                          &padded))
        reportImport(padded);
}

void ImportExportPage::OnImportCSVAsNew(wxCommandEvent& event)
{
    event.Skip();
    YarbMap& doc = document_.map();
    // A new layer is refused while the map has no base tileset path; the warning sends the user to
    // the Map tab.
    if (doc.map.baseTileset.empty()) {
        wxLogWarning(_("You need to set the base tileset path on\nthe Map tab before trying to import a layer, "
                       "sorry!"));
        return;
    }
    const wxString path = installedPrompter().chooseOpenFile(window(), _("Select import file"), csvWildcard());
    if (path.empty()) {
        // Even a cancelled dialog refreshes the layer list before returning.
        refreshLayers_();
        return;
    }
    // A failed import leaves the list and the current layer as they were.
    bool padded = false;
    beforeLargeChange();
    // The import goes through the edit target, as the current-layer import does.
    if (documentEdits::importCsvAsNewLayer(document_.editTarget(), path.ToStdWstring(), &padded)) reportImport(padded);
}

void ImportExportPage::OnExportCSV(wxCommandEvent& event)
{
    event.Skip();
    // The layer is taken before the dialog opens and is the one written once a path is chosen.
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    const wxString path = installedPrompter().chooseSaveFile(window(), _("Select export file"), csvWildcard());
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.empty()) return;
    exportLayerCsv(*layer, path.ToStdWstring());
}

void ImportExportPage::OnCurrentLayerCsvUpdateUI(wxUpdateUIEvent& event)
{
    // Enabled exactly while a layer is current; the same handler serves both the import button and
    // the export button.
    event.Enable(document_.currentLayer() != nullptr);
}
