// The "Custom stuff" page of the properties window.
#include "history/DocumentEdits.h"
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
    EditingState& st = editingState();
    documentEdits::setCustom(st.editTarget(), st.document->customValues, customCodeText->GetValue().ToStdWstring());
}

void PropertiesFrame::OnCustomValueChanged(wxGridEvent& event)
{
    EditingState& st = editingState();
    std::map<std::wstring, std::wstring> values;
    nameValueGrid::tidyAndCollect(*customValuesGrid, event.GetRow(), values);
    documentEdits::setCustom(st.editTarget(), values, st.document->customCode);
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
