#pragma once
#include <cstdint>
#include <functional>
#include <streambuf>
#include <string>
#include <vector>

// Wide-character stream buffer that decodes UTF-8 from an open file descriptor the way a
// Windows text-mode stream would hand it to the archive: CR LF becomes LF (a lone CR stays).
// Two encoded UTF-16 surrogate halves in a row, as files written where wchar_t has 16 bits
// hold them, become one character. Invalid UTF-8 ends the stream and is remembered.
class Utf8FileReader : public std::wstreambuf {
public:
    explicit Utf8FileReader(int fd);
    Utf8FileReader(const Utf8FileReader&) = delete;
    Utf8FileReader& operator=(const Utf8FileReader&) = delete;

    // Describes invalid input met so far, empty when there was none.
    const std::string& encodingError() const { return encodingError_; }
    int readError() const { return readError_; }
    // Told of every block read, with a negative share (how far the reader has come is not
    // known); when it returns false the stream ends there and cancelled() is true.
    void setProgress(const std::function<bool(double)>& progress) { progress_ = progress; }
    bool cancelled() const { return cancelled_; }
    // Every byte of the file has been read and handed on: a reader stopped here ran out of file.
    bool exhausted() const { return eof_ && byteBegin_ == byteEnd_ && !holding_ && gptr() == egptr(); }

protected:
    int_type underflow() override;

private:
    bool fill();
    void emit(uint32_t c);

    static constexpr size_t kBytes = 1 << 16;
    int fd_;
    std::vector<char> bytes_;
    size_t byteBegin_ = 0, byteEnd_ = 0;
    uint64_t consumed_ = 0;  // bytes decoded before bytes_[byteBegin_]
    bool eof_ = false;
    std::vector<wchar_t> chars_;
    uint32_t held_ = 0;  // a CR or a high surrogate waiting for the next character
    bool holding_ = false;
    std::string encodingError_;
    int readError_ = 0;
    std::function<bool(double)> progress_;
    bool cancelled_ = false;
};
