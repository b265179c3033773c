#pragma once
#include <cstdint>
#include <vector>

#include "history/UndoStep.h"
#include "model/DocumentChange.h"
#include "model/TerrainCells.h"
#include "model/TileInfo.h"

class Layer;

// Gives a rectangle of a layer new terrain cells and its cells of some terrains the tiles their
// layouts give: a terrain fill with its border ring, a changed terrain's cells. It keeps only the
// cells that change, as runs of equal cells, so filling a whole layer holds a few runs per row
// rather than a copy of the layer.
class RetileStep : public UndoStep {
public:
    // `after` holds the terrain cells `rect` (on the grid) is to have, its top-left cell at the
    // rectangle's; the cells of the rectangle that then belong to one of `terrains` take their
    // tiles. Cells beyond the rectangle count with the terrains they have.
    RetileStep(Layer* layer, const CellRect& rect, TerrainCells after, const std::vector<uint32_t>& terrains,
               const wxString& label);

    DocumentChange apply() override { return write(new_); }
    DocumentChange revert() override { return write(old_); }
    size_t memorySize() const override;
    wxString name() const override { return label_; }
    bool changesSomething() const override { return !spans_.empty() || terrainSwap_; }

private:
    // Cells x to x + length - 1 of row y change.
    struct Span {
        uint32_t y, x, length;
    };
    // `count` cells in a row equal to `cell`, in the order of the spans' cells.
    struct Repeat {
        uint32_t count;
        TileInfo cell;
    };
    static void append(std::vector<Repeat>& to, const TileInfo* cells, size_t n);
    DocumentChange write(const std::vector<Repeat>& cells);

    Layer* layer_;
    CellRect rect_;
    wxString label_;
    std::vector<Span> spans_;
    std::vector<Repeat> old_, new_;
    bool terrainSwap_ = false;
    TerrainCells terrain_;  // the rectangle's terrain cells not in the layer
};
