#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "model/TileInfo.h"

// Tile numbers that no tile of a layer's strip has. Numbers read from text are signed and kept
// with their bits, so a negative one is 2^31 or more; with the strip loaded (tileCount > 0), a
// number at or beyond its tile count has no tile either.
inline bool tileOutsideStrip(uint32_t tile, int32_t tileCount)
{
    return tile > uint32_t(INT32_MAX) || (tileCount > 0 && tile >= uint32_t(tileCount));
}

// Where such a number stands in a block of text or cells; row and column count from 1.
struct TileOutside {
    uint64_t row = 0;
    uint64_t column = 0;
    uint32_t tile = 0;
};

// The first cell, row by row, of `cells` (rows of `width` cells) that no tile of the strip has.
std::optional<TileOutside> firstTileOutside(const std::vector<TileInfo>& cells, uint32_t width, int32_t tileCount);
// How many cells of `cells` no tile of the strip has.
uint64_t countTilesOutside(const std::vector<TileInfo>& cells, int32_t tileCount);

// The message that refuses a paste or an import holding such a number.
wxString tileOutsideMessage(const TileOutside& where, int32_t tileCount);
