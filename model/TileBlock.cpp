/*
 * Lifts rectangles of a layer's tiles, with their terrain membership, into blocks, and maps that
 * membership onto another layer's terrain list when a block is put down. copyOf clips the
 * rectangle to the grid before it reads any cell.
 */
#include "model/TileBlock.h"

#include <algorithm>

#include "model/Layer.h"

CellRect clipToGrid(const CellRect& rect, uint32_t width, uint32_t height)
{
    const int64_t left = std::max<int64_t>(rect.x, 0), top = std::max<int64_t>(rect.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + std::max(rect.width, 0), width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + std::max(rect.height, 0), height);
    // Negative sizes count as zero and the edges are worked out in 64 bits: (-2,1,5,3) on a 4x3
    // grid gives (0,1,3,2).
    if (right <= left || bottom <= top) return CellRect();
    return CellRect{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

TileBlock TileBlock::copyOf(const Layer& layer, const CellRect& rect)
{
    TileBlock block;
    block.tilesetPath = layer.tileset.path.path;
    const CellRect r = clipToGrid(rect, layer.matrix.width, layer.matrix.height);
    // The block keeps the tileset path even when it comes back empty, which also happens when the
    // layer's array is shorter than its grid.
    if (r.empty() || layer.matrix.array.size() < size_t(layer.matrix.width) * layer.matrix.height) return block;
    block.width = uint32_t(r.width);
    block.height = uint32_t(r.height);
    // Appended row by row: the cells are written once, not made default first.
    block.cells.reserve(size_t(r.width) * r.height);
    const size_t stride = layer.matrix.width;
    for (int32_t y = 0; y < r.height; ++y) {
        const TileInfo* src = layer.matrix.array.data() + size_t(r.y + y) * stride + size_t(r.x);
        block.cells.insert(block.cells.end(), src, src + r.width);
    }
    block.terrainCells = layer.terrainCells.copy(r);
    // Terrains are copied only along with terrain cells, so a block of plain tiles carries none.
    if (!block.terrainCells.empty()) block.terrains = layer.terrains;
    return block;
}

TerrainCells TileBlock::terrainCellsFor(const std::vector<Terrain>& layerTerrains) const
{
    if (terrainCells.empty() || terrains == layerTerrains) return terrainCells;
    // The edge rule is left out of the match, so a terrain whose edge rule changed still takes its
    // cells.
    auto sameTerrain = [](const Terrain& a, const Terrain& b) {
        return a.name == b.name && a.layout == b.layout && a.firstTile == b.firstTile;
    };
    std::vector<int32_t> to(terrains.size(), TerrainCells::none);
    for (size_t i = 0; i < terrains.size(); ++i) {
        // The terrain at the same place first: two alike terrains keep their own cells.
        if (i < layerTerrains.size() && sameTerrain(terrains[i], layerTerrains[i])) {
            to[i] = int32_t(i);
            continue;
        }
        const auto found = std::find_if(layerTerrains.begin(), layerTerrains.end(),
                                        [&](const Terrain& t) { return sameTerrain(terrains[i], t); });
        // With block terrains Grass, Water and layer terrains Water, Grass, neither matches in
        // place, so the search maps 0 to 1 and 1 to 0.
        if (found != layerTerrains.end()) to[i] = int32_t(found - layerTerrains.begin());
    }
    TerrainCells mapped;
    // Runs of unmatched or unknown terrains are dropped; mapped runs that now touch with one
    // terrain are joined by appendRun.
    for (uint32_t y = 0; y < terrainCells.rowCount(); ++y)
        for (const TerrainCells::Run& run : terrainCells.row(y))
            if (run.terrain < to.size() && to[run.terrain] != TerrainCells::none)
                mapped.appendRun(y, TerrainCells::Run{run.x, run.length, uint32_t(to[run.terrain])});
    return mapped;
}

TileBlock TileBlock::row(const std::vector<uint32_t>& tiles, const std::wstring& tilesetPath)
{
    TileBlock block;
    block.tilesetPath = tilesetPath;
    if (tiles.empty()) return block;
    block.width = uint32_t(tiles.size());
    block.height = 1;
    block.cells.resize(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) block.cells[i].tile = tiles[i];
    return block;
}
