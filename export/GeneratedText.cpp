/*
 * Encodes generated text as 8-bit bytes with CR LF line ends and writes them either to a path,
 * through `OutputFile` and an optional batch, or to an open stream. Both kinds of write end in
 * `writeEncoded`. `writeEncoded` reports a failed close and warns about replaced characters only
 * after a successful write. The number formatters use `std::to_chars`, so their output does not
 * depend on the locale.
 */
#include "export/GeneratedText.h"

#include <charconv>
#include <cstring>

#include <wx/intl.h>
#include <wx/log.h>

#include "export/OutputFile.h"

namespace {

void warnReplaced(const std::wstring& name, size_t replaced)
{
    if (replaced > 0)
        wxLogWarning(_("Some characters could not be written as 8-bit text and were replaced by \"?\" in %s"),
                     name);
}

// `inPlace` marks a stream written directly: a failed close there leaves a partial file rather
// than the previous one.
bool writeEncoded(OutputFile& out, const std::wstring& name, const std::string& bytes, size_t replaced, bool inPlace)
{
    out.write(bytes);
    if (!out.close()) {
        if (inPlace) wxLogError(_("Error writing to path %s: the file is incomplete."), name);
        else
            wxLogError(_("Error writing to path %s: %s. The previous file is unchanged."), name,
                       wxString::FromUTF8(std::strerror(out.error())));
        return false;
    }
    warnReplaced(name, replaced);
    return true;
}

// `to_chars` writes only ASCII, so widening byte by byte keeps each character.
std::wstring widen(const char* begin, const char* end)
{
    return std::wstring(begin, end);
}

}  // namespace

size_t encodeGeneratedText(const std::wstring& text, std::string& bytes)
{
    bytes.clear();
    return appendGeneratedText(bytes, text);
}

size_t appendGeneratedText(std::string& bytes, std::wstring_view text)
{
    size_t replaced = 0;
    const size_t start = bytes.size();
    // The worst case is all newlines, at two bytes each. For example, "a\nb" reserves 6 bytes,
    // fills 4, and the resize below trims the rest.
    bytes.resize(start + 2 * text.size());  // room for a CR before every character
    char* out = &bytes[0] + start;
    for (wchar_t c : text) {
        if (c == L'\n') {
            *out++ = '\r';
            *out++ = '\n';
        } else if (static_cast<uint32_t>(c) <= 0xFF) {
            *out++ = static_cast<char>(static_cast<unsigned char>(c));
        } else {
            *out++ = '?';
            ++replaced;
        }
    }
    bytes.resize(size_t(out - bytes.data()));
    return replaced;
}

bool writeGeneratedFile(const std::wstring& path, const std::wstring& text, const wxString& openErrorFormat,
                        OutputBatch* batch)
{
    std::string bytes;
    const size_t replaced = encodeGeneratedText(text, bytes);
    return writeGeneratedBytes(path, bytes, replaced, openErrorFormat, batch);
}

bool writeGeneratedBytes(const std::wstring& path, const std::string& bytes, size_t replaced,
                         const wxString& openErrorFormat, OutputBatch* batch)
{
    OutputFile out(path, batch);
    if (!out.isOpen()) {
        // The system's reason on a line of its own, as a failed save gives it.
        wxLogError("%s\n%s", wxString::Format(openErrorFormat, path), out.openProblem());
        return false;
    }
    return writeEncoded(out, path, bytes, replaced, false);
}

bool writeGeneratedText(std::FILE* stream, const std::wstring& name, const std::wstring& text)
{
    std::string bytes;
    const size_t replaced = encodeGeneratedText(text, bytes);
    OutputFile out(stream);
    return writeEncoded(out, name, bytes, replaced, true);
}

std::wstring decimalText(int64_t value)
{
    // 24 bytes hold the longest int64 text, which is 20 characters with the sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return widen(buf, r.ptr);
}

std::wstring percentFractionText(int32_t percent)
{
    // 33 becomes 0.33f, which is written as "0.330000".
    const float fraction = static_cast<float>(percent) / 100.0f;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, fraction, std::chars_format::fixed, 6);
    return widen(buf, r.ptr);
}

std::wstring hexByteText(uint8_t value)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    // The high nibble gives the first digit. For example, 171 (0xAB) gives "ab".
    return {digits[value >> 4], digits[value & 0xF]};
}
