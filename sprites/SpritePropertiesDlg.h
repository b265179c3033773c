#pragma once
#include <string>

#include "model/Sprite.h"
#include "sprites/SpritePropertiesDlgGui.h"

// Edits the per-sprite properties (name and value pairs) of one sprite. It works on a copy; the
// caller reads properties() after the dialog ended with OK.
class SpritePropertiesDlg : public SpritePropertiesDlgGui {
public:
    SpritePropertiesDlg(wxWindow* parent, const PropertyMap& properties, const std::wstring& typeName);

    // The rows with a name, empty values included (as the sprites page collects its grid).
    const PropertyMap& properties();

protected:
    void OnGridChanged(wxGridEvent& event) override;

private:
    PropertyMap properties_;
};
