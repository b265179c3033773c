#include "export/CsvText.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/string.h>

namespace {

// Why a CSV value was refused, naming the value as it stands in the file and its line.
std::wstring describeBadValue(const char* begin, const char* end, size_t line)
{
    std::wstring shown;
    for (const char* p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') shown += L"\\r";
        else if (c == '\t') shown += L"\\t";
        else if (c < 0x20) shown += wxString::Format("\\x%02x", c).ToStdWstring();
        else shown += static_cast<wchar_t>(c);
    }
    return wxString::Format(_("\"%s\" on line %zu is not a whole number from -2147483648 to 2147483647"), shown,
                            line)
        .ToStdWstring();
}

template <bool tabs>
inline bool isSeparator(char c)
{
    return c == ',' || c == ' ' || (tabs && c == '\t');
}

// Converts [p, e) as a whole signed 32-bit decimal number: an optional sign, then digits only.
inline bool convertValue(const char* p, const char* e, uint32_t& out)
{
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    if (p == e) return false;
    uint64_t v = 0;
    for (; p != e; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d > 9) return false;
        v = v * 10 + d;
        if (v > 2147483648ull) return false;
    }
    if (!negative && v > 2147483647ull) return false;
    // Stored with the bits of the signed number, so -1 becomes the largest tile number.
    out = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(v)) : static_cast<uint32_t>(v);
    return true;
}

template <bool tabs>
bool readRows(std::string& text, CsvRows& rows, std::wstring& badValue, uint64_t maxCells)
{
    const size_t size = text.size();
    // A line feed after the end stops every scan below without a bounds check: each line ends
    // on a CR or LF, which is neither a digit nor a separator. It goes again at the end.
    text.push_back('\n');
    struct Sentinel {
        std::string& text;
        size_t size;
        ~Sentinel() { text.resize(size); }
    } sentinel{text, size};

    std::vector<uint32_t>& values = rows.values;
    values.clear();
    values.reserve(std::min<uint64_t>(size / 2 + 1, maxCells));  // every value takes a byte and a separator
    rows.rowEnds.clear();
    uint32_t& width = rows.width;
    width = 0;
    rows.height = 0;
    rows.tooLarge = false;
    rows.ragged = CsvRows::Ragged();
    uint64_t widthRow = 0;
    // Past the allowed cells the rest is only measured, so the message can say by how much.
    bool& measuring = rows.tooLarge;
    uint64_t counted = 0;

    const char* const textEnd = text.data() + size;
    const char* lineStart = text.data();
    size_t lineNumber = 0;
    while (lineStart < textEnd) {
        ++lineNumber;
        const char* lf = static_cast<const char*>(std::memchr(lineStart, '\n', size_t(textEnd - lineStart)));
        const char* lineEnd = lf ? lf : textEnd;
        // Text mode: a CR right before the LF belongs to the line break; any other CR is data.
        if (lf && lineEnd > lineStart && lineEnd[-1] == '\r') --lineEnd;

        const size_t before = values.size();
        counted = 0;
        const char* p = lineStart;
        for (;;) {
            while (isSeparator<tabs>(*p)) ++p;
            if (p == lineEnd) break;
            if (!measuring && values.size() >= maxCells) measuring = true;
            if (measuring) {
                while (p != lineEnd && !isSeparator<tabs>(*p)) ++p;
                ++counted;
                continue;
            }
            const char* tokenStart = p;
            // Fast path: up to nine digits, optionally signed, followed by a separator.
            const bool negative = *p == '-';
            if (negative || *p == '+') ++p;
            const char* digits = p;
            uint32_t v = 0;
            for (unsigned d; (d = static_cast<unsigned char>(*p) - 48u) <= 9 && p - digits < 9; ++p) v = v * 10 + d;
            if (p == digits || (p != lineEnd && !isSeparator<tabs>(*p))) {
                // Longer numbers, leading zeros and anything that is no number.
                while (p != lineEnd && !isSeparator<tabs>(*p)) ++p;
                if (!convertValue(tokenStart, p, v)) {
                    badValue = describeBadValue(tokenStart, p, lineNumber);
                    return false;
                }
            } else if (negative) {
                v = 0u - v;
            }
            values.push_back(v);
        }

        const size_t count = values.size() - before + counted;
        if (width == 0) {
            width = static_cast<uint32_t>(count);
            if (count > 0) widthRow = lineNumber;
        } else if (count != width) {
            if (rows.ragged.row == 0) rows.ragged = CsvRows::Ragged{lineNumber, count, widthRow, width};
            width = std::max<uint32_t>(width, static_cast<uint32_t>(count));
        }
        ++rows.height;
        // Rows before the first value count as one cell each: they become rows of the grid.
        if (!measuring && rows.height * std::max<uint64_t>(width, 1) > maxCells) measuring = true;
        if (!measuring) rows.rowEnds.push_back(values.size());
        lineStart = lf ? lf + 1 : textEnd;
    }
    if (measuring) {
        std::vector<uint32_t>().swap(values);
        std::vector<size_t>().swap(rows.rowEnds);
    }
    return true;
}

}  // namespace

std::string tileCsv(const TileInfo* cells, uint32_t width, uint32_t height, size_t stride)
{
    std::string text;
    if (width == 0 || height == 0) return text;
    text.resize(size_t(width) * 11 * height + 2 * size_t(height) + 4);  // ten digits and a comma per cell
    char* p = &text[0];
    for (uint32_t y = 0; y < height; ++y) {
        const TileInfo* row = cells + size_t(y) * stride;
        p = appendTileNumber(p, row[0].tile);
        for (uint32_t x = 1; x < width; ++x) {
            *p++ = ',';
            p = appendTileNumber(p, row[x].tile);
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    text.resize(size_t(p - text.data()));
    return text;
}

bool readCsvRows(std::string& text, bool tabsSeparate, CsvRows& rows, std::wstring& badValue, uint64_t maxCells)
{
    return tabsSeparate ? readRows<true>(text, rows, badValue, maxCells) : readRows<false>(text, rows, badValue, maxCells);
}
