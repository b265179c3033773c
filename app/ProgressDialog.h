#pragma once
#include <functional>
#include <memory>

#include <wx/stopwatch.h>
#include <wx/string.h>

#include "ui/Prompter.h"

class wxProgressDialog;
class wxWindow;

// The toolkit's progress dialog for a long load or save, shown only once the user has waited
// half a second: application-modal, with Cancel when the work can be stopped. Gone with the object.
class ProgressDialog : public Prompter::Progress {
public:
    // The milliseconds since the work began. By default a stopwatch started with the object;
    // tests give their own, so that no sleep decides what they see.
    using Clock = std::function<long()>;

    // `waitedMs`: how long the user had waited already when the work began.
    ProgressDialog(wxWindow* parent, const wxString& title, const wxString& message, bool canStop,
                   long waitedMs = 0, Clock clock = Clock());
    ~ProgressDialog() override;

    bool update(double share) override;

private:
    wxWindow* parent_;
    wxString title_;
    wxString message_;
    bool canStop_;
    long waitedMs_;
    wxStopWatch watch_;
    Clock clock_;
    long updatedAt_ = 0;
    bool stopped_ = false;
    std::unique_ptr<wxProgressDialog> dialog_;
};
