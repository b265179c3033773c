#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include <wx/string.h>

class AtomicFile;
class OutputBatch;

// A file written in binary (line ends are the caller's business) that replaces its target only
// once complete: the bytes go to a temporary file beside it, put in place by close(). A failed
// or abandoned file leaves the previous one as it was and no temporary file behind.
class OutputFile {
public:
    // With a batch, close() hands the finished file to it and the batch puts it in place.
    explicit OutputFile(const std::wstring& path, OutputBatch* batch = nullptr);
    // Writes to an already open stream (standard output) without owning it, in place.
    explicit OutputFile(std::FILE* stream);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const;
    void write(const char* data, size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    // Completes the file; true when every byte reached it (and, without a batch, it replaced
    // the target).
    bool close();
    // Why the file could not be written (errno), 0 when not known.
    int error() const { return error_; }
    // Why the file could not be opened, in the words a failed save uses.
    wxString openProblem() const;

private:
    std::unique_ptr<AtomicFile> file_;
    OutputBatch* batch_ = nullptr;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    bool notRegular_ = false;
    int error_ = 0;
};
