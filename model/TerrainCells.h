#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/DocumentChange.h"

// Which cells of a layer belong to which of its terrains: runs of cells per row, so a layer
// without terrains holds nothing and a painted area costs a few runs per row. It has no size of
// its own: the layer keeps every run on its grid, and callers pass cells of the grid.
class TerrainCells {
public:
    static constexpr int32_t none = -1;

    // Cells x to x + length - 1 of a row belong to terrain `terrain`.
    struct Run {
        uint32_t x = 0;
        uint32_t length = 0;
        uint32_t terrain = 0;
        uint64_t end() const { return uint64_t(x) + length; }
        bool operator==(const Run& o) const { return x == o.x && length == o.length && terrain == o.terrain; }
    };

    // No cell belongs to a terrain.
    bool empty() const { return rows_.empty(); }
    // The terrain of cell (x, y), or none.
    int32_t at(int64_t x, int64_t y) const;
    // The terrains of cells x to x + n - 1 of row y into out[0] to out[n - 1] (none for cells of
    // no terrain, also off the grid).
    void rowSpan(int64_t y, int64_t x, int64_t n, int32_t* out) const;

    // Cell (x, y), on the grid, joins `terrain` (none: it leaves its terrain).
    void set(uint32_t x, uint32_t y, int32_t terrain) { setRange(y, x, 1, terrain); }
    // Cells x to x + length - 1 of row y join `terrain` (none: they leave theirs).
    void setRange(uint32_t y, uint32_t x, uint32_t length, int32_t terrain);
    // The cells of `rect` (on the grid) leave their terrains.
    void clear(const CellRect& rect);
    // Whether any cell of `rect` belongs to a terrain.
    bool anyIn(const CellRect& rect) const;

    // The cells of `rect` (on the grid) as a block of its own, its top-left cell at (0, 0).
    TerrainCells copy(const CellRect& rect) const;
    // Every cell of `rect` (on the grid) takes the terrain of the block's cell at the same place
    // from the rectangle's top-left corner.
    void place(const TerrainCells& block, const CellRect& rect);
    // Exchanges the cells of `rect` with the block's, which then holds what the rectangle had.
    void swapBlock(TerrainCells& block, const CellRect& rect);
    // As the layer's grid is shifted by (dx, dy) to width x height cells: runs pushed off go.
    TerrainCells shifted(int64_t dx, int64_t dy, int64_t width, int64_t height) const;

    // Terrain `index` is gone: its cells leave it, the cells of the terrains after it follow
    // their terrains one place down.
    void removeTerrain(uint32_t index);
    bool uses(uint32_t terrain) const;
    // The rectangle holding every cell of `terrain` (empty when it has none).
    CellRect boundsOf(uint32_t terrain) const;

    // The runs of row y, left to right, none touching another of the same terrain.
    const std::vector<Run>& row(uint32_t y) const;
    size_t rowCount() const { return rows_.size(); }
    size_t runCount() const;
    size_t memoryBytes() const;

    // For readers: adds a run at the end of row y; false when it is empty or does not lie
    // after the row's last run.
    bool appendRun(uint32_t y, const Run& run);

    bool operator==(const TerrainCells& o) const { return rows_ == o.rows_; }
    bool operator!=(const TerrainCells& o) const { return !(*this == o); }

private:
    void trim();

    std::vector<std::vector<Run>> rows_;  // no empty row at the end
};
