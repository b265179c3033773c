#pragma once
#include "model/SpriteType.h"

class ConvertedImages;
#include "sprites/SpriteTypeDialogGui.h"

// The sprite type dialog. It works on a private working copy and never touches the document:
// the caller reads the copy after the dialog ended with OK.
class SpriteTypeDialog : public SpriteTypeDialogGui {
public:
    // With a source type the controls show it and its image, if it has one, is loaded into the
    // working copy.
    // Strips converted from a Tiled map and not yet written are taken from `converted` (the
    // document's) when the dialog loads them; relative image paths start at `baseFolder` (empty:
    // the working directory).
    SpriteTypeDialog(const SpriteType* source, wxWindow* parent, const ConvertedImages* converted,
              const std::wstring& baseFolder = {});

    // The working copy: name and creation code as confirmed, image path, index and image of
    // the last successful preview.
    const SpriteType& spriteType() const { return working_; }

    // Loads the chosen frame into the working copy and shows it.
    void updatePreview();

protected:
    void OnSpriteClassKillFocus(wxFocusEvent& event) override;
    void OnTileIndexChanged(wxSpinEvent& event) override;
    void OnPreviewFileChanged(wxFileDirPickerEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

private:
    SpriteType working_;
    const ConvertedImages* converted_;
    std::wstring baseFolder_;
};
