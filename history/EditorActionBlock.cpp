/*
 * Writes a rectangle of tile cells into a layer's grid as one undoable action, keeping the cells
 * it replaces so that revert can write them back. The place and fill factories clip the wanted
 * rectangle to the grid and build the new cells. The constructor then copies the old cells and
 * notes whether any differ. apply and revert share write, which reports the written cells for the
 * layer, and both first set an optional counter.
 */
#include "history/EditorActionBlock.h"

#include <algorithm>

#include "model/Layer.h"
#include "model/TileBlock.h"

EditorActionBlock::EditorActionBlock(Layer* layer, const CellRect& rect, std::vector<TileInfo> cells,
                                     const wxString& label)
    : layer_(layer), new_(std::move(cells)), label_(label)
{
    if (!layer_) return;
    const MapMatrix<TileInfo>& grid = layer_->matrix;
    rect_ = clipToGrid(rect, grid.width, grid.height);
    // Any mismatch leaves an empty action whose write does nothing: a 4x2 rect at (8, 0) on a
    // 10-wide grid clips to width 2, no longer equals rect, and is dropped.
    if (rect_.empty() || !(rect_ == rect) || new_.size() != size_t(rect_.width) * rect_.height ||
        grid.array.size() < size_t(grid.width) * grid.height) {
        rect_ = CellRect();
        new_.clear();
        return;
    }
    old_.resize(new_.size());
    const size_t w = size_t(rect_.width);
    for (int32_t y = 0; y < rect_.height; ++y) {
        // For rect {x 2, y 3, w 4, h 2} on a 10-wide grid, row y starts at index (3 + y) * 10 + 2;
        // old_ and new_ are packed row by row with stride w.
        const TileInfo* src = grid.array.data() + size_t(rect_.y + y) * grid.width + size_t(rect_.x);
        TileInfo* dst = old_.data() + size_t(y) * w;
        std::copy(src, src + w, dst);
        if (!changes_) changes_ = !std::equal(dst, dst + w, new_.data() + size_t(y) * w);
    }
}

std::unique_ptr<EditorActionBlock> EditorActionBlock::place(Layer* layer, int64_t x, int64_t y,
                                                            const TileBlock& block, const wxString& label)
{
    CellRect target;
    if (layer && !block.empty()) {
        const CellRect wanted{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                              int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), int32_t(block.width),
                              int32_t(block.height)};
        // Rectangles far off the grid clip to nothing.
        if (x == wanted.x && y == wanted.y) target = clipToGrid(wanted, layer->matrix.width, layer->matrix.height);
    }
    std::vector<TileInfo> cells(size_t(std::max(target.width, 0)) * size_t(std::max(target.height, 0)));
    for (int32_t row = 0; row < target.height; ++row) {
        // The block is read from where the clipped target begins: x = -2 with a 5-wide block clips
        // to target.x 0 and width 3, so reading starts at block column 2.
        const TileInfo* src = &block.at(uint32_t(target.x - x), uint32_t(target.y - y + row));
        TileInfo* dst = cells.data() + size_t(row) * size_t(target.width);
        for (int32_t i = 0; i < target.width; ++i) {
            dst[i] = src[i];
            dst[i].uid = 0;
        }
    }
    return std::make_unique<EditorActionBlock>(layer, target, std::move(cells), label);
}

std::unique_ptr<EditorActionBlock> EditorActionBlock::place(Layer* layer, int64_t x, int64_t y, TileBlock&& block,
                                                            const wxString& label)
{
    const CellRect whole{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                         int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), int32_t(block.width),
                         int32_t(block.height)};
    // Only a block that lies wholly on the grid at unclamped coordinates gives up its cells
    // without copying; any other goes through the copying place.
    if (!layer || block.empty() || x != whole.x || y != whole.y ||
        !(clipToGrid(whole, layer->matrix.width, layer->matrix.height) == whole))
        return place(layer, x, y, static_cast<const TileBlock&>(block), label);
    std::vector<TileInfo> cells = std::move(block.cells);
    block = TileBlock();
    for (TileInfo& c : cells) c.uid = 0;
    return std::make_unique<EditorActionBlock>(layer, whole, std::move(cells), label);
}

std::unique_ptr<EditorActionBlock> EditorActionBlock::fill(Layer* layer, const CellRect& rect, const TileInfo& value,
                                                           const wxString& label)
{
    // Without a layer the target is empty, so the action writes nothing.
    const CellRect target = layer ? clipToGrid(rect, layer->matrix.width, layer->matrix.height) : CellRect();
    std::vector<TileInfo> cells(size_t(std::max(target.width, 0)) * size_t(std::max(target.height, 0)), value);
    return std::make_unique<EditorActionBlock>(layer, target, std::move(cells), label);
}

// apply sets *counter to after and revert sets it to before; while the pointer is null, neither
// touches a counter.
void EditorActionBlock::restoresCounter(uint32_t* counter, uint32_t before, uint32_t after)
{
    counter_ = counter;
    counterBefore_ = before;
    counterAfter_ = after;
}

void EditorActionBlock::write(const std::vector<TileInfo>& cells)
{
    if (!layer_ || rect_.empty()) return;
    MapMatrix<TileInfo>& grid = layer_->matrix;
    // A grid made smaller since keeps only the rows and columns it still has.
    const CellRect r = clipToGrid(rect_, grid.width, grid.height);
    if (r.empty() || grid.array.size() < size_t(grid.width) * grid.height) return;
    // The stride stays the recorded width even after the grid has shrunk, so each saved row is
    // read from its own start and only its first r.width cells are written.
    const size_t w = size_t(rect_.width);
    for (int32_t y = 0; y < r.height; ++y) {
        const TileInfo* src = cells.data() + size_t(y) * w;
        std::copy(src, src + r.width, grid.array.data() + size_t(r.y + y) * grid.width + size_t(r.x));
    }
    notifyCellsChanged(*layer_, r);
}

void EditorActionBlock::apply()
{
    if (counter_) *counter_ = counterAfter_;
    write(new_);
}

void EditorActionBlock::revert()
{
    if (counter_) *counter_ = counterBefore_;
    write(old_);
}

size_t EditorActionBlock::memorySize() const
{
    return sizeof(*this) + (old_.capacity() + new_.capacity()) * sizeof(TileInfo);
}
