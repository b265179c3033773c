/*
 * Shows and edits the map's sprite types and the editor defaults for new sprites on one properties
 * page. The constructor builds the controls, binds their handlers and then subscribes to the
 * canvas settings, while fill() loads the type list and the property grid. Each list row carries a
 * pointer to its SpriteType in the document's map, so a click selects that very type in the
 * document. The add, modify, remove and import handlers change the map only through documentEdits
 * on the document's edit target. The property grid writes into settings_.defaultSpriteProperties,
 * and the align check box reads and writes the canvas settings.
 */
#include "properties/SpritesPage.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/wupdlock.h>

#include "document/Document.h"
#include "document/LargeChange.h"
#include "history/DocumentEdits.h"
#include "persistence/ConvertedImageFiles.h"
#include "persistence/SpriteTypeFile.h"
#include "properties/PageLayout.h"
#include "sprites/SpriteTypeDialog.h"
#include "ui/Fonts.h"
#include "ui/NameValueGrid.h"
#include "ui/Prompter.h"

using namespace pageLayout;

namespace {

Prompter::FileRequest spriteTypeFileRequest(const Document& document, const wxString& message, bool save)
{
    Prompter::FileRequest request;
    request.message = message;
    request.wildcard = _("Yarb Sprite Type Files (*.yarbst)|*.yarbst|All files (*.*)|*.*");
    request.save = save;
    request.name = "filedlg";
    // In the map's folder; an export proposes the map's name.
    request.defaultDir = document.mapFolder();
    if (save) {
        request.defaultFile = document.proposedFileName(L"yarbst");
        request.extension = "yarbst";
    }
    return request;
}

}  // namespace

SpritesPage::SpritesPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    build();
    bindEvents();
    // build() created the list, so its single column can only be added after build() has run.
    spriteTypeList->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, 120);
    // The subscription reacts only to later changes that carry the canvas flag, whether they come
    // from this page's check box or from elsewhere; the next line sets the starting value.
    alignShown_ = settings_.subscribe([this](const SettingsChange& change) {
        if (change.has(SettingsChange::canvas)) alignToGridCheck->SetValue(settings_.canvas().alignToGrid);
    });
    alignToGridCheck->SetValue(settings_.canvas().alignToGrid);
}

void SpritesPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    buildTypeBox(sizer);
    buildPropertyBox(sizer);
    buildSpriteButtons(sizer);

    spritesHelp = helpLabel(
        this, _("1st list: Sprite types, this define Sprite classes.\n"
                "The selected sprite on the list is the one selected to paint with the sprite (little guy) tool.\n"
                "\n"
                "2nd grid: Custom property-value grid for the objects to be added.\n"
                "when created this will be called:\n"
                "obj[\"property\"] = value;\n"
                "IMPORTANT: use AS3 syntax, i.e.  Strings between inverted commas (\").\n"
                "\n"
                "3rd section:\n"
                "  Align to grid when adding: Alings the sprite to the center of the tile in   that layer.\n"
                "Export/Import sprite types: Allows you to export the latest version to   import it on other levels "
                "(if you already made them)"));
    sizer->Add(spritesHelp, 0, wxALL, 5);
    finish(sizer);
}

