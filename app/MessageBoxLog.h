#pragma once
#include <wx/log.h>

// The editor's messages in message boxes, as the toolkit shows them, with the program's name as
// the caption of every box ("Yarb", not "Yarb Error"): the icon tells errors from warnings.
class MessageBoxLog : public wxLogGui {
private:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) override;
    // Several messages logged by one command: in one box, in the order they came.
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title, int style) override;
};
