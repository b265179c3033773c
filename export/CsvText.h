#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/TileInfo.h"

// The tile-number text shared by the layer CSV files and the clipboard: rows of decimal tile
// numbers, CR LF after every row.

namespace csvText {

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
inline constexpr SmallNumbers smallNumbers;

}  // namespace csvText

// Writes the decimal digits of v at `out` and returns the end; the buffer needs four spare bytes.
inline char* appendTileNumber(char* out, uint32_t v)
{
    if (v < 1000) {
        std::memcpy(out, csvText::smallNumbers.digits[v], 4);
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

// The tile numbers of a width x height block of cells (rows `stride` cells apart) as CSV rows.
std::string tileCsv(const TileInfo* cells, uint32_t width, uint32_t height, size_t stride);

// The values read from CSV text: row y holds the values from rowEnds[y - 1] (0 for the first
// row) to rowEnds[y]; width is the longest row. A grid of more than the allowed cells is only
// measured: tooLarge, with the grid's whole width and height, and no values.
struct CsvRows {
    std::vector<uint32_t> values;
    std::vector<size_t> rowEnds;
    uint32_t width = 0;
    bool tooLarge = false;
    uint64_t height = 0;  // the number of rows, also when tooLarge
    // The first row whose length differs from the width before it (rows count from 1; 0: all
    // rows alike), its number of values, and the first row with values, which set that width.
    struct Ragged {
        uint64_t row = 0;
        uint64_t count = 0;
        uint64_t widthRow = 0;
        uint64_t width = 0;
    } ragged;
};

// Reads rows of values: a line ends at LF (a CR right before it belongs to the line break, any
// other CR is data); the text after the last LF is a row only when it is not empty. Values are
// separated by runs of commas and spaces, and of tabs too with `tabsSeparate`; each is a whole
// signed 32-bit decimal number, stored with the same bits. The first row whose length differs
// from the width before it is noted in `rows.ragged`. False on a value that does not convert, with
// `badValue` describing it. Once the grid (its rows by the longest row) would pass `maxCells`,
// values are no longer kept nor checked, only counted. The text is borrowed for a sentinel byte
// and given back as it was.
bool readCsvRows(std::string& text, bool tabsSeparate, CsvRows& rows, std::wstring& badValue, uint64_t maxCells);
