/*
 * Writes either to an AtomicFile at a path or to a borrowed stdio stream. Errors stick in failed_
 * and error_, so write stops at the first one and close reports it. With a batch, close finishes
 * the file and hands it over; without one, close commits it itself.
 */
#include "export/OutputFile.h"

#include <cstring>

#include <wx/intl.h>

#include "export/OutputBatch.h"
#include "model/AutoPath.h"
#include "persistence/AtomicFile.h"

OutputFile::OutputFile(const std::wstring& path, OutputBatch* batch)
    : file_(std::make_unique<AtomicFile>(toFsPath(path))), batch_(batch)
{
    // On failure the AtomicFile is dropped, so isOpen() is false and openProblem() reads the saved
    // errno and notRegular flag.
    if (!file_->open()) {
        error_ = file_->error();
        notRegular_ = file_->notRegular();
        file_.reset();
    }
}

wxString OutputFile::openProblem() const
{
    if (notRegular_) return _("Not a regular file");
    return wxString::FromUTF8(std::strerror(error_));
}

OutputFile::OutputFile(std::FILE* stream) : stream_(stream) {}

OutputFile::~OutputFile() = default;  // an unfinished temporary file goes with its AtomicFile

bool OutputFile::isOpen() const
{
    return file_ != nullptr || stream_ != nullptr;
}

void OutputFile::write(const char* data, size_t size)
{
    if (failed_ || size == 0) return;
    if (file_) {
        if (!file_->write(data, size)) {
            failed_ = true;
            error_ = file_->error();
        }
    } else if (stream_) {
        if (std::fwrite(data, 1, size, stream_) != size) failed_ = true;
    }
}

bool OutputFile::close()
{
    // The stream is flushed but not closed because it is borrowed; clearing stream_ makes a later
    // close return false.
    if (stream_) {
        if (std::fflush(stream_) != 0 || std::ferror(stream_)) failed_ = true;
        stream_ = nullptr;
        return !failed_;
    }
    if (!file_) return false;
    // Moving file_ into a local destroys the AtomicFile on any early return, and makes a second
    // close find nothing and return false.
    std::unique_ptr<AtomicFile> file = std::move(file_);
    if (failed_) return false;
    const bool done = batch_ ? file->finish() : file->commit(false);
    if (!done) {
        failed_ = true;
        error_ = file->error();
        return false;
    }
    if (batch_) batch_->add(std::move(file));
    return true;
}
