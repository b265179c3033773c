#pragma once
#include <cstdint>
#include <string>

#include <wx/string.h>

// The tile layouts a terrain's block can follow: the three HaxeFlixel's tilemap auto-tiles with,
// so what the editor paints is what the game draws.
enum class TerrainLayout : uint32_t {
    flixelAuto = 0,  // AUTO: 16 tiles, the four sides
    flixelAlt = 1,   // ALT: 16 tiles, the four sides and one open corner of a surrounded cell
    blob47 = 2,      // FULL: the 47-tile blob, sides and corners
};

// What lies beyond the map's edge counts as filled (as the game has it) or as empty.
enum class TerrainEdge : uint32_t {
    filled = 0,
    empty = 1,
};

// The neighbours of a cell, one bit each, in the order of the blob's mask.
enum TerrainNeighbour : uint8_t {
    north = 1,
    northEast = 2,
    east = 4,
    southEast = 8,
    south = 16,
    southWest = 32,
    west = 64,
    northWest = 128,
};

// How many tiles a layout's block holds: 16 or 47.
uint32_t tilesNeeded(TerrainLayout layout);
// The layout's name as the user sees it.
wxString layoutName(TerrainLayout layout);
bool isKnownLayout(uint32_t layout);

// The frame of the layout's block for a cell whose filled neighbours are `neighbours`.
uint32_t terrainFrame(TerrainLayout layout, uint8_t neighbours);
// The same for every set of neighbours: 256 frames, indexed by the neighbours.
const uint8_t* terrainFrames(TerrainLayout layout);
// The neighbours a frame of the block stands for: what the palette marks it with. For ALT the
// four frames of one open corner are shown by their sides, and frame 15 has every corner filled.
uint8_t framePattern(TerrainLayout layout, uint32_t frame);
// "N NE E" and so on, "none" for an isolated cell: the pattern named in the status bar.
wxString describeNeighbours(uint8_t neighbours);

// The filled neighbours of cell (x, y) of a width x height grid; `filled(x, y)` is asked only
// for cells on the grid, the others follow the edge rule.
template <typename Filled>
uint8_t neighboursOf(int64_t x, int64_t y, int64_t width, int64_t height, TerrainEdge edge, const Filled& filled)
{
    static const int8_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int8_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    uint8_t mask = 0;
    for (int i = 0; i < 8; ++i) {
        const int64_t nx = x + dx[i], ny = y + dy[i];
        const bool on = nx >= 0 && ny >= 0 && nx < width && ny < height;
        if (on ? filled(nx, ny) : edge == TerrainEdge::filled) mask |= uint8_t(1u << i);
    }
    return mask;
}

// A kind of ground painted with the terrain brush: a block of tiles in the layer's strip, from
// `firstTile` on, laid out as `layout`. A cell of the terrain shows the tile the layout gives for
// which of its neighbours belong to the same terrain.
struct Terrain {
    std::wstring name = L"Terrain";
    TerrainLayout layout = TerrainLayout::flixelAuto;
    uint32_t firstTile = 0;
    TerrainEdge edge = TerrainEdge::filled;

    uint32_t tileFor(uint8_t neighbours) const { return firstTile + terrainFrame(layout, neighbours); }
    // The tile after the block's last one.
    uint64_t blockEnd() const { return uint64_t(firstTile) + tilesNeeded(layout); }
    // Whether the block lies within a strip of `tileCount` tiles; when not, `problem` tells how
    // many tiles the layout needs.
    bool fitsStrip(uint32_t tileCount, wxString* problem = nullptr) const;

    bool operator==(const Terrain& o) const
    {
        return name == o.name && layout == o.layout && firstTile == o.firstTile && edge == o.edge;
    }
    bool operator!=(const Terrain& o) const { return !(*this == o); }
};
