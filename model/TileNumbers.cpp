/*
 * Finds and reports the cells whose tile numbers the layer's strip has no tile for, testing each
 * with tileOutsideStrip. firstTileOutside finds the first such cell, row by row. countTilesOutside
 * counts all of them. tileOutsideMessage turns a found place into the text that refuses the
 * change.
 */
#include "model/TileNumbers.h"

#include <wx/intl.h>

std::optional<TileOutside> firstTileOutside(const std::vector<TileInfo>& cells, uint32_t width, int32_t tileCount)
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (tileOutsideStrip(cells[i].tile, tileCount))
            return TileOutside{i / width + 1, i % width + 1, cells[i].tile};
    return std::nullopt;
}

uint64_t countTilesOutside(const std::vector<TileInfo>& cells, int32_t tileCount)
{
    uint64_t count = 0;
    for (const TileInfo& c : cells) count += tileOutsideStrip(c.tile, tileCount);
    return count;
}

wxString tileOutsideMessage(const TileOutside& where, int32_t tileCount)
{
    const auto row = static_cast<unsigned long long>(where.row), column = static_cast<unsigned long long>(where.column);
    // A number above INT32_MAX was negative in the text, so it is printed back as the signed value
    // it was read as.
    if (where.tile > uint32_t(INT32_MAX))
        return wxString::Format(_("Row %llu, column %llu holds the tile number %d: tile numbers start at 0. Nothing "
                                  "was changed."),
                                row, column, static_cast<int32_t>(where.tile));
    return wxString::Format(_("Row %llu, column %llu holds the tile number %u, but the layer's strip has tiles 0 to "
                              "%d only. Nothing was changed."),
                            row, column, where.tile, tileCount - 1);
}
