#pragma once
#include <streambuf>
#include <string>

// Wide-character stream buffer that encodes UTF-8 into an open file descriptor.
// Nothing reaches the file before flushAll(): a stream flush only keeps the text, so the
// last character written can still be taken back (dropLast).
class Utf8FileWriter : public std::wstreambuf {
public:
    explicit Utf8FileWriter(int fd);
    Utf8FileWriter(const Utf8FileWriter&) = delete;
    Utf8FileWriter& operator=(const Utf8FileWriter&) = delete;

    // Takes back the last character if it is `c`; returns whether it did.
    bool dropLast(wchar_t c);
    // Writes everything held so far; false (with errno in error()) when the file refused it.
    bool flushAll();
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override { return error_ ? -1 : 0; }

private:
    bool drain(bool all);
    void encode();

    static constexpr size_t kChars = 1 << 15;
    wchar_t chars_[kChars];
    std::string bytes_;
    int fd_;
    int error_ = 0;
};
