/*
 * Collects wide characters in a fixed array and turns them into UTF-8 bytes whenever the array
 * fills or a flush is requested. The bytes are written to the descriptor once at least kChars are
 * pending, or all at once on flushAll. The first write error is kept and makes later overflows,
 * syncs and flushes fail.
 */
#include "support/Utf8FileWriter.h"

#include <cerrno>

#include "model/FileBytes.h"

Utf8FileWriter::Utf8FileWriter(int fd) : fd_(fd)
{
    setp(chars_, chars_ + kChars);
    bytes_.reserve(kChars * 2);
}

bool Utf8FileWriter::dropLast(wchar_t c)
{
    // Only characters still in the array can be taken back; characters already encoded stay.
    if (pptr() == pbase() || pptr()[-1] != c) return false;
    pbump(-1);
    return true;
}

void Utf8FileWriter::encode()
{
    for (const wchar_t* p = pbase(); p != pptr(); ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        if (c < 0x80) {
            bytes_ += static_cast<char>(c);
            continue;
        }
        // Values above U+10FFFF become U+FFFD. For example, c = 0xE9 encodes as 0xC3 0xA9.
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x800) {
            bytes_ += static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            bytes_ += static_cast<char>(0xE0 | (c >> 12));
            bytes_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            bytes_ += static_cast<char>(0xF0 | (c >> 18));
            bytes_ += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        bytes_ += static_cast<char>(0x80 | (c & 0x3F));
    }
    setp(chars_, chars_ + kChars);
}

bool Utf8FileWriter::drain(bool all)
{
    encode();
    // Without `all`, the bytes are held until at least kChars of them are pending.
    if (!all && bytes_.size() < kChars) return true;
    if (writeAll(fd_, bytes_.data(), bytes_.size()) != bytes_.size()) {
        error_ = errno;
        return false;
    }
    bytes_.clear();
    return true;
}

Utf8FileWriter::int_type Utf8FileWriter::overflow(int_type c)
{
    if (error_ || !drain(false)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

bool Utf8FileWriter::flushAll()
{
    return !error_ && drain(true);
}
