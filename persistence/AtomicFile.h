#pragma once
#include <string>

// Replaces a file only once its new content is complete: the content goes to a temporary file
// beside the target, which commit() renames over it. Until then the target (and its backup)
// stay exactly as they were; an uncommitted temporary file is removed.
class AtomicFile {
public:
    // `target` in the file system's encoding. A symbolic link is followed: the file it points
    // to is replaced and the link stays.
    explicit AtomicFile(const std::string& target);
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

    // Makes the written content durable and puts it in place of the target. With keepBackup,
    // an existing target first becomes target + ".bak", unless a file of that name exists.
    bool commit(bool keepBackup);

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
    bool notRegular_ = false;
};
