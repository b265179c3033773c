/*
 * Creates the toolkit's progress dialog lazily from update(), once the elapsed time reaches
 * kDelayMs, and then repaints it at most once per kIntervalMs. After the user cancels a stoppable
 * dialog, every later update returns false.
 */
#include "app/ProgressDialog.h"

#include <algorithm>
#include <utility>

#include <wx/progdlg.h>

namespace {

constexpr long kDelayMs = 500;     // shorter work shows nothing
constexpr long kIntervalMs = 50;   // between two repaints of the dialog
constexpr int kRange = 1000;

}  // namespace

ProgressDialog::ProgressDialog(wxWindow* parent, const wxString& title, const wxString& message, bool canStop,
                               long waitedMs, Clock clock)
    : parent_(parent), title_(title), message_(message), canStop_(canStop), waitedMs_(waitedMs),
      clock_(std::move(clock))
{
}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::update(double share)
{
    if (stopped_) return false;
    // Time counts from the start of the user's wait: with waitedMs 400, the dialog appears after
    // 100 more ms.
    const long now = waitedMs_ + (clock_ ? clock_() : watch_.Time());
    if (!dialog_) {
        if (now < kDelayMs) return true;
        const int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | (canStop_ ? wxPD_CAN_ABORT : 0);
        dialog_ = std::make_unique<wxProgressDialog>(title_, message_, kRange, parent_, style);
    } else if (now - updatedAt_ < kIntervalMs) {
        return true;
    }
    updatedAt_ = now;
    // The full range would close the dialog before the work is done.
    const bool goOn = share < 0 ? dialog_->Pulse() : dialog_->Update(std::min(kRange - 1, static_cast<int>(share * kRange)));
    // Without canStop_, a false from the dialog is ignored and the work goes on.
    if (!goOn && canStop_) stopped_ = true;
    return !stopped_;
}
