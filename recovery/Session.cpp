// This editor's session folder and the snapshots it writes there.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "model/AutoPath.h"
#include "persistence/AtomicFile.h"
#include "recovery/Capture.h"
#include "recovery/FreeSpace.h"
#include "recovery/Recovery.h"
#include "recovery/SessionFiles.h"
#include "recovery/SnapshotFile.h"

namespace recovery {

namespace {

// Null means the real statvfs figure; atomic so a probe set on one thread is seen by freeSpaceAt
// on the worker thread.
std::atomic<FreeSpaceProbe> freeSpaceProbe{nullptr};

// Discarded changes are kept this long.
constexpr int kKeepDays = 7;

// Makes `path` and its missing parents, private to the user.
bool makeFolders(const std::string& path)
{
    // An existing path is enough when it is a folder; any other kind of file fails with ENOTDIR.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    const size_t slash = path.find_last_of('/');
    // Parents are made first, recursively; "/a/b/c" with only "/a" present makes "/a/b", then
    // "/a/b/c". slash > 0 stops at the root, and EEXIST counts as success for a folder made
    // meanwhile.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

wxString systemError(int error)
{
    return wxString::FromUTF8(std::strerror(error));
}

bool writeWhole(const std::string& path, const std::string& bytes, int& error)
{
    AtomicFile file(path, false);
    if (file.open() && file.write(bytes.data(), bytes.size()) && file.commit(false)) return true;
    // When AtomicFile reports no errno, EIO stands in so the message built from it names an error.
    error = file.error() ? file.error() : EIO;
    return false;
}

}  // namespace

uint64_t freeSpaceAt(const std::string& fsFolder)
{
    if (FreeSpaceProbe probe = freeSpaceProbe.load()) return probe(fsFolder);
    struct statvfs vfs;
    if (::statvfs(fsFolder.c_str(), &vfs) != 0) return UINT64_MAX;
    // f_bavail counts blocks free to unprivileged users, in units of f_frsize; a failed statvfs
    // gives UINT64_MAX, so the low-space check never skips.
    return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

void setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe.store(probe);
}

// Slot, generation, serial and finished state shared by the main thread (removeSnapshot,
// discardSnapshot) and the worker (write); lockFd holds the flock for the session's life.
struct Session::Impl {
    std::wstring folder;
    std::string fsFolder;
    int lockFd = -1;

    std::mutex mutex;             // guards what follows; never held while a file is written
    // Starts at 1 because parseSlotFile rejects slot 0.
    unsigned slot = 1;            // the current document's
    uint64_t generation = 0;      // the last one begun for the current slot
    uint64_t lastWritten = 0;     // serial of the newest capture begun
    uint64_t dropUpTo = 0;        // captures up to this serial belong to a document saved or closed
    // Lets a write that finishes after its slot was closed know whether to remove its files
    // (saved) or mark them (discarded).
    std::map<unsigned, bool> finished;  // slots saved (false) or discarded (true)

    std::string file(const std::string& name) const { return fsFolder + "/" + name; }

    // Marks a discarded slot's files, when it has any.
    void markDiscarded(unsigned s)
    {
        bool any = false;
        files::SlotFile f;
        for (const std::string& name : files::namesIn(fsFolder))
            if (files::parseSlotFile(name, f) && f.slot == s && f.kind == files::SlotFile::Kind::snapshot) any = true;
        // A document closed before any snapshot was written gets no mark, so its slot can leave
        // the folder empty and removable.
        if (!any) return;
        // Only the file's existence and modification time matter; O_TRUNC with O_CREAT makes it
        // empty and refreshes that time on each discard, and forgetOldDiscarded measures age from
        // it.
        const int fd =
            ::open(file(files::discardedName(s)).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) ::close(fd);
    }

