/*
 * Builds the recovery dialog as a report list with one row per snapshot, plus Open, Discard and
 * Later buttons. entries_ and the list rows always share indices: fill adds them in order, and
 * takeOff removes the same index from both. Open copies the selected entry into toOpen and ends
 * the dialog. Discard records the entry in toDiscard and removes it; Later only removes it. When
 * the last row is removed the dialog ends with wxID_CANCEL, and the caller reads toOpen, toDiscard
 * and entries() afterwards.
 */
#include "editor/RecoveryDialog.h"

#include <utility>

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

RecoveryDialog::RecoveryDialog(wxWindow* parent, std::vector<recovery::Entry> entries)
    : wxDialog(parent, wxID_ANY, _("Recover unsaved maps"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      entries_(std::move(entries))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                _("This work was not saved when Yarb last stopped.\n"
                                  "Open a map to go on with it, or discard what you do not need.")),
               0, wxALL, 10);
    // Single selection, so chosen() yields at most one row.
    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(720, 160),
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    const wxString columns[] = {_("Map"), _("File"), _("Taken"), _("Changes"), _("Note")};
    const int widths[] = {120, 240, 140, 70, 220};
    // The five columns match, in order, the five strings that rowTexts returns.
    for (int i = 0; i < 5; ++i) list->AppendColumn(columns[i], wxLIST_FORMAT_LEFT, widths[i]);
    sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    openButton = new wxButton(this, wxID_OPEN, _("Open"));
    discardButton = new wxButton(this, wxID_ANY, _("Discard"));
    laterButton = new wxButton(this, wxID_ANY, _("Later"));
    for (wxButton* b : {openButton, discardButton, laterButton}) buttons->Add(b, 0, wxLEFT, 10);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);  // closing leaves everything for later
    openButton->SetDefault();

    fill();
    openButton->Bind(wxEVT_BUTTON, &RecoveryDialog::OnOpen, this);
    // OnOpen takes a plain wxEvent so that both the button's command event and the list's
    // activation event can reach it.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &RecoveryDialog::OnOpen, this);  // a double click or Enter
    discardButton->Bind(wxEVT_BUTTON, &RecoveryDialog::OnDiscard, this);
    laterButton->Bind(wxEVT_BUTTON, &RecoveryDialog::OnLater, this);
    // All three buttons are disabled while no row is selected.
    for (wxButton* b : {openButton, discardButton, laterButton})
        b->Bind(wxEVT_UPDATE_UI, &RecoveryDialog::OnUpdateButtons, this);
}

std::vector<wxString> RecoveryDialog::rowTexts(const recovery::Entry& entry)
{
    const recovery::Description& d = entry.description;
    wxString name = d.mapName;
    // If the snapshot has no map name, the file name without its extension is used, so
    // "maps/castle.map" shows as "castle". With no path either, the row shows "Untitled".
    if (name.empty()) name = d.mapPath.empty() ? _("Untitled") : wxFileName(d.mapPath).GetName();
    const wxString path = d.mapPath.empty() ? _("(not saved yet)") : wxString(d.mapPath);
    // takenAt is read as a time_t and shown in local time.
    const wxString taken = wxDateTime(static_cast<time_t>(d.takenAt)).Format("%Y-%m-%d %H:%M:%S");
    wxString note;
    if (entry.mapChangedSince) note = _("The map file changed after this snapshot.");
    // If both notes apply, they are joined with a single space.
    if (entry.discarded) note += (note.empty() ? "" : " ") + wxString(_("Discarded when the map was closed."));
    return {name, path, taken, wxString::Format("%llu", static_cast<unsigned long long>(d.undoSteps)), note};
}

void RecoveryDialog::fill()
{
    list->DeleteAllItems();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::vector<wxString> texts = rowTexts(entries_[i]);
        const long row = list->InsertItem(static_cast<long>(i), texts[0]);
        for (size_t c = 1; c < texts.size(); ++c) list->SetItem(row, static_cast<int>(c), texts[c]);
    }
    // Selecting the first row up front enables the buttons and lets Enter open it.
    if (!entries_.empty()) list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

long RecoveryDialog::chosen() const
{
    // Searching from -1 returns the first selected row, or -1 when none is selected.
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// GetReturnCode then gives the answer in either case.
void RecoveryDialog::finish(int code)
{
    // Tests answer the dialog without showing it.
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

void RecoveryDialog::takeOff(long row)
{
    // The entry and the row are removed at the same index, so the two stay aligned.
    entries_.erase(entries_.begin() + row);
    list->DeleteItem(row);
    if (entries_.empty()) {
        // Ending here leaves toOpen empty; toDiscard keeps whatever was discarded so far.
        finish(wxID_CANCEL);
        return;
    }
    // The selection stays at the same index, or moves up one if the last row was removed. With 3
    // rows, removing row 2 selects row 1; removing row 0 selects the new row 0.
    const long next = row < static_cast<long>(entries_.size()) ? row : row - 1;
    list->SetItemState(next, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void RecoveryDialog::OnOpen(wxEvent&)
{
    const long row = chosen();
    if (row < 0) return;
    toOpen = entries_[static_cast<size_t>(row)];
    finish(wxID_OPEN);
}

void RecoveryDialog::OnDiscard(wxCommandEvent&)
{
    const long row = chosen();
    if (row < 0) return;
    // Discarded entries are only collected here; acting on them is left to the caller after the
    // dialog ends.
    toDiscard.push_back(entries_[static_cast<size_t>(row)]);
    takeOff(row);
}

void RecoveryDialog::OnLater(wxCommandEvent&)
{
    const long row = chosen();
    // Later only takes the row off the list and records nothing, so that snapshot is neither
    // opened nor forgotten.
    if (row >= 0) takeOff(row);
}

void RecoveryDialog::OnUpdateButtons(wxUpdateUIEvent& event)
{
    event.Enable(chosen() >= 0);
}
