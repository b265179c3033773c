#include "model/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "model/AutoPath.h"

bool readWholeFile(const std::wstring& path, std::string& bytes, uint64_t maxBytes)
{
    bytes.clear();
    const int fd = ::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= maxBytes;
    try {
        if (ok) bytes.reserve(size_t(st.st_size));
        char chunk[65536];
        while (ok) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n == 0) break;
            ok = n > 0 && bytes.size() + size_t(n) <= maxBytes;
            if (ok) bytes.append(chunk, size_t(n));
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ::close(fd);
    return ok;
}