void SpritesPage::buildTypeBox(wxSizer* sizer)
{
    auto* typeBox = group(this, wxVERTICAL, _("Sprite type list"));
    wxWindow* tb = typeBox->GetStaticBox();
    // Single selection keeps at most one row selected, in step with the document's one selected
    // sprite type.
    spriteTypeList = new wxListCtrl(tb, wxID_ANY, wxDefaultPosition, wxSize(-1, 100), wxLC_REPORT | wxLC_SINGLE_SEL);
    typeBox->Add(spriteTypeList, 1, wxEXPAND | wxALL, 5);
    spriteToolNote = label(tb, _("Remember to select the Sprite tool in\nthe palette to add sprites (little guy)"));
    spriteToolNote->SetFont(faceOrFamilyFont(8, "Tahoma", wxFONTFAMILY_DEFAULT).MakeItalic());
    typeBox->Add(spriteToolNote, 0, wxALL, 5);
    auto* typeButtons = new wxBoxSizer(wxHORIZONTAL);
    spriteTypeAddButton = new wxButton(tb, wxID_ANY, _("Add"));
    spriteTypeModifyButton = new wxButton(tb, wxID_ANY, _("Modify"));
    spriteTypeRemoveButton = new wxButton(tb, wxID_ANY, _("Remove"));
    for (wxButton* b : {spriteTypeAddButton, spriteTypeModifyButton, spriteTypeRemoveButton})
        typeButtons->Add(b, 0, wxRIGHT, 4);
    typeBox->Add(typeButtons, 0, wxALL, 5);
    sizer->Add(typeBox, 1, wxEXPAND | wxALL, 5);
}

void SpritesPage::buildPropertyBox(wxSizer* sizer)
{
    auto* propBox = group(this, wxVERTICAL, _("Per-sprite custom properties (not related to sprite types)"));
    wxWindow* pb = propBox->GetStaticBox();
    spritePropGrid = valueGrid(pb, _("Prop. Name"), _("Prop. Value"));
    propBox->Add(spritePropGrid, 1, wxEXPAND | wxALL, 5);
    auto* propButtons = new wxBoxSizer(wxHORIZONTAL);
    spritePropClearValuesButton = new wxButton(pb, wxID_ANY, _("Clear values"));
    spritePropClearAllButton = new wxButton(pb, wxID_ANY, _("Clear all"));
    propButtons->Add(spritePropClearValuesButton, 0, wxRIGHT, 4);
    propButtons->Add(spritePropClearAllButton, 0);
    propBox->Add(propButtons, 0, wxALL, 5);
    propBox->Add(label(pb, _("Only properties with name and value are saved.")), 0, wxALL, 5);
    sizer->Add(propBox, 1, wxEXPAND | wxALL, 5);
}

void SpritesPage::buildSpriteButtons(wxSizer* sizer)
{
    // The check box mirrors CanvasSettings::alignToGrid: OnAlignToGrid writes the setting and the
    // subscription reads it back.
    alignToGridCheck = new wxCheckBox(this, wxID_ANY, _("Align to grid when adding"));
    sizer->Add(alignToGridCheck, 0, wxALL, 5);
    // One button a row: side by side they would make this the widest page, and the window too
    // wide to stand beside the editor on a 1280-pixel screen with its list of pages.
    auto* spriteButtons = new wxBoxSizer(wxVERTICAL);
    // Placeholders: they stay disabled and do nothing.
    findOverlappingButton = new wxButton(this, wxID_ANY, _("Find overlapping sprites"));
    findOverlappingButton->Enable(false);
    moveToMainLayerButton = new wxButton(this, wxID_ANY, _("Move all sprites to main layer"));
    moveToMainLayerButton->Enable(false);
    exportSpriteTypesButton = new wxButton(this, wxID_ANY, _("Export sprite types"));
    importSpriteTypesButton = new wxButton(this, wxID_ANY, _("Import sprite types"));
    for (wxButton* b : {findOverlappingButton, moveToMainLayerButton, exportSpriteTypesButton, importSpriteTypesButton})
        spriteButtons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
    sizer->Add(spriteButtons, 0, wxALL, 5);
}

