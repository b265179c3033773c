// The "Custom stuff" page of the properties window.
#include "model/EditingState.h"
#include "properties/NameValueGrid.h"
#include "properties/PropertiesFrame.h"

void PropertiesFrame::fillCustomPage()
{
    const YarbMap& doc = *editingState().document;
    nameValueGrid::fill(*customValuesGrid, doc.customValues, 10);
    customCodeText->ChangeValue(doc.customCode);
}

void PropertiesFrame::storeCustomCode()
{
    editingState().document->customCode = customCodeText->GetValue().ToStdWstring();
}

void PropertiesFrame::OnCustomValueChanged(wxGridEvent& event)
{
    nameValueGrid::tidyAndCollect(*customValuesGrid, event.GetRow(), editingState().document->customValues);
    event.Skip();
}

void PropertiesFrame::OnCustomValuesKillFocus(wxFocusEvent& event)
{
    storeCustomCode();
    event.Skip();
}

void PropertiesFrame::OnCustomCodeKillFocus(wxFocusEvent& event)
{
    storeCustomCode();
    event.Skip();
}
