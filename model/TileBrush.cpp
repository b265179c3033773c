#include "model/TileBrush.h"

#include <algorithm>

#include "model/EditingState.h"
#include "model/Layer.h"

TileBrush::TileBrush(const Layer& layer, int tileMode, std::mt19937& random)
    : layer_(layer), mode_(tileMode), random_(random)
{
    set_ = layer.pickedTiles;
    if (set_.empty()) set_.push_back(layer.selectedTile.tile);
    // The stamp is used where it is, however big: no copy per mouse event.
    if (mode_ == EditingState::tilesPattern) {
        if (layer.patternFromStamp && !layer.stamp.empty())
            block_ = &layer.stamp;
        else
            own_ = TileBlock::row(set_);
    } else if (mode_ == EditingState::tilesComplex) {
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
    return mode_ == EditingState::tilesComplex;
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
    if (mode_ == EditingState::tilesPattern) c.pattern = -1;
    return c;
}

bool TileBrush::pencil(const TileInfo& current, uint32_t column, uint32_t row, TileInfo& out)
{
    const unsigned same = TileInfo::compareTile | TileInfo::comparePattern;
    switch (mode_) {
    case EditingState::tilesRandom:
        if (std::find(set_.begin(), set_.end(), current.tile) != set_.end()) return false;
        out = fill(column, row);
        return true;
    case EditingState::tilesPattern:
    case EditingState::tilesComplex:
        out = blockCell(column, row);
        return !current.equals(out, same);
    default:
        out = layer_.selectedTile;
        return !current.equals(out, same);
    }
}

TileInfo TileBrush::fill(uint32_t column, uint32_t row)
{
    switch (mode_) {
    case EditingState::tilesRandom: {
        std::uniform_int_distribution<size_t> pick(0, set_.size() - 1);
        return single(set_[pick(random_)]);
    }
    case EditingState::tilesPattern:
    case EditingState::tilesComplex:
        return blockCell(column, row);
    default:
        return layer_.selectedTile;
    }
}
