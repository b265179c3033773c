#pragma once
#include <cstdint>
#include <string>

// A log that only grows: opened for appending without following a symbolic link (a link or any
// other file that is not a regular one is left alone and nothing is written), created readable
// by its user only, with its folder when needed, and moved to "<name>.1<extension>" (replacing
// the older one) once it has grown past a limit. Writes that fail are lost without notice.
class LogFile {
public:
    static constexpr uint64_t defaultLimit = uint64_t(1) << 20;

    explicit LogFile(std::string path, uint64_t limit = defaultLimit);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void append(const std::string& bytes);

    // "log.txt" -> "log.1.txt".
    static std::string rotatedPath(const std::string& path);

private:
    void open();
    void close();

    std::string path_;
    uint64_t limit_;
    int fd_ = -1;
    uint64_t size_ = 0;
};
