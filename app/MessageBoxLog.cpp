/*
 * Overrides wxLogGui's boxes so every box is captioned by WxPrompter::caption() and keeps the
 * level's icon style.
 */
#include "app/MessageBoxLog.h"

#include <wx/msgdlg.h>
#include <wx/richmsgdlg.h>

#include "app/WxPrompter.h"

namespace {

// More messages than this go under the box's details.
const size_t shownAtOnce = 8;

}  // namespace

// The toolkit's title is ignored.
void MessageBoxLog::DoShowSingleLogMessage(const wxString& message, const wxString&, int style)
{
    wxMessageBox(message, WxPrompter::caption(), wxOK | style);
}

void MessageBoxLog::DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt&, const wxArrayLong&,
                                              const wxString&, int style)
{
    wxString shown, rest;
    for (size_t i = 0; i < messages.size(); ++i) {
        // With 10 messages, the first 8 are joined by newlines in the box's text, and messages 9
        // and 10 go to the details.
        wxString& to = i < shownAtOnce ? shown : rest;
        if (!to.empty()) to += "\n";
        to += messages[i];
    }
    wxRichMessageDialog dialog(nullptr, shown, WxPrompter::caption(), wxOK | style);
    if (!rest.empty()) dialog.ShowDetailedText(rest);
    dialog.ShowModal();
}
