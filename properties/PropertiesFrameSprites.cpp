// The "Sprites" page of the properties window and the sprite-type files.
#include <wx/log.h>
#include <wx/wupdlock.h>

#include "app/YarbApp.h"
#include "history/DocumentEdits.h"
#include "document/Document.h"
#include "document/EditorSettings.h"
#include "persistence/ConvertedImageFiles.h"
#include "persistence/SpriteTypeFile.h"
#include "properties/NameValueGrid.h"
#include "properties/PropertiesFrame.h"
#include "sprites/SpriteTypeDialog.h"

namespace {

// Builds the file request for exporting (save) or importing sprite types; only a save adds a
// proposed file name and a forced extension.
Prompter::FileRequest spriteTypeFileRequest(const Document& document, const wxString& message, bool save)
{
    Prompter::FileRequest request;
    request.message = message;
    request.wildcard = _("Yarb Sprite Type Files (*.yarbst)|*.yarbst|All files (*.*)|*.*");
    request.save = save;
    request.name = "filedlg";
    // In the map's folder; an export proposes the map's name.
    request.defaultDir = document.mapFolder();
    // An open dialog starts in the map folder with no preset name.
    if (save) {
        request.defaultFile = document.proposedFileName(L"yarbst");
        request.extension = "yarbst";
    }
    return request;
}

}  // namespace

