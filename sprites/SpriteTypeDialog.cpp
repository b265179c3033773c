#include "sprites/SpriteTypeDialog.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/log.h>

#include "ui/PictureConversion.h"

SpriteTypeDialog::SpriteTypeDialog(const SpriteType* source, wxWindow* parent, const ConvertedImages* converted,
                     const std::wstring& baseFolder)
    : SpriteTypeDialogGui(parent), converted_(converted), baseFolder_(baseFolder)
{
    if (!source) return;
    spriteClass->ChangeValue(source->name);
    createCode->ChangeValue(source->createCode);
    previewTileset->SetPath(source->imgPath.path);
    singleSprite->SetValue(source->tileIndex < 0);
    tileIndex->SetValue(source->tileIndex < 0 ? 0 : source->tileIndex);
    // A type without an image has nothing to load (and nothing went wrong).
    if (!source->imgPath.empty()) updatePreview();
}

void SpriteTypeDialog::updatePreview()
{
    const int32_t frame = singleSprite->GetValue() ? -1 : tileIndex->GetValue();
    // The loader may lower the index to the last frame of the strip.
    // A strip converted from a Tiled map and not yet written is taken from the document.
    if (working_.loadFrom(frame, previewTileset->GetPath().ToStdWstring(), converted_, baseFolder_))
        tileIndex->SetValue(std::max<int32_t>(working_.tileIndex, 0));  // a whole image shows 0

    if (working_.imgPath.empty()) {
        preview->SetBitmap(wxBitmapBundle());
        return;
    }
    preview->SetBackgroundColour(*wxWHITE);
    preview->ClearBackground();
    preview->SetBitmap(wxBitmap(toWxImage(working_.image)));
    preview->Refresh();
    preview->Update();
}

void SpriteTypeDialog::OnSpriteClassKillFocus(wxFocusEvent& event)
{
    // Only an empty creation code is completed, so it happens once.
    const wxString cls = spriteClass->GetValue();
    if (!cls.empty() && createCode->GetValue().empty())
        createCode->ChangeValue("%OBJ% = new " + cls + "(%X%, %Y%);");
    event.Skip();
}

void SpriteTypeDialog::OnTileIndexChanged(wxSpinEvent& event)
{
    updatePreview();
    event.Skip();
}

void SpriteTypeDialog::OnPreviewFileChanged(wxFileDirPickerEvent& event)
{
    // The text control reports every key typed: a path that is still being typed names no
    // file yet and must not raise a loading error on each key.
    if (wxFileName::FileExists(previewTileset->GetPath())) updatePreview();
    event.Skip();
}

void SpriteTypeDialog::OnOK(wxCommandEvent& event)
{
    if (spriteClass->GetValue().empty()) {
        wxLogWarning(_("Name can't be empty"));
        return;  // the dialog stays open
    }
    working_.name = spriteClass->GetValue().ToStdWstring();
    working_.createCode = createCode->GetValue().ToStdWstring();
    event.Skip();
}
