// The "Custom stuff" page of the properties window.
#include "history/DocumentEdits.h"
#include "document/Document.h"
#include "document/EditorSettings.h"
#include "ui/NameValueGrid.h"
#include "properties/PropertiesFrame.h"

// Shows the map's custom name-value pairs in the grid and its code in the text box; ChangeValue,
// unlike SetValue, sends no text event, so filling the page does not come back as an edit.
void PropertiesFrame::fillCustomPage()
{
    const YarbMap& doc = document_.map();
    nameValueGrid::fill(*customValuesGrid, doc.customValues, 10);
    customCodeText->ChangeValue(doc.customCode);
}

// setCustom takes both parts, so the code box is saved together with the values the map already
// holds.
void PropertiesFrame::storeCustomCode()
{
    documentEdits::setCustom(document_.editTarget(), document_.map().customValues, customCodeText->GetValue().ToStdWstring());
}

void PropertiesFrame::OnCustomValueChanged(wxGridEvent& event)
{
    std::map<std::wstring, std::wstring> values;
    // Collects the grid's pairs, given the edited row, and saves them with the map's stored code
    // unchanged.
    nameValueGrid::tidyAndCollect(*customValuesGrid, event.GetRow(), values);
    documentEdits::setCustom(document_.editTarget(), values, document_.map().customCode);
    event.Skip();
}

void PropertiesFrame::OnCustomValuesKillFocus(wxFocusEvent& event)
{
    // Leaving the grid also saves the code box, through the same path as leaving the code box
    // itself.
    storeCustomCode();
    event.Skip();
}

void PropertiesFrame::OnCustomCodeKillFocus(wxFocusEvent& event)
{
    storeCustomCode();
    event.Skip();
}
