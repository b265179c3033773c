#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "recovery/Recovery.h"

// The files of session folders. A session folder, "session-XXXXXX" under the root, holds the
// file "lock", locked by its editor while it runs, and for each document the editor had open
// (its slot, numbered from 1) the generations of its snapshot, each a pair of files:
//   doc<slot>.<generation>.snapshot      the document (SnapshotFile.h)
//   doc<slot>.<generation>.description   what the recovery list shows, written after it
//   doc<slot>.discarded                  present when the document was closed without saving
// The two newest generations are kept, so a newest one that was cut short leaves the one before.
namespace recovery {
namespace files {

inline constexpr const char* sessionPrefix = "session-";
inline constexpr const char* lockName = "lock";

struct SlotFile {
    enum class Kind { snapshot, description, discarded };
    Kind kind = Kind::snapshot;
    unsigned slot = 0;
    uint64_t generation = 0;  // not for discarded
};
// What a file name of a session folder stands for; false for any other name.
bool parseSlotFile(const std::string& name, SlotFile& out);
std::string snapshotName(unsigned slot, uint64_t generation);
std::string descriptionName(unsigned slot, uint64_t generation);
std::string discardedName(unsigned slot);

// The names in `folder` but "." and "..", empty when it cannot be read.
std::vector<std::string> namesIn(const std::string& folder);
// Removes the files of `slot` in `folder`, the discarded mark included.
void removeSlot(const std::string& folder, unsigned slot);
// Removes the files of the generations of `slot` below `below`.
void removeGenerationsBelow(const std::string& folder, unsigned slot, uint64_t below);
// Whether `folder` holds a file of any slot.
bool holdsSlots(const std::string& folder);
// Removes the folder with every file in it.
void removeFolder(const std::string& folder);

// The lock of a session folder, taken without waiting. A folder whose lock can be taken belongs
// to no running editor (it was left by one that died); a folder without a lock file too.
class FolderLock {
public:
    FolderLock(const std::string& folder, bool exclusive);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool taken() const { return taken_; }

private:
    int fd_ = -1;
    bool taken_ = false;
};

// The description file's text: a first line naming the form, then "key=value" lines, UTF-8,
// with backslash, line feed and carriage return escaped.
std::string descriptionText(const Description& description);
bool parseDescription(const std::string& text, Description& description);

// A path of the file system as the program holds paths, and back.
std::wstring fromFsPath(const std::string& path);

}  // namespace files
}  // namespace recovery
