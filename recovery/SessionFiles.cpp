/*
 * Names, lists, removes and parses the files of a session folder, and writes and reads the
 * description text. snapshotName, descriptionName and discardedName build file names that
 * parseSlotFile reads back. The removal helpers scan namesIn and pick files by parsed slot and
 * generation, so only removeFolder removes names parseSlotFile rejects. A description is a header
 * line and key=value lines, escaped on writing and unescaped on reading, with numbers read by
 * digit-only parsers that reject overflow. FolderLock tries another session's lock file without
 * waiting.
 */
#include "recovery/SessionFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <wx/string.h>

namespace recovery {
namespace files {

namespace {

constexpr const char* kDescriptionHeader = "Yarb recovery description 1";

// Digits only, no sign, no overflow.
bool parseNumber(const std::string& s, size_t& at, uint64_t& out)
{
    // On return `at` is past the digits read; false when there were none.
    const size_t start = at;
    out = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        const uint64_t digit = static_cast<uint64_t>(s[at] - '0');
        // Rejects before overflowing: with out = 1844674407370955161, digit 5 gives (UINT64_MAX -
        // 5) / 10 = 1844674407370955161, accepted as UINT64_MAX, while digit 6 gives
        // 1844674407370955160, rejected.
        if (out > (UINT64_MAX - digit) / 10) return false;
        out = out * 10 + digit;
        ++at;
    }
    return at > start;
}

bool parseNumber(const std::string& s, uint64_t& out)
{
    size_t at = 0;
    // The whole string must be digits, so "" and "12x" fail.
    return parseNumber(s, at, out) && at == s.size();
}

bool parseSigned(const std::string& s, int64_t& out)
{
    const bool negative = !s.empty() && s[0] == '-';
    uint64_t magnitude = 0;
    if (!parseNumber(negative ? s.substr(1) : s, magnitude)) return false;
    // A negative value may reach 2^63, so INT64_MIN parses; "-" and "--1" fail in parseNumber.
    if (magnitude > (negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))) return false;
    // Negating in unsigned arithmetic turns 2^63 into INT64_MIN without signed overflow.
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Escaping line breaks keeps each value on its own line; '=' needs none, as parsing splits at the
// first one.
std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

bool unescaped(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A trailing lone backslash or an unknown escape fails the whole description.
        if (++i == s.size()) return false;
        if (s[i] == '\\') out += '\\';
        else if (s[i] == 'n') out += '\n';
        else if (s[i] == 'r') out += '\r';
        else return false;
    }
    return true;
}

std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

}  // namespace

bool parseSlotFile(const std::string& name, SlotFile& out)
{
    if (name.compare(0, 3, "doc") != 0) return false;
    size_t at = 3;
    uint64_t slot = 0;
    // "doc2.15.snapshot" gives slot 2; slot 0, a slot above UINT32_MAX and a name without the dot
    // are rejected.
    if (!parseNumber(name, at, slot) || slot == 0 || slot > UINT32_MAX || at == name.size() || name[at] != '.')
        return false;
    out.slot = static_cast<unsigned>(slot);
    ++at;
    if (name.compare(at, std::string::npos, "discarded") == 0) {
        out.kind = SlotFile::Kind::discarded;
        out.generation = 0;
        return true;
    }
    // Generation 0 is rejected, matching Session's generations, which start at 1;
    // "doc2.15.snapshot" gives generation 15.
    if (!parseNumber(name, at, out.generation) || out.generation == 0) return false;
    const std::string rest = name.substr(at);
    if (rest == ".snapshot") out.kind = SlotFile::Kind::snapshot;
    else if (rest == ".description") out.kind = SlotFile::Kind::description;
    else return false;
    return true;
}

std::string snapshotName(unsigned slot, uint64_t generation)
{
    return "doc" + std::to_string(slot) + "." + std::to_string(generation) + ".snapshot";
}

std::string descriptionName(unsigned slot, uint64_t generation)
{
    return "doc" + std::to_string(slot) + "." + std::to_string(generation) + ".description";
}

