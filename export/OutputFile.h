#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// A file opened for writing with its content replaced, written in binary (line ends are the
// caller's business). Remembers any failed write so the caller can tell a complete file from a
// truncated one.
class OutputFile {
public:
    explicit OutputFile(const std::wstring& path);
    // Writes to an already open stream (standard output) without owning it.
    explicit OutputFile(std::FILE* stream);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void write(const char* data, size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    // Flushes and closes; true when every byte reached the file.
    bool close();

private:
    std::FILE* file_ = nullptr;
    bool owned_ = true;
    bool failed_ = false;
};
