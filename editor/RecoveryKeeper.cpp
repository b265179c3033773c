#include "editor/RecoveryKeeper.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include <wx/intl.h>

#include "diagnostics/DebugOut.h"

namespace {

// Changes that only move the user's choices leave the map as it is.
constexpr unsigned choicesOnly =
    DocumentChange::currentLayer | DocumentChange::selectedSpriteType | DocumentChange::brush;

}  // namespace

// Results of the worker thread, handed to the main thread.
struct RecoveryKeeper::Results {
    std::mutex mutex;
    std::vector<recovery::WriteResult> waiting;
};

RecoveryKeeper::RecoveryKeeper(Document& document, const std::wstring& root, const Options& options)
    : document_(document), root_(root), options_(options), results_(std::make_shared<Results>())
{
    options_.delayMs = std::max(options_.delayMs, 1);
    options_.longestMs = std::max(options_.longestMs, options_.delayMs);
    quiet_.SetOwner(this);
    longest_.SetOwner(this);
    Bind(wxEVT_TIMER, &RecoveryKeeper::onTimer, this);
    subscription_ = document_.subscribe([this](const DocumentChange& change) { onChange(change); });
    if (!options_.enabled) return;

    std::wstring problem;
    session_ = recovery::Session::open(root_, problem);
    if (!session_) {
        warn(wxString::Format(_("Unsaved work cannot be kept for recovery: %s"), wxString(problem)));
        return;
    }
    std::weak_ptr<Results> results = results_;
    writer_ = std::make_unique<recovery::SnapshotWriter>(*session_, [this, results](const recovery::WriteResult& r) {
        // On the worker thread: only the queue and the event, which are safe to reach from there.
        const auto shared = results.lock();
        if (!shared) return;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->waiting.push_back(r);
        }
        CallAfter([this] { takeResults(); });
    });
}

RecoveryKeeper::~RecoveryKeeper()
{
    writer_.reset();  // waits for the write under way; what it reports later is dropped with this handler
    session_.reset();
}

void RecoveryKeeper::setWarningSink(std::function<void(const wxString&)> sink)
{
    sink_ = std::move(sink);
    if (sink_ && !warning_.empty()) sink_(warning_);
}

uint64_t RecoveryKeeper::undoSteps() const
{
    const UndoHistory& history = document_.history();
    return history.position == UndoHistory::none ? 0 : history.position + 1;
}

void RecoveryKeeper::onChange(const DocumentChange& change)
{
    if (!document_.isModified()) {
        // Saved, or undone back to what was saved: nothing is left to keep.
        quiet_.Stop();
        longest_.Stop();
        unkept_ = false;
        if (snapshotHeld_ && session_ && !change.has(DocumentChange::document)) {
            flush();
            session_->removeSnapshot();
            snapshotHeld_ = false;
        }
        return;
    }
    if ((change.kinds & ~choicesOnly) == 0) return;
    unkept_ = true;
    if (!writer_) return;
    quiet_.StartOnce(options_.delayMs);
    if (!longest_.IsRunning()) longest_.StartOnce(options_.longestMs);
}

void RecoveryKeeper::onTimer(wxTimerEvent&)
{
    snapshotNow();
}

void RecoveryKeeper::snapshotNow()
{
    if (!writer_ || !unkept_ || !document_.isModified()) return;
    quiet_.Stop();
    longest_.Stop();
    unkept_ = false;
    writer_->submit(recovery::capture(document_.map(), document_.path(), mapFile_, undoSteps()));
    snapshotHeld_ = true;
}

void RecoveryKeeper::flush()
{
    if (writer_) writer_->flush();
    takeResults();
}

void RecoveryKeeper::takeResults()
{
    std::vector<recovery::WriteResult> results;
    {
        std::lock_guard<std::mutex> lock(results_->mutex);
        results.swap(results_->waiting);
    }
    for (const recovery::WriteResult& r : results) written(r);
}

void RecoveryKeeper::written(const recovery::WriteResult& result)
{
    switch (result.outcome) {
    case recovery::WriteOutcome::written:
        diagnostics::debugOut << diagnostics::Level{2} << "Recovery snapshot written in "
                              << (session_ ? session_->folder() : std::wstring()) << diagnostics::endEntry;
        // This session holds the work now: the dead session's copy can go.
        for (const recovery::Entry& entry : adopted_) recovery::forget(entry);
        adopted_.clear();
        warned_ = false;  // a later problem is worth a warning of its own
        break;
    case recovery::WriteOutcome::skippedLowSpace:
        warn(result.message.empty() ? wxString(_("Unsaved work was not kept for recovery: the disk is almost full."))
                                    : wxString(result.message));
        break;
    case recovery::WriteOutcome::failed:
        warn(wxString::Format(_("Unsaved work cannot be kept for recovery: %s"), wxString(result.message)));
        break;
    }
}

void RecoveryKeeper::warn(const wxString& text)
{
    diagnostics::debugOut << diagnostics::Level{2} << text.ToStdWstring() << diagnostics::endEntry;
    if (warned_) return;
    warned_ = true;
    warning_ = text;
    if (sink_) sink_(text);
}

void RecoveryKeeper::discard()
{
    quiet_.Stop();
    longest_.Stop();
    if (!session_) return;
    if (document_.isModified()) {
        unkept_ = true;  // the latest state, whatever was kept before
        snapshotNow();
    }
    flush();
    if (snapshotHeld_) session_->discardSnapshot();
    snapshotHeld_ = false;
    unkept_ = false;
}

void RecoveryKeeper::opened(const std::wstring& path)
{
    mapFile_ = path.empty() ? recovery::FileStamp() : recovery::stampOf(path);
    recoveredWork_ = false;
    adopted_.clear();
    // A map that is unsaved from the start (read from another editor's file) is kept as well.
    unkept_ = document_.isModified();
    if (unkept_ && writer_) {
        quiet_.StartOnce(options_.delayMs);
        longest_.StartOnce(options_.longestMs);
    }
}

void RecoveryKeeper::recovered(const recovery::Entry& entry)
{
    mapFile_ = entry.description.mapFile;
    recoveredWork_ = true;
    adopted_ = {entry};
    // Kept by this session at once, so the dead session's copy can go.
    unkept_ = true;
    snapshotNow();
}

void RecoveryKeeper::saved(const std::wstring& path)
{
    quiet_.Stop();
    longest_.Stop();
    unkept_ = false;
    if (session_) {
        flush();
        session_->removeSnapshot();
    }
    snapshotHeld_ = false;
    mapFile_ = recovery::stampOf(path);
    recoveredWork_ = false;
    for (const recovery::Entry& entry : adopted_) recovery::forget(entry);
    adopted_.clear();
}

bool RecoveryKeeper::mapChangedSinceRecovery(const std::wstring& path) const
{
    return recoveredWork_ && recovery::stampOf(path) != mapFile_;
}

std::vector<recovery::Entry> RecoveryKeeper::findSnapshots(bool includeDiscarded) const
{
    return recovery::findSnapshots(root_, includeDiscarded, session_.get());
}
