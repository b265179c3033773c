/*
 * Keeps a copy of the sprite's properties in step with the name and value grid. The grid is filled
 * from the copy, each changed row is tidied and collected back into it, and properties() collects
 * the whole grid once more on request.
 */
#include "sprites/SpritePropertiesDlg.h"

#include "ui/NameValueGrid.h"

SpritePropertiesDlg::SpritePropertiesDlg(wxWindow* parent, const PropertyMap& properties, const std::wstring& typeName)
    : SpritePropertiesDlgGui(parent), properties_(properties)
{
    typeLabel->SetLabel(wxString::Format(_("Sprite of type %s"), typeName));
    nameValueGrid::fill(*grid, properties_, 10);
}

const PropertyMap& SpritePropertiesDlg::properties()
{
    // A cell still being edited counts.
    if (grid->IsCellEditControlEnabled()) grid->SaveEditControlValue();
    nameValueGrid::collect(*grid, properties_);
    return properties_;
}

void SpritePropertiesDlg::OnGridChanged(wxGridEvent& event)
{
    nameValueGrid::tidyAndCollect(*grid, event.GetRow(), properties_);
    event.Skip();
}
