#pragma once
#include <memory>
#include <vector>

class AtomicFile;

// The files of one export: each is complete in its temporary file before any replaces its
// target, and commit() puts them all in place. A batch that goes uncommitted removes its files,
// so after any failure every previous file stays as it was.
class OutputBatch {
public:
    OutputBatch();
    ~OutputBatch();
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;

    // A finished file waiting to be put in place.
    void add(std::unique_ptr<AtomicFile> file);
    bool empty() const { return files_.empty(); }
    // Replaces the targets; a file that cannot be put in place is reported. True when all were.
    bool commit();

private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
};
