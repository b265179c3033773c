#pragma once
#include <cstdint>

// One cell of a layer's grid.
struct TileInfo {
    enum CompareFlags : unsigned {
        compareTile = 1,
        comparePattern = 2,
        compareUid = 4,
    };

    uint32_t tile = 0;
    int32_t pattern = -1;
    uint32_t uid = 0;
    bool empty = false;

    // True when every field selected by flags is equal; `empty` never takes part.
    bool equals(const TileInfo& other, unsigned flags) const
    {
        if ((flags & compareTile) && tile != other.tile) return false;
        if ((flags & comparePattern) && pattern != other.pattern) return false;
        if ((flags & compareUid) && uid != other.uid) return false;
        return true;
    }

    // Whole-cell identity (all four fields), for tests and change detection.
    bool operator==(const TileInfo& o) const
    {
        return tile == o.tile && pattern == o.pattern && uid == o.uid && empty == o.empty;
    }
    bool operator!=(const TileInfo& o) const { return !(*this == o); }
};

// An empty cell: tile 0 below its layer's first visible tile. The game never draws it, and
// other editors get it as a cell without a tile.
inline bool isEmptyCell(const TileInfo& cell, uint32_t firstVisible)
{
    return cell.tile == 0 && firstVisible > 0;
}
