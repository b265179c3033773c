#include "persistence/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FileBytes.h"

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a chain of symbolic links ends at (which need not exist yet).
std::string followLinks(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) return path;
        std::string dest(buf.data(), static_cast<size_t>(n));
        path = (!dest.empty() && dest[0] == '/') ? dest : folderOf(path) + "/" + dest;
    }
    return path;
}

// The temporary file's name: the target's, hidden and marked, cut short (at a character's start)
// where the whole would pass the file system's limit on a name.
std::string temporaryName(const std::string& name)
{
    constexpr size_t marks = 8;  // "." before, ".XXXXXX" after
    size_t keep = name.size();
    if (keep + marks > NAME_MAX) {
        keep = NAME_MAX - marks;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + ".XXXXXX";
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives `from` the name `to` unless something already has that name.
void makeBackup(const std::string& from, const std::string& to)
{
    // A hard link keeps the target in place until the new content replaces it.
    if (::link(from.c_str(), to.c_str()) == 0 || errno == EEXIST) return;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 || errno == EEXIST) return;
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) != 0 && errno == ENOENT) ::rename(from.c_str(), to.c_str());
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target, bool follow) : target_(follow ? followLinks(target) : target) {}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFile::open()
{
    struct stat st;
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error_ = EISDIR;
        return false;
    }
    // A pipe or a device would be replaced by a plain file.
    if (exists && !S_ISREG(st.st_mode)) {
        notRegular_ = true;
        return false;
    }
    const size_t slash = target_.rfind('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (name.empty()) {
        error_ = EISDIR;
        return false;
    }
    std::string tmpl = (slash == std::string::npos ? std::string() : target_.substr(0, slash + 1)) + temporaryName(name);
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fd_ = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    temp_ = buf.data();
    // The new file gets the permission bits the old one had, or those of any new file.
    ::fchmod(fd_, exists ? (st.st_mode & 07777) : newFileMode());
    return true;
}

bool AtomicFile::write(const char* data, size_t size)
{
    if (fd_ < 0) return false;
    if (writeAll(fd_, data, size) == size) return true;
    error_ = errno;
    return false;
}

bool AtomicFile::finish()
{
    if (fd_ < 0) return !temp_.empty() && error_ == 0;
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0) {
        error_ = errno;
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool AtomicFile::commit(bool keepBackup)
{
    if (!finish()) return false;
    struct stat st;
    if (keepBackup && ::stat(target_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) makeBackup(target_, target_ + ".bak");
    return place(true);
}

bool AtomicFile::commitNew()
{
    return finish() && place(false);
}

bool AtomicFile::place(bool replace)
{
    if (committed_) return true;
    if (replace) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            error_ = errno;
            return false;
        }
    } else {
        bool placed = false;
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
            placed = true;
        } else if (errno != EINVAL && errno != ENOSYS) {
            error_ = errno;
            return false;
        }
#endif
        // A file system without that rename: a second name for the file, made only when free.
        if (!placed) {
            if (::link(temp_.c_str(), target_.c_str()) != 0) {
                error_ = errno;
                return false;
            }
            ::unlink(temp_.c_str());
        }
    }
    committed_ = true;
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
