#pragma once
#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "recovery/Recovery.h"

class wxButton;
class wxListCtrl;

// Lists the unsaved work snapshots kept: map, file, when the snapshot was taken, how many
// changes, and a note when the map file changed after it (or when the work was discarded).
// Open ends the dialog with the chosen snapshot to open; Discard and Later take the chosen one
// off the list, Discard to be forgotten; the dialog ends by itself when the list is empty.
// Closing the dialog leaves the rest for later.
class RecoveryDialog : public wxDialog {
public:
    RecoveryDialog(wxWindow* parent, std::vector<recovery::Entry> entries);

    wxListCtrl* list;
    wxButton* openButton;
    wxButton* discardButton;
    wxButton* laterButton;

    // What the user decided.
    std::optional<recovery::Entry> toOpen;
    std::vector<recovery::Entry> toDiscard;
    // The snapshots still listed.
    const std::vector<recovery::Entry>& entries() const { return entries_; }

    // The texts of one row, in column order.
    static std::vector<wxString> rowTexts(const recovery::Entry& entry);

private:
    void fill();
    long chosen() const;
    void finish(int code);
    void takeOff(long row);
    void OnOpen(wxEvent& event);
    void OnDiscard(wxCommandEvent& event);
    void OnLater(wxCommandEvent& event);
    void OnUpdateButtons(wxUpdateUIEvent& event);

    std::vector<recovery::Entry> entries_;
};
