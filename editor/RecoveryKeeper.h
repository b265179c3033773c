#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "document/Document.h"
#include "recovery/Recovery.h"

// Keeps the open document's unsaved work as recovery snapshots: a while after the last change
// (the delay), at least every `longest` during continuous editing, and just before a command
// that replaces much of the document. The document is captured here, on the main thread, and
// written by the session's worker thread, whose results come back as events; a snapshot that
// could not be written gives one warning, and editing goes on. Saving removes the snapshot; a
// document closed or replaced without saving leaves it as discarded changes.
class RecoveryKeeper : public wxEvtHandler {
public:
    struct Options {
        bool enabled = true;
        int delayMs = 30000;
        int longestMs = 120000;
    };

    // Opens this editor's session under `root`; when it cannot be opened (a folder that cannot
    // be written) the one warning says so and no snapshots are taken.
    RecoveryKeeper(Document& document, const std::wstring& root, const Options& options);
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    const std::wstring& root() const { return root_; }
    // Null when snapshots are off or the session could not be opened.
    recovery::Session* session() { return session_.get(); }
    // Where the warning goes (the editor's status bar); before one is set it waits.
    void setWarningSink(std::function<void(const wxString&)> sink);
    // The warning given so far, empty when none was.
    const wxString& warning() const { return warning_; }

    // Hands the document to the writer now when it has changes not kept yet.
    void snapshotNow();
    // Waits until every snapshot handed over is written (or failed) and its result handled.
    void flush();
    // The open document is about to go (closed, a new map, another one opened) without being
    // saved: its latest work is kept as discarded changes. Nothing happens for a saved map.
    void discard();
    // A map became the document: read from `path` (empty: none) whose file is as it is now.
    void opened(const std::wstring& path);
    // A recovered snapshot became the document: the map file's stamp is the one it recorded, so
    // a save can tell whether someone changed the file since. The dead session's snapshot goes
    // once this session holds the work.
    void recovered(const recovery::Entry& entry);
    // The document was saved at `path`: its snapshot goes.
    void saved(const std::wstring& path);
    // Whether the document is recovered work whose map file at `path` changed after the work
    // was recovered (its size or modification time differ from the snapshot's record).
    bool mapChangedSinceRecovery(const std::wstring& path) const;

    // Snapshots of editors that died; with `includeDiscarded` the discarded changes as well.
    std::vector<recovery::Entry> findSnapshots(bool includeDiscarded) const;

private:
    void onChange(const DocumentChange& change);
    void onTimer(wxTimerEvent& event);
    // Handles the results the worker thread reported.
    void takeResults();
    void written(const recovery::WriteResult& result);
    void warn(const wxString& text);
    uint64_t undoSteps() const;

    Document& document_;
    std::wstring root_;
    Options options_;
    std::unique_ptr<recovery::Session> session_;
    std::unique_ptr<recovery::SnapshotWriter> writer_;
    Document::Subscription subscription_;
    wxTimer quiet_;    // the delay after the last change
    wxTimer longest_;  // the longest wait during continuous editing
    struct Results;
    std::shared_ptr<Results> results_;
    bool unkept_ = false;        // changes not yet handed to the writer
    bool snapshotHeld_ = false;  // this document has a snapshot in the session
    recovery::FileStamp mapFile_;
    bool recoveredWork_ = false;
    std::vector<recovery::Entry> adopted_;  // recovered snapshots of dead sessions, forgotten once ours is written
    std::function<void(const wxString&)> sink_;
    wxString warning_;
    bool warned_ = false;
};
