/*
 * Decides, for each cell of a stroke, which tile the brush writes in random, pattern, complex or
 * single-tile mode. block_ may point into the layer's stamp, so the layer must outlive the brush.
 * pencil decides whether a cell changes at all, while fill always gives a tile.
 */
#include "model/TileBrush.h"

#include <algorithm>

#include "model/Layer.h"

TileBrush::TileBrush(const Layer& layer, TileMode tileMode, std::mt19937& random)
    : layer_(layer), mode_(tileMode), random_(random)
{
    set_ = layer.pickedTiles;
    // The set is never empty, so fill's distribution from 0 to size - 1 is valid.
    if (set_.empty()) set_.push_back(layer.selectedTile.tile);
    // The stamp is used where it is, however big: no copy per mouse event.
    if (mode_ == tilesPattern) {
        if (layer.patternFromStamp && !layer.stamp.empty())
            block_ = &layer.stamp;
        else
            own_ = TileBlock::row(set_);
    } else if (mode_ == tilesComplex) {
        if (!layer.stamp.empty()) {
            block_ = &layer.stamp;
        } else {
            own_.width = own_.height = 1;
            own_.cells.assign(1, layer.selectedTile);
        }
    }
}

bool TileBrush::placesStamps() const
{
    return mode_ == tilesComplex;
}

TileInfo TileBrush::single(uint32_t tile) const
{
    TileInfo c;
    c.tile = tile;
    return c;
}

TileInfo TileBrush::blockCell(uint32_t column, uint32_t row) const
{
    TileInfo c = block_->wrapped(column, row);
    c.uid = 0;
    // Pattern tiles carry no pattern number.
    if (mode_ == tilesPattern) c.pattern = -1;
    return c;
}

bool TileBrush::pencil(const TileInfo& current, uint32_t column, uint32_t row, TileInfo& out)
{
    const unsigned same = TileInfo::compareTile | TileInfo::comparePattern;
    switch (mode_) {
    case tilesRandom:
        // A cell already holding any tile of the set is left alone, so painting over it again does
        // not reshuffle it.
        if (std::find(set_.begin(), set_.end(), current.tile) != set_.end()) return false;
        out = fill(column, row);
        return true;
    case tilesPattern:
    case tilesComplex:
        out = blockCell(column, row);
        // Only tile and pattern are compared; true means the cell must be written.
        return !current.equals(out, same);
    default:
        out = layer_.selectedTile;
        return !current.equals(out, same);
    }
}

TileInfo TileBrush::fill(uint32_t column, uint32_t row)
{
    switch (mode_) {
    case tilesRandom: {
        // With the set 3, 7, 9, each tile is picked with a chance of one third.
        std::uniform_int_distribution<size_t> pick(0, set_.size() - 1);
        return single(set_[pick(random_)]);
    }
    case tilesPattern:
    case tilesComplex:
        return blockCell(column, row);
    default:
        return layer_.selectedTile;
    }
}
