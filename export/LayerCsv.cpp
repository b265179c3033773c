// Layer CSV files: one line per row of tile numbers, CR LF line ends.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

#include <wx/intl.h>
#include <wx/log.h>

#include "export/OutputFile.h"
#include "model/AutoPath.h"
#include "model/Layer.h"

namespace {

// Decimal digits of 0..999, left-aligned in four bytes, so the common small tile numbers are
// copied with one store instead of converted.
struct SmallNumbers {
    char digits[1000][4] = {};
    constexpr SmallNumbers()
    {
        for (int v = 0; v < 1000; ++v) {
            char* d = digits[v];
            int n = 0;
            if (v >= 100) d[n++] = char('0' + v / 100);
            if (v >= 10) d[n++] = char('0' + v / 10 % 10);
            d[n] = char('0' + v % 10);
        }
    }
};
constexpr SmallNumbers smallNumbers;

inline char* appendTile(char* out, uint32_t v)
{
    if (v < 1000) {
        std::memcpy(out, smallNumbers.digits[v], 4);  // the buffer always has room for the spare byte
        // The length comes from the value, not from memory, so consecutive cells do not wait on loads.
        return out + 1 + (v >= 10) + (v >= 100);
    }
    char digits[10];
    int n = 0;
    while (v) {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    }
    while (n) *out++ = digits[--n];
    return out;
}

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

class BadValue : public std::runtime_error {
public:
    explicit BadValue(const std::wstring& d) : std::runtime_error("bad CSV value"), description(d) {}
    std::wstring description;
};

inline bool isSeparator(char c)
{
    return c == ',' || c == ' ';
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

bool readWholeFile(const std::wstring& path, std::string& content)
{
    std::FILE* f = std::fopen(toFsPath(path).c_str(), "rb");
    if (!f) return false;
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        content.resize(static_cast<size_t>(st.st_size));
    // Read to the real end of the file even when it changed size meanwhile.
    size_t got = content.empty() ? 0 : std::fread(&content[0], 1, content.size(), f);
    if (got == content.size()) {
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, n), got += n;
    }
    content.resize(got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

bool Layer::exportCSVTo(const std::wstring& path) const
{
    OutputFile out(path);
    if (!out.isOpen()) {
        wxLogError(_("Error opening path %s to write CSV to."), path);
        return false;
    }
    const uint32_t w = matrix.width, h = matrix.height;
    if (w > 0 && h > 0) {
        // Rows are formatted into a buffer that is written whenever it fills up.
        constexpr size_t chunk = 256 * 1024;
        constexpr size_t perCell = 11;  // ten digits and a comma
        std::vector<char> buf(std::max<size_t>(chunk, size_t(w) * perCell + 2) + 4);
        char* const begin = buf.data();
        char* const limit = begin + buf.size() - 4;  // spare bytes for appendTile
        char* p = begin;
        const TileInfo* cell = matrix.array.data();
        for (uint32_t y = 0; y < h; ++y) {
            if (size_t(limit - p) < size_t(w) * perCell + 2) {
                out.write(begin, size_t(p - begin));
                p = begin;
            }
            p = appendTile(p, cell->tile);
            ++cell;
            for (uint32_t x = 1; x < w; ++x, ++cell) {
                *p++ = ',';
                p = appendTile(p, cell->tile);
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        out.write(begin, size_t(p - begin));
    }
    if (!out.close()) {
        wxLogError(_("Error writing to path %s: the file is incomplete."), path);
        return false;
    }
    return true;
}

bool Layer::importCSVFrom(const std::wstring& path)
{
    std::string text;
    if (!readWholeFile(path, text)) {
        wxLogError(_("Error opening path %s to read CSV from."), path);
        return false;
    }

    const size_t size = text.size();
    // A line feed after the end stops every scan below without a bounds check: each line ends
    // on a CR or LF, which is neither a digit nor a separator.
    text.push_back('\n');

    std::vector<uint32_t> values;
    values.reserve(size / 2 + 1);  // every value takes a byte and a separator
    std::vector<size_t> rowEnds;          // number of values read up to the end of each row
    uint32_t width = 0;
    bool warned = false;

    try {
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
            const char* p = lineStart;
            for (;;) {
                while (isSeparator(*p)) ++p;
                if (p == lineEnd) break;
                const char* tokenStart = p;
                // Fast path: up to nine digits, optionally signed, followed by a separator.
                const bool negative = *p == '-';
                if (negative || *p == '+') ++p;
                const char* digits = p;
                uint32_t v = 0;
                for (unsigned d; (d = static_cast<unsigned char>(*p) - 48u) <= 9 && p - digits < 9; ++p)
                    v = v * 10 + d;
                if (p == digits || (p != lineEnd && !isSeparator(*p))) {
                    // Longer numbers, leading zeros and anything that is no number.
                    while (p != lineEnd && !isSeparator(*p)) ++p;
                    if (!convertValue(tokenStart, p, v))
                        throw BadValue(describeBadValue(tokenStart, p, lineNumber));
                } else if (negative) {
                    v = 0u - v;
                }
                values.push_back(v);
            }

            const size_t count = values.size() - before;
            if (width == 0) {
                width = static_cast<uint32_t>(count);
            } else if (count != width) {
                width = std::max<uint32_t>(width, static_cast<uint32_t>(count));
                if (!warned) {
                    wxLogWarning(_("The CSV imported tilemap is not square! Right side irregularities will be "
                                   "padded with 0-index tiles. Path %s"),
                                 path);
                    warned = true;
                }
            }
            rowEnds.push_back(values.size());
            lineStart = lf ? lf + 1 : textEnd;
        }
    } catch (const BadValue& e) {
        wxLogError(_("Exception: %s"), e.description);
        return false;
    }

    if (rowEnds.empty() || width == 0) {
        wxLogWarning(_("Empty file %s"), path);
        return false;
    }

    const uint32_t height = static_cast<uint32_t>(rowEnds.size());
    try {
        // Only now is the layer's grid replaced; its storage is reused when large enough.
        const size_t total = size_t(width) * height;
        std::vector<TileInfo> cells;
        if (matrix.array.capacity() >= total) cells.swap(matrix.array);
        cells.clear();
        cells.resize(total);  // default cells; can only fail while the layer still holds its grid
        size_t from = 0;
        for (uint32_t y = 0; y < height; ++y) {
            TileInfo* row = cells.data() + size_t(y) * width;
            const size_t to = rowEnds[y];
            for (size_t i = from; i < to; ++i) (row++)->tile = values[i];  // a short row keeps tile 0 cells
            from = to;
        }
        matrix.array.swap(cells);
    } catch (const std::bad_alloc&) {
        wxLogError(_("Exception: %s"),
                   wxString::Format(_("not enough memory for a grid of %u x %u tiles"), width, height));
        return false;
    }
    matrix.width = width;
    matrix.height = height;
    return true;
}
