#include "export/OutputFile.h"

#include "model/AutoPath.h"

OutputFile::OutputFile(const std::wstring& path) : file_(std::fopen(toFsPath(path).c_str(), "wb")) {}

OutputFile::OutputFile(std::FILE* stream) : file_(stream), owned_(false) {}

OutputFile::~OutputFile()
{
    close();
}

void OutputFile::write(const char* data, size_t size)
{
    if (!file_ || failed_ || size == 0) return;
    if (std::fwrite(data, 1, size, file_) != size) failed_ = true;
}

bool OutputFile::close()
{
    if (!file_) return false;
    if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
    if (owned_ && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
