#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <wx/string.h>

class OutputBatch;

// Generated game files are 8-bit text with CR LF line ends, whatever the platform.

// The bytes of `text` as a generated file holds them: "\n" becomes CR LF, a character up to
// U+00FF becomes the byte of the same value, anything beyond becomes "?". Returns how many
// characters were replaced that way.
size_t encodeGeneratedText(const std::wstring& text, std::string& bytes);
// The same, appending to `bytes`.
size_t appendGeneratedText(std::string& bytes, std::wstring_view text);

// Writes `text` encoded as above to `path`, replacing the file once the new content is complete
// (with a batch: when the batch commits). When the file cannot be opened, reports
// `openErrorFormat` (holding one %s for the path) and the system's reason as an error; when a
// write fails, reports why;
// the previous file then stays. Replaced characters raise one warning naming the file.
bool writeGeneratedFile(const std::wstring& path, const std::wstring& text, const wxString& openErrorFormat,
                        OutputBatch* batch = nullptr);
// The same for text already encoded, `replaced` characters of it written as "?".
bool writeGeneratedBytes(const std::wstring& path, const std::string& bytes, size_t replaced,
                         const wxString& openErrorFormat, OutputBatch* batch = nullptr);

// The same for an open stream (standard output), written in place; `name` is what the messages
// call it.
bool writeGeneratedText(std::FILE* stream, const std::wstring& name, const std::wstring& text);

// Number formats of generated code, always the C way whatever the locale.
std::wstring decimalText(int64_t value);
// A percent value as a single-precision fraction with six decimals: 33 gives 0.330000.
std::wstring percentFractionText(int32_t percent);
// Two lower-case hexadecimal digits: 10 gives 0a.
std::wstring hexByteText(uint8_t value);
