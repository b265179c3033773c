/*
 * Reads whole regular files into memory under a byte limit, and writes buffers out in full, using
 * the POSIX calls directly. The size that readWholeFile reports for a refused file feeds
 * fileTooLargeMessage, which names the file and the excess.
 */
#include "model/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include <wx/intl.h>

#include "model/AutoPath.h"

bool readWholeFile(const std::wstring& path, std::string& bytes, uint64_t maxBytes, uint64_t* tooLarge)
{
    bytes.clear();
    if (tooLarge) *tooLarge = 0;
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the S_ISREG test below then
    // refuses anything that is not a regular file.
    const int fd = ::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && uint64_t(st.st_size) > maxBytes) {
        // Refused on what the file declares: a sparse file of gigabytes costs nothing here.
        if (tooLarge) *tooLarge = uint64_t(st.st_size);
        ok = false;
    }
    try {
        // The declared size is only a hint for reserve: the loop reads until read returns 0,
        // checking maxBytes chunk by chunk, so a file that grew is still bounded.
        if (ok) bytes.reserve(size_t(st.st_size));
        char chunk[65536];
        while (ok) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n == 0) break;
            ok = n > 0;
            if (ok && bytes.size() + size_t(n) > maxBytes) {
                if (tooLarge) *tooLarge = bytes.size() + size_t(n);
                ok = false;
            }
            if (ok) bytes.append(chunk, size_t(n));
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ::close(fd);
    // Swapping with an empty string frees the buffer as well as clearing it, so a refused file
    // leaves nothing allocated.
    if (!ok) std::string().swap(bytes);
    return ok;
}

wxString fileTooLargeMessage(const std::wstring& path, uint64_t size, uint64_t maxBytes)
{
    return wxString::Format(_("The file %s holds %llu bytes, %llu more than the %llu Yarb reads from one file."), path,
                            static_cast<unsigned long long>(size), static_cast<unsigned long long>(size - maxBytes),
                            static_cast<unsigned long long>(maxBytes));
}

size_t writeAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        // An interrupted write is tried again at the same offset.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            break;
        }
        done += size_t(n);
    }
    return done;
}
