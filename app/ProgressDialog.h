#pragma once
#include <memory>

#include <wx/stopwatch.h>
#include <wx/string.h>

#include "app/Prompter.h"

class wxProgressDialog;
class wxWindow;

// The toolkit's progress dialog for a long load or save, shown only once the work has run half
// a second: application-modal, with Cancel when the work can be stopped. Gone with the object.
class ProgressDialog : public Prompter::Progress {
public:
    ProgressDialog(wxWindow* parent, const wxString& title, const wxString& message, bool canStop);
    ~ProgressDialog() override;

    bool update(double share) override;

private:
    wxWindow* parent_;
    wxString title_;
    wxString message_;
    bool canStop_;
    wxStopWatch watch_;
    long updatedAt_ = 0;
    bool stopped_ = false;
    std::unique_ptr<wxProgressDialog> dialog_;
};
