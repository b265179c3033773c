/*
 * Decodes UTF-8 from a file descriptor into wide characters on demand. When the get area is used
 * up, underflow calls fill, which reads blocks of up to kBytes, decodes every complete sequence
 * into chars_ and points the get area at them. CR and high surrogates go through emit, which holds
 * one back until the next character shows whether the two combine. Encoding errors, read errors
 * and cancels are sticky: once one is set, fill returns false and the stream ends.
 */
#include "persistence/Utf8FileReader.h"

#include <cerrno>

#include <unistd.h>

Utf8FileReader::Utf8FileReader(int fd) : fd_(fd), bytes_(kBytes)
{
    chars_.reserve(kBytes + 2);
    // An empty get area makes the first read call underflow.
    setg(nullptr, nullptr, nullptr);
}

void Utf8FileReader::emit(uint32_t c)
{
    if (holding_) {
        const uint32_t h = held_;
        holding_ = false;
        // A held CR followed by LF gives one LF, and a held 0xD800 followed by 0xDC01 gives
        // 0x10000 + (0 << 10) + 1 = 0x10001; in any other case the held value goes out alone
        // before c.
        if (h == '\r' && c == '\n') {
            chars_.push_back(L'\n');
            return;
        }
        if (h >= 0xD800 && h <= 0xDBFF && c >= 0xDC00 && c <= 0xDFFF) {
            chars_.push_back(static_cast<wchar_t>(0x10000 + ((h - 0xD800) << 10) + (c - 0xDC00)));
            return;
        }
        chars_.push_back(static_cast<wchar_t>(h));
    }
    if (c == '\r' || (c >= 0xD800 && c <= 0xDBFF)) {
        held_ = c;
        holding_ = true;
        return;
    }
    chars_.push_back(static_cast<wchar_t>(c));
}

bool Utf8FileReader::fill()
{
    chars_.clear();
    while (chars_.empty()) {
        if (!encodingError_.empty() || readError_ || cancelled_) return false;
        // Keep an incomplete sequence at the front and read more after it.
        const size_t left = byteEnd_ - byteBegin_;
        // Four bytes is the longest sequence, so more is read only when fewer than four remain,
        // after the leftover bytes have been moved to the front.
        if (!eof_ && left < 4) {
            for (size_t i = 0; i < left; ++i) bytes_[i] = bytes_[byteBegin_ + i];
            byteBegin_ = 0;
            byteEnd_ = left;
            ssize_t n;
            do {
                n = ::read(fd_, bytes_.data() + byteEnd_, bytes_.size() - byteEnd_);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                readError_ = errno;
                return false;
            }
            if (n == 0) eof_ = true;
            // Each block read reports -1 as its share, and a refusal drops the block before its
            // bytes are added.
            if (progress_ && !progress_(-1)) {
                cancelled_ = true;
                return false;
            }
            byteEnd_ += static_cast<size_t>(n);
        }
        if (byteBegin_ == byteEnd_) {
            if (!eof_) continue;
            // At the end of the file a held character is released once; the call after that ends
            // the stream.
            if (holding_) {
                chars_.push_back(static_cast<wchar_t>(held_));
                holding_ = false;
                break;
            }
            return false;
        }
        const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes_.data());
        size_t i = byteBegin_;
        while (i < byteEnd_) {
            const unsigned c0 = b[i];
            // Fast path for ASCII when nothing is held; a CR, or any character that follows a held
            // one, must go through emit.
            if (c0 < 0x80 && c0 != '\r' && !holding_) {
                chars_.push_back(static_cast<wchar_t>(c0));
                ++i;
                continue;
            }
            if (c0 < 0x80) {
                emit(c0);
                ++i;
                continue;
            }
            size_t len;
            uint32_t c, min;
            // The lead byte gives the length and the smallest value that length may encode, so
            // overlong forms fail: C0 80 decodes to 0, which is below 0x80.
            if ((c0 & 0xE0) == 0xC0) {
                len = 2, c = c0 & 0x1F, min = 0x80;
            } else if ((c0 & 0xF0) == 0xE0) {
                len = 3, c = c0 & 0x0F, min = 0x800;
            } else if ((c0 & 0xF8) == 0xF0) {
                len = 4, c = c0 & 0x07, min = 0x10000;
            } else {
                encodingError_ = "invalid UTF-8 at byte " + std::to_string(consumed_ + (i - byteBegin_));
                break;
            }
            if (i + len > byteEnd_) {
                if (!eof_) break;  // the rest arrives with the next read
                encodingError_ = "the file ends inside a UTF-8 sequence";
                break;
            }
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                if ((b[i + k] & 0xC0) != 0x80) ok = false;
                c = (c << 6) | (b[i + k] & 0x3F);
            }
            if (!ok || c < min || c > 0x10FFFF) {
                encodingError_ = "invalid UTF-8 at byte " + std::to_string(consumed_ + (i - byteBegin_));
                break;
            }
            emit(c);
            i += len;
        }
        consumed_ += i - byteBegin_;
        byteBegin_ = i;
        // Characters decoded before an error are still handed on, and the error ends the stream at
        // the next fill.
        if (!encodingError_.empty() && chars_.empty()) return false;
        if (!encodingError_.empty()) break;
    }
    setg(chars_.data(), chars_.data(), chars_.data() + chars_.size());
    return true;
}

Utf8FileReader::int_type Utf8FileReader::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!fill()) return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}
