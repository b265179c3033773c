#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "model/TileBlock.h"
#include "model/TileInfo.h"

class Layer;

// What the pencil and the bucket paint with (the palette's "Palette tiles" choice, in its order).
enum TileMode { tilesSimple = 0, tilesRandom = 1, tilesPattern = 2, tilesComplex = 3 };

// What the pencil and the bucket write into a cell of a layer in each of the palette's tile
// modes: the brush cell (simple), one of the picked tiles drawn at random (random sets), the
// picked row or the stamp repeated from the layer's origin (pattern sets), or whole stamps
// (complex; the bucket repeats the stamp like a pattern).
class TileBrush {
public:
    TileBrush(const Layer& layer, TileMode tileMode, std::mt19937& random);
    TileBrush(const TileBrush&) = delete;
    TileBrush& operator=(const TileBrush&) = delete;

    // The pencil places whole stamps (the complex mode).
    bool placesStamps() const;
    // The stamp of the complex mode: the layer's stamp, or the brush cell alone when it has none.
    const TileBlock& stamp() const { return *block_; }

    // Pencil: whether the cell (column, row), holding `current`, is painted, and with what.
    // A cell equal to what it would get (tile and pattern), or in the random mode holding any
    // tile of the set, is left alone.
    bool pencil(const TileInfo& current, uint32_t column, uint32_t row, TileInfo& out);
    // Bucket: what the cell (column, row) of the filled region gets (its uid is the caller's).
    TileInfo fill(uint32_t column, uint32_t row);

    // The tiles drawn from in the random mode.
    const std::vector<uint32_t>& set() const { return set_; }

private:
    TileInfo single(uint32_t tile) const;
    // The cell of the repeated block at (column, row), as written.
    TileInfo blockCell(uint32_t column, uint32_t row) const;

    const Layer& layer_;
    TileMode mode_;
    std::mt19937& random_;
    std::vector<uint32_t> set_;
    TileBlock own_;                     // the picked row, or the brush cell alone
    const TileBlock* block_ = &own_;    // the repeated block (pattern, complex): own_ or the layer's stamp
};
