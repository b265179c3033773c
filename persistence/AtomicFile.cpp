#include "persistence/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

AtomicFile::AtomicFile(const std::string& target) : target_(followLinks(target)) {}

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
    std::string tmpl = (slash == std::string::npos ? std::string() : target_.substr(0, slash + 1)) + "." + name + ".XXXXXX";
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

bool AtomicFile::commit(bool keepBackup)
{
    if (fd_ < 0) return false;
    if (::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    if (::close(fd_) != 0) {
        fd_ = -1;
        error_ = errno;
        return false;
    }
    fd_ = -1;
    struct stat st;
    if (keepBackup && ::stat(target_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) makeBackup(target_, target_ + ".bak");
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    committed_ = true;
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
