/*
 * Gives a layer its names, its grid and its sprites. A layer's name feeds two derived names, an
 * identifier and a constant, and each path here that sets the name (LayerSettings::rename,
 * Layer::rename, updateNames) recomputes both. Resizing moves the tile grid and the terrain cells
 * by the same shift, so a terrain cell stays over its tile. Sprites are found by point in list
 * order, and removal goes through that same lookup, so it takes the sprite the lookup reports.
 */
#include "model/Layer.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/SpriteType.h"

std::wstring makeIdentifierName(const std::wstring& name)
{
    std::wstring out;
    out.reserve(name.size());
    // Starts true so the first non-space character is upper-cased; only the first character of
    // each word changes, the rest keep their case, and an empty or all-space name gives an empty
    // string.
    bool wordStart = true;
    for (wchar_t c : name) {
        if (std::iswspace(static_cast<wint_t>(c))) {
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))) : c;
        wordStart = false;
    }
    return out;
}

std::wstring makeConstantName(const std::wstring& name)
{
    std::wstring out;
    out.reserve(name.size());
    // Each white-space character becomes its own '_', so two spaces give "__", and leading or
    // trailing spaces give leading or trailing underscores.
    for (wchar_t c : name)
        out += std::iswspace(static_cast<wint_t>(c)) ? L'_' : static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

void LayerSettings::rename(const std::wstring& newName)
{
    name = newName;
    identifierName = makeIdentifierName(name);
    constantName = makeConstantName(name);
}

bool LayerSettings::savesAs(const LayerSettings& o) const
{
    // The derived names are left out, as they follow from `name`; the tileset counts only by its
    // path, so two loads of one file compare equal.
    return name == o.name && tileset.path.path == o.tileset.path.path && firstVisible == o.firstVisible &&
           firstCollidable == o.firstCollidable && hidden == o.hidden && isMain == o.isMain &&
           pxOffsetX == o.pxOffsetX && pxOffsetY == o.pxOffsetY && scrollFactorX == o.scrollFactorX &&
           scrollFactorY == o.scrollFactorY && terrains == o.terrains && letGameAutoTile == o.letGameAutoTile;
}

Layer::Layer(uint32_t width, uint32_t height) : matrix(width, height)
{
    // The name still holds its default here, so this derives the names from it and starts with an
    // empty brush.
    updateNames();
}

void Layer::updateNames()
{
    identifierName = makeIdentifierName(name);
    constantName = makeConstantName(name);
    selectedTile = TileInfo();
    pickedTiles.clear();
    stamp = TileBlock();
    patternFromStamp = false;
}

bool Layer::rename(const std::wstring& newName)
{
    if (newName.empty()) {
        wxLogWarning(_("The layer name can not be empty."));
        return false;
    }
    // Unlike updateNames, a successful rename keeps the selected tile, the picks and the stamp.
    name = newName;
    identifierName = makeIdentifierName(name);
    constantName = makeConstantName(name);
    return true;
}

MapMatrix<TileInfo> shiftedGrid(const MapMatrix<TileInfo>& grid, int32_t dx, int32_t dy, int32_t newWidth,
                                int32_t newHeight)
{
    const int64_t W = grid.width, H = grid.height;
    // A negative size keeps the old one; the sums below are in 64 bits, so shifts near the int32
    // range do not wrap.
    const int64_t nw = newWidth < 0 ? W : newWidth;
    const int64_t nh = newHeight < 0 ? H : newHeight;
    MapMatrix<TileInfo> out(static_cast<uint32_t>(nw), static_cast<uint32_t>(nh));

    // Only the overlap of the source range [0, min(W, nw)) with the shifted destination is copied.
    const int64_t jBegin = std::max<int64_t>(0, -static_cast<int64_t>(dx));
    // For W = nw = 4 and dx = 1: jBegin = 0, jEnd = min(4, 3) = 3, so source columns 0..2 land in
    // 1..3 and column 3 is pushed out; for dx = -1, jBegin = 1 and columns 1..3 land in 0..2.
    const int64_t jEnd = std::min<int64_t>(std::min(W, nw), nw - dx);
    const int64_t iBegin = std::max<int64_t>(0, -static_cast<int64_t>(dy));
    const int64_t iEnd = std::min<int64_t>(std::min(H, nh), nh - dy);
    // A shift past the new width leaves jBegin >= jEnd and the result all default cells; the row
    // bounds do the same for rows.
    if (jBegin < jEnd) {
        for (int64_t i = iBegin; i < iEnd; ++i) {
            // Each row is one contiguous run in both grids, copied in one step to column jBegin +
            // dx of row i + dy.
            const TileInfo* src = grid.array.data() + i * W + jBegin;
            std::copy(src, src + (jEnd - jBegin), out.array.begin() + ((jBegin + dx) + (i + dy) * nw));
        }
    }
    return out;
}

void Layer::resize(int32_t dx, int32_t dy, int32_t newWidth, int32_t newHeight)
{
    // The terrain cells need the resolved size, while shiftedGrid resolves a negative size itself.
    const int64_t width = newWidth < 0 ? int64_t(matrix.width) : newWidth;
    const int64_t height = newHeight < 0 ? int64_t(matrix.height) : newHeight;
    matrix = shiftedGrid(matrix, dx, dy, newWidth, newHeight);
    terrainCells = terrainCells.shifted(dx, dy, width, height);
}

uint32_t terrainTileAt(const Layer& layer, uint32_t terrain, int64_t x, int64_t y)
{
    // A terrain index past the layer's list gives tile 0.
    if (terrain >= layer.terrains.size()) return 0;
    const Terrain& t = layer.terrains[terrain];
    const TerrainCells& cells = layer.terrainCells;
    // A neighbour counts only when its terrain cell holds this same terrain index; the value
    // neighboursOf builds from these answers, the grid size and the terrain's edge setting picks
    // the tile through tileFor.
    const uint8_t n = neighboursOf(x, y, layer.matrix.width, layer.matrix.height, t.edge,
                                   [&](int64_t nx, int64_t ny) { return cells.at(nx, ny) == int32_t(terrain); });
    return t.tileFor(n);
}

Sprite* Layer::addSprite(SpriteType* type, int32_t x, int32_t y)
{
    Sprite s;
    s.type = type;
    s.pxX = x;
    s.pxY = y;
    // The returned pointer stays valid while other sprites are added or removed, as std::list
    // never moves its elements.
    spriteList.sprites.push_back(std::move(s));
    return &spriteList.sprites.back();
}

long Layer::spriteIndexAt(int32_t x, int32_t y) const
{
    long index = 0;
    for (const Sprite& s : spriteList.sprites) {
        // A sprite with no type or no loaded image counts with a size of 1 by 1.
        int64_t w = 1, h = 1;
        if (s.type && s.type->image.isOk()) {
            w = s.type->image.width();
            h = s.type->image.height();
        }
        const int64_t sx = s.pxX, sy = s.pxY;
        // The first sprite in list order whose box holds the point wins, so where sprites overlap
        // the one nearest the front is found.
        if (sx <= x && x <= sx + w && sy <= y && y <= sy + h) return index;
        ++index;
    }
    return -1;
}

bool Layer::removeSpriteAt(int32_t x, int32_t y)
{
    const long index = spriteIndexAt(x, y);
    if (index < 0) return false;
    // The index is walked again from the front, so removal takes exactly the sprite spriteIndexAt
    // reported.
    spriteList.sprites.erase(std::next(spriteList.sprites.begin(), index));
    return true;
}
