// The "Import/Export" page of the properties window.
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/YarbApp.h"
#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "export/LayerCsv.h"
#include "history/DocumentEdits.h"
#include "document/Document.h"
#include "document/EditorSettings.h"
#include "properties/PropertiesFrame.h"

namespace {

wxString csvWildcard()
{
    // Two filters: CSV and text files, then all files.
    return _("CSV Text Files (*.txt, *.csv)|*.txt;*.csv|All files (*.*)|*.*");
}

// A clean import is a line in the status bar; a padded one has said so in its warning.
void reportImport(bool padded)
{
    // A padded import shows nothing here, since its warning has already been given.
    if (!padded) wxLogStatus(_("Importing has been successful!"));
}

}  // namespace

wxClipboard& PropertiesFrame::clipboard()
{
    // The frame's own clipboard_ is used when set; otherwise the application-wide wxTheClipboard.
    return clipboard_ ? *clipboard_ : *wxTheClipboard;
}

void PropertiesFrame::OnExportDirChanged(wxFileDirPickerEvent& event)
{
    // Both pickers are read, so a path typed into the other one is kept as well.
    ImportExport ie = document_.map().importExport;
    // Both paths are set with the document's base directory and applied together as one edit,
    // marked exportFolders.
    ie.csvDirPath.set(csvDirPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    ie.as3DirPath.set(as3DirPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie, documentEdits::exportFolders);
    event.Skip();
}

void PropertiesFrame::OnPackageChanged(wxCommandEvent& event)
{
    ImportExport ie = document_.map().importExport;
    // Called on every change to the text, so each keystroke writes one package edit.
    ie.package = packageText->GetValue().ToStdWstring();
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie, documentEdits::exportPackage);
    event.Skip();
}

void PropertiesFrame::OnUseBaseClass(wxCommandEvent& event)
{
    ImportExport ie = document_.map().importExport;
    ie.useBaseClass = useBaseClassCheck->GetValue();
    // No edit kind is passed here, unlike the folder and package edits.
    documentEdits::applyMapSettings(document_.editTarget(), document_.map().map, ie);
    event.Skip();
}

void PropertiesFrame::OnMapExportAll(wxCommandEvent& event)
{
    // The exporters report their own failures.
    exportAll(document_.map(), false, settings_.flixelPackage);
    event.Skip();
}

void PropertiesFrame::OnMapExportCSV(wxCommandEvent& event)
{
    exportAll(document_.map(), true, settings_.flixelPackage);
    event.Skip();
}

void PropertiesFrame::OnGenerateLayerCode(wxCommandEvent& event)
{
    // Skipped first, so the event is passed on on every return path below.
    event.Skip();
    YarbMap& doc = document_.map();
    const std::wstring& as3Dir = doc.importExport.as3DirPath.path;
    // The AS3 folder is checked before the CSV folder, and the first invalid one stops here, so at
    // most one warning is shown.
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

    wxClipboard& board = clipboard();
    // Neither code is generated nor the clipboard touched when it cannot be opened.
    if (!board.Open()) {
        wxLogError(_("Error trying to save data to the clipboard"));
        return;
    }
    wxString text = generateLayerCode(doc);
    // Empty generated text leaves the clipboard's contents as they were, but the clipboard is
    // still closed below.
    if (!text.empty()) {
        // Line endings become carriage return plus line feed: "a\nb" becomes "a\r\nb".
        text.Replace("\n", "\r\n");
        board.SetData(new wxTextDataObject(text));
        // Without a clipboard manager the text would go with the program.
        board.Flush();
    }
    board.Close();
    // The status line only follows text that was copied.
    if (!text.empty()) wxLogStatus(_("State code copied to the clipboard"));
}

void PropertiesFrame::OnImportCSV(wxCommandEvent& event)
{
    event.Skip();
    // Import needs a current layer to write into.
    if (!document_.currentLayer()) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    const wxString path = installedPrompter().chooseOpenFile(this, _("Select import file"), csvWildcard());
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;
    // The grid may get a new size: the step recomputes the bounds the canvas scrolls over.
    bool padded = false;
    // reportImport runs only when the import reports success.
    if (documentEdits::importCsvIntoLayer(document_.editTarget(), document_.currentLayer(), path.ToStdWstring(), &padded)) reportImport(padded);
}

void PropertiesFrame::OnImportCSVAsNew(wxCommandEvent& event)
{
    event.Skip();
    YarbMap& doc = document_.map();
    // A new layer needs the base tileset set on the Map page.
    if (doc.map.baseTileset.empty()) {
        wxLogWarning(_("You need to set the base tileset path on\nthe Map tab before trying to import a layer, "
                       "sorry!"));
        return;
    }
    const wxString path = installedPrompter().chooseOpenFile(this, _("Select import file"), csvWildcard());
    if (path.empty()) {
        // A cancelled dialog still refills the layers page.
        refreshLayers();
        return;
    }
    // A failed import leaves the list and the current layer as they were.
    bool padded = false;
    if (documentEdits::importCsvAsNewLayer(document_.editTarget(), path.ToStdWstring(), &padded)) reportImport(padded);
}

void PropertiesFrame::OnExportCSV(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    const wxString path = installedPrompter().chooseSaveFile(this, _("Select export file"), csvWildcard());
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.empty()) return;
    exportLayerCsv(*layer, path.ToStdWstring());
}

void PropertiesFrame::OnCurrentLayerCsvUpdateUI(wxUpdateUIEvent& event)
{
    // Both current-layer buttons stay disabled while there is no current layer.
    event.Enable(document_.currentLayer() != nullptr);
}