void SpritesPage::bindEvents()
{
    // Only selection is handled, so deselecting a row leaves the document's selected type as it
    // was.
    spriteTypeList->Bind(wxEVT_LIST_ITEM_SELECTED, &SpritesPage::OnSpriteTypeSelected, this);
    spriteTypeAddButton->Bind(wxEVT_BUTTON, &SpritesPage::OnSpriteTypeAdd, this);
    spriteTypeModifyButton->Bind(wxEVT_BUTTON, &SpritesPage::OnSpriteTypeModify, this);
    spriteTypeRemoveButton->Bind(wxEVT_BUTTON, &SpritesPage::OnSpriteTypeRemove, this);
    // Edits in the grid reach the settings one cell at a time, as each change is committed.
    spritePropGrid->Bind(wxEVT_GRID_CELL_CHANGED, &SpritesPage::OnSpritePropChanged, this);
    spritePropClearValuesButton->Bind(wxEVT_BUTTON, &SpritesPage::OnSpritePropClearValues, this);
    spritePropClearAllButton->Bind(wxEVT_BUTTON, &SpritesPage::OnSpritePropClearAll, this);
    alignToGridCheck->Bind(wxEVT_CHECKBOX, &SpritesPage::OnAlignToGrid, this);
    exportSpriteTypesButton->Bind(wxEVT_BUTTON, &SpritesPage::OnExportSpriteTypesList, this);
    importSpriteTypesButton->Bind(wxEVT_BUTTON, &SpritesPage::OnImportSpriteTypesList, this);
}

