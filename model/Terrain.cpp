/*
 * Maps a cell's filled neighbours to a frame of a terrain's tile block for three layouts, and maps
 * a frame back to the neighbours it shows. The blob frames are worked out at compile time from the
 * sorted mask table. The per-layout tables of 256 frames that retiling reads are built once, on
 * the first call of terrainFrames, by calling terrainFrame for every mask.
 */
#include "model/Terrain.h"

#include <array>

#include <wx/intl.h>

namespace {

// The 47 masks a blob cell can have (a corner counts only between two filled sides), in
// increasing order: a frame is the rank of its mask.
constexpr uint8_t kBlobMasks[47] = {0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,  31,  64,  65,  68,
                                    69,  71,  80,  81,  84,  85,  87,  92,  93,  95,  112, 113, 116, 117, 119, 124,
                                    125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};

// Reduces each of the 256 masks to its blob mask and takes that mask's rank. For example, mask 2
// (NE alone) loses its corner and becomes 0, frame 0. Mask 7 (N, NE, E) stays 7, the fifth entry,
// so its frame is 4.
constexpr std::array<uint8_t, 256> blobFrames()
{
    std::array<uint8_t, 256> frames{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned m = mask;
        // A corner without both of its sides does not count.
        if ((m & (north | east)) != (north | east)) m &= ~unsigned(northEast);
        if ((m & (south | east)) != (south | east)) m &= ~unsigned(southEast);
        if ((m & (south | west)) != (south | west)) m &= ~unsigned(southWest);
        if ((m & (north | west)) != (north | west)) m &= ~unsigned(northWest);
        for (uint8_t rank = 0; rank < 47; ++rank)
            if (kBlobMasks[rank] == m) frames[mask] = rank;
    }
    return frames;
}

constexpr std::array<uint8_t, 256> kBlobFrames = blobFrames();

// The four sides become bits N=1, E=2, S=4, W=8, so N and W filled give frame 9.
uint32_t sidesFrame(uint8_t n)
{
    return ((n & north) ? 1u : 0u) | ((n & east) ? 2u : 0u) | ((n & south) ? 4u : 0u) | ((n & west) ? 8u : 0u);
}

}  // namespace

uint32_t tilesNeeded(TerrainLayout layout)
{
    return layout == TerrainLayout::blob47 ? 47 : 16;
}

bool isKnownLayout(uint32_t layout)
{
    return layout <= uint32_t(TerrainLayout::blob47);
}

wxString layoutName(TerrainLayout layout)
{
    switch (layout) {
    case TerrainLayout::flixelAuto: return _("Flixel AUTO 16");
    case TerrainLayout::flixelAlt: return _("Flixel ALT 16");
    case TerrainLayout::blob47: return _("Blob 47");
    }
    return wxString();
}

uint32_t terrainFrame(TerrainLayout layout, uint8_t n)
{
    switch (layout) {
    case TerrainLayout::flixelAuto: return sidesFrame(n);
    case TerrainLayout::flixelAlt: {
        const uint32_t frame = sidesFrame(n);
        // Later tests override earlier ones, so with NW and SE both open the frame is 8; with
        // every corner filled it stays 15.
        if (frame != 15) return frame;
        // Surrounded: the last open corner in the order SW, NW, NE, SE picks the frame.
        uint32_t alt = 15;
        if (!(n & southWest)) alt = 1;
        if (!(n & northWest)) alt = 2;
        if (!(n & northEast)) alt = 4;
        if (!(n & southEast)) alt = 8;
        return alt;
    }
    case TerrainLayout::blob47: return kBlobFrames[n];
    }
    return 0;
}

const uint8_t* terrainFrames(TerrainLayout layout)
{
    static const auto tables = [] {
        std::array<std::array<uint8_t, 256>, 3> t{};
        for (uint32_t l = 0; l < 3; ++l)
            for (unsigned n = 0; n < 256; ++n) t[l][n] = uint8_t(terrainFrame(TerrainLayout(l), uint8_t(n)));
        return t;
    }();
    // An unknown layout value reads the AUTO table instead of indexing past the three.
    return tables[isKnownLayout(uint32_t(layout)) ? uint32_t(layout) : 0].data();
}

uint8_t framePattern(TerrainLayout layout, uint32_t frame)
{
    if (frame >= tilesNeeded(layout)) return 0;
    if (layout == TerrainLayout::blob47) return kBlobMasks[frame];
    if (layout == TerrainLayout::flixelAlt && frame == 15) return 255;  // surrounded, no corner open
    // The frame's four bits turn back into sides, so frame 9 gives north|west, which is 65.
    return uint8_t(((frame & 1) ? north : 0) | ((frame & 2) ? east : 0) | ((frame & 4) ? south : 0) |
                   ((frame & 8) ? west : 0));
}

wxString describeNeighbours(uint8_t neighbours)
{
    static const char* const names[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    wxString out;
    for (int i = 0; i < 8; ++i) {
        if (!(neighbours & (1u << i))) continue;
        if (!out.empty()) out += ' ';
        out += names[i];
    }
    return out.empty() ? _("none") : out;
}

bool Terrain::fitsStrip(uint32_t tileCount, wxString* problem) const
{
    // blockEnd is 64-bit, so a first tile near the top of the range cannot wrap; a blob block from
    // tile 10 needs a strip of at least 57 tiles.
    if (blockEnd() <= tileCount) return true;
    if (problem)
        *problem = wxString::Format(
            _("The layout %s needs %u tiles from tile %u on, but the layer's strip has %u tiles: choose an "
              "earlier first tile or a longer strip."),
            layoutName(layout), tilesNeeded(layout), firstTile, tileCount);
    return false;
}
