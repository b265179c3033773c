// Finding the snapshots that editors left, and taking them back.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include <sys/stat.h>

#include <wx/intl.h>
#include <wx/string.h>

#include "model/AutoPath.h"
#include "model/FileBytes.h"
#include "model/YarbMap.h"
#include "persistence/XmlArchive.h"
#include "recovery/Recovery.h"
#include "recovery/SessionFiles.h"
#include "recovery/SnapshotFile.h"

namespace recovery {

namespace {

// A description file is a few lines.
constexpr uint64_t kMaxDescriptionBytes = 1 << 20;

// The session folders under `root`: real folders, not links.
std::vector<std::string> sessionFolders(const std::string& root)
{
    std::vector<std::string> folders;
    for (const std::string& name : files::namesIn(root)) {
        if (name.compare(0, std::strlen(files::sessionPrefix), files::sessionPrefix) != 0) continue;
        const std::string folder = root + "/" + name;
        struct stat st;
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders.push_back(folder);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

struct Generations {
    std::set<uint64_t> snapshots;
    std::set<uint64_t> descriptions;
    bool discarded = false;
};

// The newest generation of a slot whose description reads and whose snapshot is whole.
bool newestReadable(const std::string& folder, unsigned slot, const Generations& g, Entry& entry)
{
    for (auto it = g.snapshots.rbegin(); it != g.snapshots.rend(); ++it) {
        if (!g.descriptions.count(*it)) continue;
        std::string text;
        Description d;
        if (!readWholeFile(files::fromFsPath(folder + "/" + files::descriptionName(slot, *it)), text,
                           kMaxDescriptionBytes) ||
            !files::parseDescription(text, d))
            continue;
        const std::string snapshot = folder + "/" + files::snapshotName(slot, *it);
        std::wstring problem;
        if (!checkSnapshotFile(snapshot, problem)) continue;
        entry.location = files::fromFsPath(snapshot);
        entry.description = d;
        entry.discarded = g.discarded;
        entry.mapChangedSince = !d.mapPath.empty() && stampOf(d.mapPath) != d.mapFile;
        return true;
    }
    return false;
}

// The folder and slot of an entry's snapshot.
bool slotOf(const Entry& entry, std::string& folder, unsigned& slot)
{
    const std::string path = toFsPath(entry.location);
    const size_t slash = path.rfind('/');
    files::SlotFile f;
    if (slash == std::string::npos || !files::parseSlotFile(path.substr(slash + 1), f) ||
        f.kind != files::SlotFile::Kind::snapshot)
        return false;
    folder = path.substr(0, slash);
    const size_t parent = folder.rfind('/');
    if (parent == std::string::npos ||
        folder.compare(parent + 1, std::strlen(files::sessionPrefix), files::sessionPrefix) != 0)
        return false;
    slot = f.slot;
    return true;
}

}  // namespace

std::vector<Entry> findSnapshots(const std::wstring& root, bool includeDiscarded, const Session* own)
{
    std::vector<Entry> entries;
    const std::string ownFolder = own ? toFsPath(own->folder()) : std::string();
    for (const std::string& folder : sessionFolders(toFsPath(root))) {
        const bool isOwn = folder == ownFolder;
        // A shared lock: two editors starting at once both look; the one that runs keeps its own.
        files::FolderLock lock(folder, false);
        const bool live = isOwn || !lock.taken();
        std::map<unsigned, Generations> slots;
        for (const std::string& name : files::namesIn(folder)) {
            files::SlotFile f;
            if (!files::parseSlotFile(name, f)) continue;
            Generations& g = slots[f.slot];
            if (f.kind == files::SlotFile::Kind::snapshot) g.snapshots.insert(f.generation);
            else if (f.kind == files::SlotFile::Kind::description) g.descriptions.insert(f.generation);
            else g.discarded = true;
        }
        for (const auto& [slot, g] : slots) {
            // A running editor's documents are its own; what it discarded may be taken.
            if (g.discarded ? !includeDiscarded : live) continue;
            Entry entry;
            if (newestReadable(folder, slot, g, entry)) entries.push_back(std::move(entry));
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.description.takenAt > b.description.takenAt;
    });
    return entries;
}

bool restore(const Entry& entry, YarbMap& map, std::wstring& problem)
{
    YarbMap fresh;
    Description held;
    if (!readSnapshotFile(toFsPath(entry.location), fresh, held, problem)) return false;
    if (held.mapPath != entry.description.mapPath) {
        problem = wxString::Format(_("The recovery snapshot %s cannot be read: it belongs to another map than its "
                                     "description says."),
                                   entry.location)
                      .ToStdWstring();
        return false;
    }
    adoptDocument(map, fresh);
    return true;
}

void forget(const Entry& entry)
{
    std::string folder;
    unsigned slot = 0;
    if (!slotOf(entry, folder, slot)) return;
    files::removeSlot(folder, slot);
    // The folder of an editor that died goes with its last snapshot.
    files::FolderLock lock(folder, true);
    if (lock.taken() && !files::holdsSlots(folder)) files::removeFolder(folder);
}

void removeOldSessions(const std::wstring& root, int days)
{
    const time_t now = std::time(nullptr);
    for (const std::string& folder : sessionFolders(toFsPath(root))) {
        files::FolderLock lock(folder, true);
        struct stat st;
        if (lock.taken() && ::lstat(folder.c_str(), &st) == 0 && now - st.st_mtime > time_t(days) * 86400)
            files::removeFolder(folder);
    }
}

}  // namespace recovery
