// The "Sprites" page of the properties window and the sprite-type files.
#include <wx/log.h>
#include <wx/wupdlock.h>

#include "app/MyApplication.h"
#include "history/DocumentEdits.h"
#include "model/EditingState.h"
#include "persistence/ConvertedImageFiles.h"
#include "persistence/SpriteTypeFile.h"
#include "properties/NameValueGrid.h"
#include "properties/PropertiesFrame.h"
#include "sprites/SpriteDlg.h"

namespace {

Prompter::FileRequest spriteTypeFileRequest(const wxString& message, bool save)
{
    Prompter::FileRequest request;
    request.message = message;
    request.wildcard = _("Yarb Sprite Type Files (*.yarbst)|*.yarbst|All files (*.*)|*.*");
    request.save = save;
    request.name = "filedlg";
    // In the map's folder; an export proposes the map's name.
    const EditingState& st = editingState();
    request.defaultDir = st.mapFolder();
    if (save) {
        request.defaultFile = st.proposedFileName(L"yarbst");
        request.extension = "yarbst";
    }
    return request;
}

}  // namespace

void PropertiesFrame::rebuildSpriteTypeList()
{
    EditingState& st = editingState();
    wxWindowUpdateLocker freeze(spriteTypeList);
    spriteTypeList->DeleteAllItems();
    long index = 0;
    for (SpriteType& type : st.document->spriteTypeList.types) {
        const long item = spriteTypeList->InsertItem(index++, type.name);
        spriteTypeList->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(&type));
        if (&type == st.selectedSpriteType) {
            // Showing the selection is no new choice of the user.
            wxEventBlocker blocker(spriteTypeList);
            spriteTypeList->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
}

void PropertiesFrame::fillSpritesPage()
{
    rebuildSpriteTypeList();
    nameValueGrid::fill(*spritePropGrid, editingState().defaultSpriteProperties, 5);
}

void PropertiesFrame::OnSpriteTypeSelected(wxListEvent& event)
{
    editingState().selectedSpriteType = reinterpret_cast<SpriteType*>(spriteTypeList->GetItemData(event.GetIndex()));
    event.Skip();
}

void PropertiesFrame::OnSpriteTypeAdd(wxCommandEvent& event)
{
    event.Skip();
    SpriteDlg dialog(nullptr, this);
    if (wxGetApp().prompter().showModal(dialog) != wxID_OK) return;
    documentEdits::addSpriteType(editingState().editTarget(), dialog.spriteType());
    rebuildSpriteTypeList();
}

void PropertiesFrame::OnSpriteTypeModify(wxCommandEvent& event)
{
    event.Skip();
    SpriteType* selected = editingState().selectedSpriteType;
    if (!selected) {
        wxLogWarning(_("No sprite type selected!"));
        return;
    }
    SpriteDlg dialog(selected, this);
    if (wxGetApp().prompter().showModal(dialog) != wxID_OK) return;
    // The sprites keep pointing to the same type and show the change.
    documentEdits::modifySpriteType(editingState().editTarget(), selected, dialog.spriteType());
    rebuildSpriteTypeList();
    repaintEditor();
}

void PropertiesFrame::OnSpriteTypeRemove(wxCommandEvent& event)
{
    event.Skip();
    EditingState& st = editingState();
    SpriteType* selected = st.selectedSpriteType;
    if (!selected) {
        wxLogWarning(_("No sprite type selected!"));
        return;
    }
    const wxString question =
        wxString::Format(_("This action will erase all Sprites of the selected type %s, are you sure you want to "
                           "continue?"),
                         selected->name);
    if (!wxGetApp().prompter().askYesNo(this, question, false)) return;
    documentEdits::removeSpriteType(st.editTarget(), selected);  // with its sprites; no type is selected then
    rebuildSpriteTypeList();
    repaintEditor();
}

void PropertiesFrame::OnSpritePropChanged(wxGridEvent& event)
{
    nameValueGrid::tidyAndCollect(*spritePropGrid, event.GetRow(), editingState().defaultSpriteProperties);
    event.Skip();
}

void PropertiesFrame::OnSpritePropClearValues(wxCommandEvent& event)
{
    for (int r = 0; r < spritePropGrid->GetNumberRows(); ++r) spritePropGrid->SetCellValue(r, 1, wxString());
    nameValueGrid::collect(*spritePropGrid, editingState().defaultSpriteProperties);
    event.Skip();
}

void PropertiesFrame::OnSpritePropClearAll(wxCommandEvent& event)
{
    spritePropGrid->ClearGrid();
    nameValueGrid::collect(*spritePropGrid, editingState().defaultSpriteProperties);
    event.Skip();
}

void PropertiesFrame::OnExportSpriteTypesList(wxCommandEvent& event)
{
    event.Skip();
    const wxString path =
        wxGetApp().prompter().choosePath(this, spriteTypeFileRequest(_("Select export file"), true));
    if (path.empty()) return;
    YarbMap& doc = *editingState().document;
    // The file names the types' images: strips converted from a Tiled map go to disk first.
    if (!writeConvertedImages(doc)) return;
    const SpriteTypeList& types = doc.spriteTypeList;
    if (exportSpriteTypes(path.ToStdWstring(), types))
        wxLogStatus(_("Exported %d sprite types to %s"), static_cast<int>(types.types.size()), path);
}

void PropertiesFrame::OnImportSpriteTypesList(wxCommandEvent& event)
{
    event.Skip();
    Prompter& prompter = wxGetApp().prompter();
    if (!prompter.askYesNo(this,
                           _("Importing could lead to loss of sprites if no matches could be found for their "
                             "type.\nIt's recommended to save the work before trying this.\nDo you agree to "
                             "continue with this action?"),
                           false))
        return;
    const wxString path = prompter.chooseFile(this, spriteTypeFileRequest(_("Select import file"), false));
    if (path.empty()) return;

    // Read into a list of its own: the document changes only when the whole file was read.
    SpriteTypeList imported;
    if (!importSpriteTypes(path.ToStdWstring(), imported)) return;
    documentEdits::importSpriteTypes(editingState().editTarget(), imported);  // clears the selected sprite type
    rebuildSpriteTypeList();
    refreshLayers();  // the layers page, the bounds and the editor window
}