// Clears the list and adds one row per sprite type, in document order.
void PropertiesFrame::rebuildSpriteTypeList()
{
    // Stops repainting until the rebuild is finished, so the list does not flicker.
    wxWindowUpdateLocker freeze(spriteTypeList);
    spriteTypeList->DeleteAllItems();
    long index = 0;
    for (SpriteType& type : document_.map().spriteTypeList.types) {
        const long item = spriteTypeList->InsertItem(index++, type.name);
        // The row stores the address of the document's SpriteType; OnSpriteTypeSelected reads it
        // back to choose the type.
        spriteTypeList->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(&type));
        // The selected type is found by address, not by name, so two types with the same name
        // cannot be mixed up.
        if (&type == document_.selectedSpriteType()) {
            // Showing the selection is no new choice of the user.
            wxEventBlocker blocker(spriteTypeList);
            spriteTypeList->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
}

// Shows the sprite types, then the default sprite properties from the editor settings.
void PropertiesFrame::fillSpritesPage()
{
    rebuildSpriteTypeList();
    nameValueGrid::fill(*spritePropGrid, settings_.defaultSpriteProperties, 5);
}

void PropertiesFrame::OnSpriteTypeSelected(wxListEvent& event)
{
    // The item data is the SpriteType pointer stored by rebuildSpriteTypeList.
    document_.setSelectedSpriteType(reinterpret_cast<SpriteType*>(spriteTypeList->GetItemData(event.GetIndex())));
    event.Skip();
}

// Skip comes first, so each early return still passes the event on.
void PropertiesFrame::OnSpriteTypeAdd(wxCommandEvent& event)
{
    event.Skip();
    // nullptr where Modify passes the selected type, so the dialog starts with an empty type.
    SpriteTypeDialog dialog(nullptr, this, &document_.map().convertedImages, document_.baseDirectory());
    // Cancel leaves the document unchanged.
    if (wxGetApp().prompter().showModal(dialog) != wxID_OK) return;
    // The new type is added through documentEdits on the edit target, not put straight into the
    // map.
    documentEdits::addSpriteType(document_.editTarget(), dialog.spriteType());
}

void PropertiesFrame::OnSpriteTypeModify(wxCommandEvent& event)
{
    event.Skip();
    SpriteType* selected = document_.selectedSpriteType();
    // Without a selection, Modify only logs a warning.
    if (!selected) {
        wxLogWarning(_("No sprite type selected!"));
        return;
    }
    // The dialog starts from the selected type's current values.
    SpriteTypeDialog dialog(selected, this, &document_.map().convertedImages, document_.baseDirectory());
    if (wxGetApp().prompter().showModal(dialog) != wxID_OK) return;
    // The sprites keep pointing to the same type and show the change.
    documentEdits::modifySpriteType(document_.editTarget(), selected, dialog.spriteType());
}

void PropertiesFrame::OnSpriteTypeRemove(wxCommandEvent& event)
{
    event.Skip();
    SpriteType* selected = document_.selectedSpriteType();
    if (!selected) {
        wxLogWarning(_("No sprite type selected!"));
        return;
    }
    // The question names the type, since its sprites go with it.
    const wxString question =
        wxString::Format(_("This action will erase all Sprites of the selected type %s, are you sure you want to "
                           "continue?"),
                         selected->name);
    // The final false makes No the default answer; No returns with nothing removed.
    if (!wxGetApp().prompter().askYesNo(this, question, false)) return;
    documentEdits::removeSpriteType(document_.editTarget(), selected);  // with its sprites; no type is selected then
}

void PropertiesFrame::OnSpritePropChanged(wxGridEvent& event)
{
    // Only the edited row is tidied; then the whole grid is written back to the default sprite
    // properties.
    nameValueGrid::tidyAndCollect(*spritePropGrid, event.GetRow(), settings_.defaultSpriteProperties);
    event.Skip();
}

void PropertiesFrame::OnSpritePropClearValues(wxCommandEvent& event)
{
    // Empties column 1, the values, and keeps every name in column 0.
    for (int r = 0; r < spritePropGrid->GetNumberRows(); ++r) spritePropGrid->SetCellValue(r, 1, wxString());
    // Writes the cleared grid back to the settings, so the settings match the grid.
    nameValueGrid::collect(*spritePropGrid, settings_.defaultSpriteProperties);
    event.Skip();
}

void PropertiesFrame::OnSpritePropClearAll(wxCommandEvent& event)
{
    // Empties every cell, names and values, without removing rows.
    spritePropGrid->ClearGrid();
    nameValueGrid::collect(*spritePropGrid, settings_.defaultSpriteProperties);
    event.Skip();
}

void PropertiesFrame::OnAlignToGrid(wxCommandEvent& event)
{
    // Copies the canvas settings, changes one field and stores the whole struct with setCanvas.
    CanvasSettings canvas = settings_.canvas();
    canvas.alignToGrid = alignToGridCheck->GetValue();
    settings_.setCanvas(canvas);
    event.Skip();
}

void PropertiesFrame::OnExportSpriteTypesList(wxCommandEvent& event)
{
    event.Skip();
    const wxString path =
        wxGetApp().prompter().choosePath(this, spriteTypeFileRequest(document_, _("Select export file"), true));
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;
    YarbMap& doc = document_.map();
    // The file names the types' images: strips converted from a Tiled map go to disk first.
    if (!writeConvertedImages(doc)) return;
    const SpriteTypeList& types = doc.spriteTypeList;
    // The status line reports the type count only when the export succeeds.
    if (exportSpriteTypes(path.ToStdWstring(), types, document_.baseDirectory()))
        wxLogStatus(_("Exported %d sprite types to %s"), static_cast<int>(types.types.size()), path);
}

void PropertiesFrame::OnImportSpriteTypesList(wxCommandEvent& event)
{
    event.Skip();
    Prompter& prompter = wxGetApp().prompter();
    // The warning comes before the file dialog, with No as the default.
    if (!prompter.askYesNo(this,
                           _("Importing could lead to loss of sprites if no matches could be found for their "
                             "type.\nIt's recommended to save the work before trying this.\nDo you agree to "
                             "continue with this action?"),
                           false))
        return;
    const wxString path = prompter.chooseFile(this, spriteTypeFileRequest(document_, _("Select import file"), false));
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;

    // Read into a list of its own: the document changes only when the whole file was read.
    SpriteTypeList imported;
    if (!importSpriteTypes(path.ToStdWstring(), imported, document_.baseDirectory())) return;
    // The imported list replaces the types through documentEdits on the edit target.
    documentEdits::importSpriteTypes(document_.editTarget(), imported);  // clears the selected sprite type
}
