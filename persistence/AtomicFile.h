#pragma once
#include <string>

// Replaces a file only once its new content is complete: the content goes to a temporary file
// beside the target, which commit() renames over it. Until then the target (and its backup)
// stay exactly as they were; an uncommitted temporary file is removed.
class AtomicFile {
public:
    // `target` in the file system's encoding. A symbolic link is followed (the file it points
    // to is replaced and the link stays) unless followLinks is false: then a link is a file like
    // any other, which commitNew() never replaces.
    explicit AtomicFile(const std::string& target, bool followLinks = true);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false (with errno in error()) when the target is a directory
    // or the folder refuses a new file, or (notRegular()) when the target is a pipe, a device
    // or another special file.
    bool open();
    int fd() const { return fd_; }
    int error() const { return error_; }
    bool notRegular() const { return notRegular_; }
    // The file that is replaced, links followed.
    const std::string& target() const { return target_; }

    // Writes all of `size` bytes; false with error() when the file system refuses some.
    bool write(const char* data, size_t size);
    // Makes the written content durable and closes the temporary file, which still waits for
    // commit(). Called by commit() when not called before.
    bool finish();
    // Puts the written content in place of the target. With keepBackup, an existing target
    // first becomes target + ".bak", unless a file of that name exists.
    bool commit(bool keepBackup);
    // Puts the content in place only when nothing has the target's name; otherwise false with
    // error() EEXIST, and the temporary file goes with this object.
    bool commitNew();

private:
    bool place(bool replace);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
    bool notRegular_ = false;
};