std::string discardedName(unsigned slot)
{
    return "doc" + std::to_string(slot) + ".discarded";
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

namespace {

template <class Pick>
void removeFiles(const std::string& folder, unsigned slot, Pick pick)
{
    for (const std::string& name : namesIn(folder)) {
        SlotFile f;
        // Files of other slots and names that do not parse are left alone.
        if (parseSlotFile(name, f) && f.slot == slot && pick(f)) ::unlink((folder + "/" + name).c_str());
    }
}

}  // namespace

void removeSlot(const std::string& folder, unsigned slot)
{
    removeFiles(folder, slot, [](const SlotFile&) { return true; });
}

void removeGenerationsBelow(const std::string& folder, unsigned slot, uint64_t below)
{
    // The discarded mark has generation 0, so it is excluded by kind, not by number.
    removeFiles(folder, slot,
                [&](const SlotFile& f) { return f.kind != SlotFile::Kind::discarded && f.generation < below; });
}

bool holdsSlots(const std::string& folder)
{
    SlotFile f;
    for (const std::string& name : namesIn(folder))
        if (parseSlotFile(name, f)) return true;
    return false;
}

void removeFolder(const std::string& folder)
{
    // The program makes nothing but plain files in a session folder.
    for (const std::string& name : namesIn(folder)) ::unlink((folder + "/" + name).c_str());
    ::rmdir(folder.c_str());
}

FolderLock::FolderLock(const std::string& folder, bool exclusive)
{
    fd_ = ::open((folder + "/" + lockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) {
        // A missing lock file counts as taken; any other failure to open counts as not taken.
        taken_ = errno == ENOENT;
        return;
    }
    // LOCK_NB makes this fail at once while a running editor holds its exclusive lock.
    taken_ = ::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);
}

std::string descriptionText(const Description& d)
{
    std::string s = std::string(kDescriptionHeader) + "\n";
    s += "mapPath=" + escaped(utf8(d.mapPath)) + "\n";
    s += "mapName=" + escaped(utf8(d.mapName)) + "\n";
    s += "mapFileExists=" + std::string(d.mapFile.exists ? "1" : "0") + "\n";
    s += "mapFileSize=" + std::to_string(d.mapFile.size) + "\n";
    s += "mapFileModifiedNs=" + std::to_string(d.mapFile.modifiedNs) + "\n";
    s += "takenAt=" + std::to_string(d.takenAt) + "\n";
    s += "undoSteps=" + std::to_string(d.undoSteps) + "\n";
    s += "yarbVersion=" + escaped(d.yarbVersion) + "\n";
    return s;
}

bool parseDescription(const std::string& text, Description& d)
{
    d = Description();
    size_t at = text.find('\n');
    // The first line must equal the header exactly.
    if (at == std::string::npos || text.compare(0, at, kDescriptionHeader) != 0) return false;
    bool hasPath = false, hasTime = false;
    // `at` is on the last newline read; the loop ends when the text ends right after one.
    while (++at < text.size()) {
        const size_t end = text.find('\n', at);
        // A last line without its newline means the file was cut short.
        if (end == std::string::npos) return false;  // cut short
        const std::string line = text.substr(at, end - at);
        at = end;
        const size_t eq = line.find('=');
        // Lines without '=' fail, while unknown keys are skipped and leave ok true.
        if (eq == std::string::npos) return false;
        const std::string key = line.substr(0, eq);
        std::string value;
        if (!unescaped(line.substr(eq + 1), value)) return false;
        uint64_t number = 0;
        bool ok = true;
        if (key == "mapPath") {
            d.mapPath = wxString::FromUTF8(value).ToStdWstring();
            hasPath = true;
        } else if (key == "mapName") {
            d.mapName = wxString::FromUTF8(value).ToStdWstring();
        } else if (key == "mapFileExists") {
            ok = value == "0" || value == "1";
            d.mapFile.exists = value == "1";
        } else if (key == "mapFileSize") {
            ok = parseNumber(value, d.mapFile.size);
        } else if (key == "mapFileModifiedNs") {
            ok = parseSigned(value, d.mapFile.modifiedNs);
        } else if (key == "takenAt") {
            ok = parseSigned(value, d.takenAt);
            hasTime = ok;
        } else if (key == "undoSteps") {
            ok = parseNumber(value, number);
            d.undoSteps = number;
        } else if (key == "yarbVersion") {
            d.yarbVersion = value;
        }
        if (!ok) return false;
    }
    // Only mapPath and takenAt are required: "mapPath=" and "takenAt=0" after the header read as
    // an unnamed map, with the other fields at their defaults.
    return hasPath && hasTime;
}

std::wstring fromFsPath(const std::string& path)
{
    return wxString::FromUTF8(path).ToStdWstring();
}

}  // namespace files
}  // namespace recovery
