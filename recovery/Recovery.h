#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class YarbMap;

// Recovery snapshots: copies of unsaved work kept apart from the user's files, under
// $XDG_STATE_HOME/yarb/recovery/ (normally ~/.local/state/yarb/recovery/), one session folder per
// running editor. Nothing here touches a map file. The snapshot is taken on the main thread in a
// form that is cheap to copy and written by a worker thread that touches only its copy.
namespace recovery {

// Size and modification time of a map file; `exists` false for no file.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;  // nanoseconds since the epoch
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && size == o.size && modifiedNs == o.modifiedNs;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
// The stamp of `path` as it is on disk now.
FileStamp stampOf(const std::wstring& path);

// What is written beside a snapshot.
struct Description {
    std::wstring mapPath;  // empty for an unnamed map
    std::wstring mapName;  // the map's name in its settings
    FileStamp mapFile;     // the map file as opened or last saved
    int64_t takenAt = 0;   // seconds since the epoch
    uint64_t undoSteps = 0;
    std::string yarbVersion;
};

// A document copied on the main thread, ready to be written by another thread.
class Capture;
// Copies `map` (its cells, layers, sprites, settings and converted Tiled strips). Relative paths
// are kept relative to the folder of `mapPath`; an unnamed map keeps absolute paths.
std::shared_ptr<const Capture> capture(const YarbMap& map, const std::wstring& mapPath, const FileStamp& mapFile,
                                       uint64_t undoSteps);

// Where the session folders live: $XDG_STATE_HOME/yarb/recovery, or ~/.local/state/yarb/recovery.
std::wstring defaultRoot();

enum class WriteOutcome { written, skippedLowSpace, failed };
struct WriteResult {
    WriteOutcome outcome = WriteOutcome::written;
    std::wstring message;  // for the status bar when not written
};

// This editor's own session folder under the root, locked (flock) for as long as the object lives,
// so no other editor takes its snapshots. Each document the editor opens gets a slot of its own.
class Session {
public:
    // Creates and locks a new session folder under `root` (made with its parents). Null with the
    // reason in `problem` when the folder cannot be made or locked.
    static std::unique_ptr<Session> open(const std::wstring& root, std::wstring& problem);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::wstring& folder() const;

    // Writes the snapshot of the current document atomically, then its description; the previous
    // snapshot stays until the new one is complete. Skipped when the disk has less free space than
    // twice the snapshot's size. May run on the worker thread.
    WriteResult write(const Capture& capture);
    // The document was saved: its snapshot goes.
    void removeSnapshot();
    // The document is closed or replaced without saving: its snapshot stays as discarded changes
    // and the next document gets a new slot.
    void discardSnapshot();

private:
    struct Impl;
    explicit Session(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A snapshot found on disk.
struct Entry {
    std::wstring location;  // what restore() and forget() need
    Description description;
    bool discarded = false;        // kept after closing without saving
    bool mapChangedSince = false;  // the map file's stamp differs from the description's
};

// Snapshots of sessions whose lock can be taken (left by an editor that died), the newest readable
// one of each document first; with `includeDiscarded` also discarded changes, this editor's own
// included. Never those of a running editor's live documents.
std::vector<Entry> findSnapshots(const std::wstring& root, bool includeDiscarded, const Session* own = nullptr);
// Reads the snapshot into `map`. False with the reason in `problem` when it cannot be read.
bool restore(const Entry& entry, YarbMap& map, std::wstring& problem);
// Removes a snapshot the designer discarded.
void forget(const Entry& entry);
// Removes session folders not locked and older than `days` days.
void removeOldSessions(const std::wstring& root, int days = 7);

// One worker thread that writes the captures handed to it, newest first (a capture waiting when a
// newer one arrives is dropped), and reports each result through `done`, called on the worker
// thread: the windows pass it on to the main thread.
class SnapshotWriter {
public:
    SnapshotWriter(Session& session, std::function<void(const WriteResult&)> done);
    ~SnapshotWriter();  // waits for the write under way
    void submit(std::shared_ptr<const Capture> capture);
    // Has the worker make the memory that captures of `map` copy its cells into, so that even the
    // first capture of a large map is quick: called when a map is opened or made. Optional.
    void prepare(const YarbMap& map);
    // Waits until nothing is queued, being written or being prepared.
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace recovery
