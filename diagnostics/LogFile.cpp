#include "diagnostics/LogFile.h"

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FileBytes.h"

namespace {

// Makes the folders leading to `path`, private to the user where new.
void makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

}  // namespace

LogFile::LogFile(std::string path, uint64_t limit) : path_(std::move(path)), limit_(limit)
{
    open();
}

LogFile::~LogFile()
{
    close();
}

std::string LogFile::rotatedPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1)) return path + ".1";
    return path.substr(0, dot) + ".1" + path.substr(dot);
}

void LogFile::open()
{
    if (path_.empty()) return;
    makeFolders(path_);
    // No link is followed and a pipe never blocks the program: anything but a regular file is refused.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return;
    }
    size_ = static_cast<uint64_t>(st.st_size);
}

void LogFile::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void LogFile::append(const std::string& bytes)
{
    if (fd_ < 0 || bytes.empty()) return;
    if (size_ >= limit_) {
        // The older log makes room; a rename replaces a link of that name, never what it points to.
        close();
        ::rename(path_.c_str(), rotatedPath(path_).c_str());
        open();
        if (fd_ < 0) return;
    }
    size_ += writeAll(fd_, bytes.data(), bytes.size());
}
