/*
 * Decides whether a layer can be left to HaxeFlixel's auto-tiling. It checks, in order, that there
 * is exactly one terrain, that the terrain counts the edge as filled and that the first collidable
 * and visible tiles are both 1. Only then does it recompute every cell from its eight neighbours
 * and count the cells whose painted tile differs. The first reason found becomes the sentence part
 * returned through `reason`. `flixelAutoTileMode` maps a terrain layout to the mode name that the
 * game code uses.
 */
#include "export/GameAutoTile.h"

#include <vector>

#include <wx/intl.h>

#include "model/Layer.h"

namespace {

// The first cell whose painted tile differs from what the game shows after auto-tiling, and how
// many there are.
struct Differences {
    uint64_t count = 0;
    // One-based, matching the row and column in the message.
    uint32_t column = 0, row = 0;
};

Differences differences(const Layer& layer)
{
    // Only called once `gameAutoTiles` has seen exactly one terrain.
    const Terrain& terrain = layer.terrains.front();
    const uint8_t* frames = terrainFrames(terrain.layout);
    const int64_t width = layer.matrix.width, height = layer.matrix.height;
    // Three rows of membership with a cell of margin on each side, the margins filled (the
    // map's edge counts as filled in the game).
    std::vector<int32_t> rows[3];
    // Each row is two cells wider than the map. The extra cells are the left and right margins, so
    // x - 1 and x + 1 stay in range.
    for (auto& r : rows) r.assign(size_t(width) + 2, 0);
    // Here 0 marks a cell of the terrain. Rows above or below the map and both margin cells are
    // set to 0, so the edge counts as terrain.
    const auto load = [&](std::vector<int32_t>& r, int64_t y) {
        if (y < 0 || y >= height) {
            std::fill(r.begin(), r.end(), 0);
            return;
        }
        layer.terrainCells.rowSpan(y, 0, width, r.data() + 1);
        r.front() = r.back() = 0;
    };
    // The first row and the one below it are loaded here. `rows[0]` is still all 0 from `assign`,
    // and it stands for the row above the map.
    load(rows[1], 0);
    load(rows[2], 1);
    Differences d;
    const TileInfo* cell = layer.matrix.array.data();
    for (int64_t y = 0; y < height; ++y) {
        if (y > 0) {
            // The rows rotate north, centre, south, so each map row is read once.
            std::swap(rows[0], rows[1]);
            std::swap(rows[1], rows[2]);
            load(rows[2], y + 1);
        }
        const int32_t *n = rows[0].data() + 1, *c = rows[1].data() + 1, *s = rows[2].data() + 1;
        for (int64_t x = 0; x < width; ++x, ++cell) {
            // Tile 0 is never drawn as painted; every cell of the terrain is drawn by the game.
            uint64_t shown = 0;
            if (c[x] == 0) {
                // One bit for each neighbour belonging to the terrain. The 8-bit mask indexes the
                // layout's frame table, and the result is added to the terrain's first tile.
                const uint8_t mask = uint8_t((n[x] == 0 ? north : 0) | (n[x + 1] == 0 ? northEast : 0) |
                                             (c[x + 1] == 0 ? east : 0) | (s[x + 1] == 0 ? southEast : 0) |
                                             (s[x] == 0 ? south : 0) | (s[x - 1] == 0 ? southWest : 0) |
                                             (c[x - 1] == 0 ? west : 0) | (n[x - 1] == 0 ? northWest : 0));
                shown = uint64_t(terrain.firstTile) + frames[mask];
                // A computed tile 0 becomes the largest value, so no painted tile can equal it.
                if (shown == 0) shown = ~uint64_t(0);
            }
            if (cell->tile != shown) {
                if (d.count++ == 0) {
                    d.column = uint32_t(x) + 1;
                    d.row = uint32_t(y) + 1;
                }
            }
        }
    }
    return d;
}

}  // namespace

bool gameAutoTiles(const Layer& layer, wxString* reason)
{
    wxString why;
    // The cheap checks come first. The whole grid is scanned only when every one of them passes.
    if (layer.terrains.size() != 1) {
        why = layer.terrains.empty()
                  ? _("it has no terrain")
                  : wxString::Format(_("it has %llu terrains and the game auto-tiles one only"),
                                     static_cast<unsigned long long>(layer.terrains.size()));
    } else if (layer.terrains.front().edge != TerrainEdge::filled) {
        why = wxString::Format(_("its terrain \"%s\" counts the map's edge as empty, the game as filled"),
                               layer.terrains.front().name);
    } else if (layer.firstCollidable != 1 || layer.firstVisible != 1) {
        why = wxString::Format(_("its first collidable tile is %u and its first visible tile %u, and auto-tiling "
                                 "makes both 1"),
                               layer.firstCollidable, layer.firstVisible);
    } else if (const Differences d = differences(layer); d.count > 0) {
        why = wxString::Format(wxPLURAL("%llu cell would change (a tile painted with another tool, or tile 0, "
                                        "which the layer does not draw), at row %u, column %u",
                                        "%llu cells would change (tiles painted with another tool, or tile 0, "
                                        "which the layer does not draw), the first at row %u, column %u",
                                        d.count),
                               static_cast<unsigned long long>(d.count), d.row, d.column);
    }
    // `reason` is optional. The answer is true exactly when no reason was found.
    if (reason) *reason = why;
    return why.empty();
}

const wchar_t* flixelAutoTileMode(TerrainLayout layout)
{
    switch (layout) {
    case TerrainLayout::flixelAuto: return L"AUTO";
    case TerrainLayout::flixelAlt: return L"ALT";
    case TerrainLayout::blob47: return L"FULL";
    }
    // Reached by any layout not named in the switch.
    return L"OFF";
}