    // Discarded changes of this session older than the days they are kept.
    void forgetOldDiscarded()
    {
        const time_t now = std::time(nullptr);
        files::SlotFile f;
        for (const std::string& name : files::namesIn(fsFolder)) {
            struct stat st;
            // 7 * 86400 = 604800 seconds; an older mark removes its whole slot, snapshots
            // included.
            if (files::parseSlotFile(name, f) && f.kind == files::SlotFile::Kind::discarded &&
                ::stat(file(name).c_str(), &st) == 0 && now - st.st_mtime > kKeepDays * 86400)
                files::removeSlot(fsFolder, f.slot);
        }
    }
};

Session::Session(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Session::~Session()
{
    // A session that leaves nothing to recover leaves no folder.
    if (!files::holdsSlots(impl_->fsFolder)) {
        // Removal comes before the lock descriptor is closed below.
        files::removeFolder(impl_->fsFolder);
    }
    if (impl_->lockFd >= 0) ::close(impl_->lockFd);
}

std::unique_ptr<Session> Session::open(const std::wstring& root, std::wstring& problem)
{
    const std::string fsRoot = toFsPath(root);
    const auto refuse = [&](int error) {
        problem = wxString::Format(_("Recovery snapshots cannot be kept in %s: %s"), root, systemError(error))
                      .ToStdWstring();
        return nullptr;
    };
    if (fsRoot.empty()) return refuse(ENOENT);
    if (!makeFolders(fsRoot)) return refuse(errno);
    // mkdtemp replaces the six X characters in place, giving each editor a folder of its own.
    std::string name = fsRoot + "/" + files::sessionPrefix + "XXXXXX";
    if (!::mkdtemp(&name[0])) return refuse(errno);
    auto impl = std::make_unique<Impl>();
    impl->fsFolder = name;
    impl->folder = files::fromFsPath(name);
    // O_EXCL because the folder was just made; LOCK_NB makes the lock fail at once instead of
    // waiting.
    impl->lockFd =
        ::open(impl->file(files::lockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (impl->lockFd < 0 || ::flock(impl->lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before removeFolder and close can change errno.
        const int error = errno;
        files::removeFolder(name);
        if (impl->lockFd >= 0) ::close(impl->lockFd);
        return refuse(error);
    }
    return std::unique_ptr<Session>(new Session(std::move(impl)));
}

const std::wstring& Session::folder() const
{
    return impl_->folder;
}

WriteResult Session::write(const Capture& capture)
{
    Impl& s = *impl_;
    unsigned slot;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        // Older than the snapshot written last, or taken before the document was saved or
        // closed: nothing to keep.
        if (capture.serial <= s.dropUpTo || capture.serial <= s.lastWritten) return {};
        slot = s.slot;
        // Taken under the mutex before the slow encode, so each write gets its own file names and
        // any older capture arriving meanwhile is dropped.
        generation = ++s.generation;
        s.lastWritten = capture.serial;
    }

    WriteResult result;
    std::string bytes;
    if (!encodeSnapshot(capture, bytes)) {
        result.outcome = WriteOutcome::failed;
        result.message = wxString::Format(_("The recovery snapshot could not be made: %s"), systemError(ENOMEM))
                             .ToStdWstring();
        return result;
    }
    const uint64_t free = freeSpaceAt(s.fsFolder);
    // Halving the free space avoids overflowing twice the size: 100 MB free and a 60 MB snapshot
    // give 50 < 60, so it is skipped.
    if (free / 2 < bytes.size()) {
        result.outcome = WriteOutcome::skippedLowSpace;
        result.message = wxString::Format(_("No recovery snapshot was written: %s has less free space than twice "
                                            "the snapshot's %s."),
                                          s.folder, wxFileName::GetHumanReadableSize(wxULongLong(bytes.size())))
                             .ToStdWstring();
        return result;
    }
    int error = 0;
    // The description goes after the snapshot: a generation without one is not complete.
    if (!writeWhole(s.file(files::snapshotName(slot, generation)), bytes, error) ||
        !writeWhole(s.file(files::descriptionName(slot, generation)), files::descriptionText(capture.description),
                    error)) {
        ::unlink(s.file(files::snapshotName(slot, generation)).c_str());
        result.outcome = WriteOutcome::failed;
        result.message =
            wxString::Format(_("Recovery snapshots cannot be written in %s: %s"), s.folder, systemError(error))
                .ToStdWstring();
        return result;
    }

    // Taken again because the slot may have been saved or discarded while the files were written.
    std::lock_guard<std::mutex> hold(s.mutex);
    const auto done = s.finished.find(slot);
    if (done != s.finished.end() && !done->second) {
        // Saved while this was written.
        files::removeSlot(s.fsFolder, slot);
    } else {
        // Keeps this generation and the one before: for generation 5 it removes 1 to 3. The
        // discarded mark is never removed here.
        files::removeGenerationsBelow(s.fsFolder, slot, generation - 1);
        // A slot discarded while this was written gets its mark now that it has a snapshot.
        if (done != s.finished.end()) s.markDiscarded(slot);
    }
    return result;
}

void Session::removeSnapshot()
{
    Impl& s = *impl_;
    std::lock_guard<std::mutex> hold(s.mutex);
    // Files written now; a write still under way for this slot finds it saved and removes its own
    // files afterwards.
    files::removeSlot(s.fsFolder, s.slot);
    s.finished[s.slot] = false;
    // Every capture up to the newest serial belongs to the saved document; later ones are the next
    // slot's.
    s.dropUpTo = lastCaptureSerial();
    ++s.slot;
    s.generation = 0;
}

void Session::discardSnapshot()
{
    Impl& s = *impl_;
    std::lock_guard<std::mutex> hold(s.mutex);
    s.markDiscarded(s.slot);
    s.finished[s.slot] = true;
    s.dropUpTo = lastCaptureSerial();
    ++s.slot;
    s.generation = 0;
    // Old discarded changes are cleared only here, when a document is discarded.
    s.forgetOldDiscarded();
}

}  // namespace recovery