void SpritesPage::rebuildSpriteTypeList()
{
    // The locker stops redraws while every row is deleted and inserted again, and lets them resume
    // when it leaves scope.
    wxWindowUpdateLocker freeze(spriteTypeList);
    spriteTypeList->DeleteAllItems();
    long index = 0;
    for (SpriteType& type : document_.map().spriteTypeList.types) {
        const long item = spriteTypeList->InsertItem(index++, type.name);
        // The row keeps the address of the type in the map, and OnSpriteTypeSelected turns it back
        // into a pointer. These addresses hold only while the types stay where they are, so the
        // list must be rebuilt after the types change.
        spriteTypeList->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(&type));
        // With no type selected in the document no address matches, so no row is marked.
        if (&type == document_.selectedSpriteType()) {
            // Showing the selection is no new choice of the user.
            wxEventBlocker blocker(spriteTypeList);
            spriteTypeList->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
}

void SpritesPage::fill()
{
    rebuildSpriteTypeList();
    nameValueGrid::fill(*spritePropGrid, settings_.defaultSpriteProperties, 5);
}

SpriteType* SpritesPage::selectedOrWarn()
{
    SpriteType* selected = document_.selectedSpriteType();
    if (!selected) wxLogWarning(_("No sprite type selected!"));
    return selected;
}

void SpritesPage::OnSpriteTypeSelected(wxListEvent& event)
{
    // The item data is the pointer that rebuildSpriteTypeList stored, so the document selects the
    // same SpriteType object, not an index.
    document_.setSelectedSpriteType(reinterpret_cast<SpriteType*>(spriteTypeList->GetItemData(event.GetIndex())));
    event.Skip();
}

void SpritesPage::OnSpriteTypeAdd(wxCommandEvent& event)
{
    // Skip comes first so that the event travels on whichever way this handler returns.
    event.Skip();
    // Unlike Modify, no type is passed; the dialog also gets the map's converted images and the
    // document's base directory.
    SpriteTypeDialog dialog(nullptr, window(), &document_.map().convertedImages, document_.baseDirectory());
    // A cancelled dialog changes nothing.
    if (installedPrompter().showModal(dialog) != wxID_OK) return;
    // The new type enters the map through the edit target, not by a direct change to the list.
    documentEdits::addSpriteType(document_.editTarget(), dialog.spriteType());
}

void SpritesPage::OnSpriteTypeModify(wxCommandEvent& event)
{
    event.Skip();
    SpriteType* selected = selectedOrWarn();
    if (!selected) return;
    // The dialog starts from the selected type, and modifySpriteType gets both that pointer and
    // the dialog's result.
    SpriteTypeDialog dialog(selected, window(), &document_.map().convertedImages, document_.baseDirectory());
    if (installedPrompter().showModal(dialog) != wxID_OK) return;
    // The sprites keep pointing to the same type and show the change.
    documentEdits::modifySpriteType(document_.editTarget(), selected, dialog.spriteType());
}

void SpritesPage::OnSpriteTypeRemove(wxCommandEvent& event)
{
    event.Skip();
    SpriteType* selected = selectedOrWarn();
    if (!selected) return;
    // The type's name is put into the question, so the user sees which type, with its sprites,
    // will go.
    const wxString question =
        wxString::Format(_("This action will erase all Sprites of the selected type %s, are you sure you want to "
                           "continue?"),
                         selected->name);
    // Any answer but yes leaves the map as it was.
    if (!installedPrompter().askYesNo(window(), question, false)) return;
    documentEdits::removeSpriteType(document_.editTarget(), selected);  // with its sprites; no type is selected then
}

void SpritesPage::OnSpritePropChanged(wxGridEvent& event)
{
    nameValueGrid::tidyAndCollect(*spritePropGrid, event.GetRow(), settings_.defaultSpriteProperties);
    event.Skip();
}

void SpritesPage::OnSpritePropClearValues(wxCommandEvent& event)
{
    // Column 1 is the value column, since valueGrid got the name heading first and the value
    // heading second. The names stay, so the same properties can get new values.
    for (int r = 0; r < spritePropGrid->GetNumberRows(); ++r) spritePropGrid->SetCellValue(r, 1, wxString());
    // The grid is collected at once, so the settings do not keep values the grid no longer shows.
    nameValueGrid::collect(*spritePropGrid, settings_.defaultSpriteProperties);
    event.Skip();
}

void SpritesPage::OnSpritePropClearAll(wxCommandEvent& event)
{
    // ClearGrid empties every cell, names and values alike, but keeps the rows; collect then
    // brings the settings in line.
    spritePropGrid->ClearGrid();
    nameValueGrid::collect(*spritePropGrid, settings_.defaultSpriteProperties);
    event.Skip();
}

void SpritesPage::OnAlignToGrid(wxCommandEvent& event)
{
    // The whole canvas settings are copied, one field is changed and the copy is written back, so
    // the other canvas fields keep their values.
    CanvasSettings canvas = settings_.canvas();
    canvas.alignToGrid = alignToGridCheck->GetValue();
    settings_.setCanvas(canvas);
    event.Skip();
}

void SpritesPage::OnExportSpriteTypesList(wxCommandEvent& event)
{
    event.Skip();
    const wxString path =
        installedPrompter().choosePath(window(), spriteTypeFileRequest(document_, _("Select export file"), true));
    // An empty path ends the export with nothing written.
    if (path.empty()) return;
    YarbMap& doc = document_.map();
    // The file names the types' images: strips converted from a Tiled map go to disk first.
    if (!writeConvertedImages(doc)) return;
    const SpriteTypeList& types = doc.spriteTypeList;
    // The status line reports only a successful write: a map with three types shows "Exported 3
    // sprite types to" followed by the path.
    if (exportSpriteTypes(path.ToStdWstring(), types, document_.baseDirectory()))
        wxLogStatus(_("Exported %d sprite types to %s"), static_cast<int>(types.types.size()), path);
}

void SpritesPage::OnImportSpriteTypesList(wxCommandEvent& event)
{
    event.Skip();
    Prompter& prompter = installedPrompter();
    // The warning comes before the file chooser, so declining it skips the chooser entirely.
    if (!prompter.askYesNo(window(),
                           _("Importing could lead to loss of sprites if no matches could be found for their "
                             "type.\nIt's recommended to save the work before trying this.\nDo you agree to "
                             "continue with this action?"),
                           false))
        return;
    const wxString path = prompter.chooseFile(window(), spriteTypeFileRequest(document_, _("Select import file"), false));
    if (path.empty()) return;

    // Read into a list of its own: the document changes only when the whole file was read.
    SpriteTypeList imported;
    if (!importSpriteTypes(path.ToStdWstring(), imported, document_.baseDirectory())) return;
    // This is reached only after the whole file has been read, so a failed read triggers none of
    // the large change.
    beforeLargeChange();
    documentEdits::importSpriteTypes(document_.editTarget(), imported);  // clears the selected sprite type
}
