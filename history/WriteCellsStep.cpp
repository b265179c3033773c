#include "history/WriteCellsStep.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "model/Layer.h"
#include "model/TileBlock.h"

namespace {

// Whether a row of the layer differs in any field from the row of new cells that will replace it,
// those taking uid 0 when `newUidZero` (the padding after `empty` is not looked at).
bool rowsDiffer(const TileInfo* layerRow, const TileInfo* newRow, size_t n, bool newUidZero)
{
    static_assert(sizeof(TileInfo) == 16 && offsetof(TileInfo, uid) == 8 && offsetof(TileInfo, empty) == 12,
                  "a cell is two words: tile and pattern, then uid and empty");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the masks take uid as the low half of the word");
    const uint64_t keepNew = newUidZero ? 0xffffffff00000000ull : ~0ull;
    uint64_t diff = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t x[2], y[2];
        std::memcpy(x, layerRow + i, 16);
        std::memcpy(y, newRow + i, 16);
        diff |= (x[0] ^ y[0]) | ((x[1] ^ (y[1] & keepNew)) & 0x000000ffffffffffull);
    }
    return diff != 0;
}

// A cell a placed block leaves as it is keeps its terrain too.
void keepTerrain(const Layer& layer, const CellRect& target, int32_t column, int32_t row, TerrainCells& kept)
{
    const int32_t terrain = layer.terrainCells.at(int64_t(target.x) + column, int64_t(target.y) + row);
    if (terrain != TerrainCells::none) kept.set(uint32_t(column), uint32_t(row), terrain);
}

}  // namespace

WriteCellsStep::WriteCellsStep(Layer* layer, const CellRect& rect, std::vector<TileInfo> cells,
                                     const wxString& label, bool clearUids)
    : layer_(layer), cells_(std::move(cells)), label_(label), clearUids_(clearUids)
{
    if (!layer_) return;
    const MapMatrix<TileInfo>& grid = layer_->matrix;
    rect_ = clipToGrid(rect, grid.width, grid.height);
    if (rect_.empty() || !(rect_ == rect) || cells_.size() != size_t(rect_.width) * rect_.height ||
        grid.array.size() < size_t(grid.width) * grid.height) {
        rect_ = CellRect();
        cells_.clear();
        return;
    }
    // Whether anything changes: rows are compared until one differs. The uids are cleared when
    // the cells first go into the layer, while each row is in the cache anyway.
    const size_t w = size_t(rect_.width);
    for (int32_t y = 0; y < rect_.height && !changes_; ++y)
        changes_ = rowsDiffer(grid.array.data() + size_t(rect_.y + y) * grid.width + size_t(rect_.x),
                              cells_.data() + size_t(y) * w, w, clearUids_);
    // Written cells of a terrain leave it.
    tilesChange_ = changes_;
    terrainSwap_ = layer_->terrainCells.anyIn(rect_);
    changes_ = changes_ || terrainSwap_;
}

void WriteCellsStep::setTerrainCells(TerrainCells block)
{
    if (rect_.empty()) return;
    const TerrainCells& now = layer_->terrainCells;
    terrainSwap_ = true;
    changes_ = tilesChange_ || now.copy(rect_) != block;
    terrain_ = std::move(block);
}

std::unique_ptr<WriteCellsStep> WriteCellsStep::place(Layer* layer, int64_t x, int64_t y,
                                                            const TileBlock& block, const wxString& label,
                                                            EmptyCells empty)
{
    CellRect target;
    if (layer && !block.empty() && layer->matrix.array.size() >= size_t(layer->matrix.width) * layer->matrix.height) {
        const CellRect wanted{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                              int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), int32_t(block.width),
                              int32_t(block.height)};
        // Rectangles far off the grid clip to nothing.
        if (x == wanted.x && y == wanted.y) target = clipToGrid(wanted, layer->matrix.width, layer->matrix.height);
    }
    const bool keepUnder = empty == EmptyCells::keepUnder;
    std::vector<TileInfo> cells(size_t(std::max(target.width, 0)) * size_t(std::max(target.height, 0)));
    const bool terrain = keepUnder && !target.empty() && layer->terrainCells.anyIn(target);
    TerrainCells kept;
    for (int32_t row = 0; row < target.height; ++row) {
        const TileInfo* src = &block.at(uint32_t(target.x - x), uint32_t(target.y - y + row));
        const TileInfo* under = layer->matrix.array.data() + size_t(target.y + row) * layer->matrix.width + size_t(target.x);
        TileInfo* dst = cells.data() + size_t(row) * size_t(target.width);
        for (int32_t i = 0; i < target.width; ++i) {
            if (keepUnder && layer->isEmptyCell(src[i])) {
                dst[i] = under[i];
                if (terrain) keepTerrain(*layer, target, i, row, kept);
                continue;
            }
            dst[i] = src[i];
            dst[i].uid = 0;
        }
    }
    auto step = std::make_unique<WriteCellsStep>(layer, target, std::move(cells), label);
    if (terrain) step->setTerrainCells(std::move(kept));
    return step;
}

std::unique_ptr<WriteCellsStep> WriteCellsStep::place(Layer* layer, int64_t x, int64_t y, TileBlock&& block,
                                                            const wxString& label, EmptyCells empty)
{
    const CellRect whole{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                         int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), int32_t(block.width),
                         int32_t(block.height)};
    if (!layer || block.empty() || x != whole.x || y != whole.y ||
        !(clipToGrid(whole, layer->matrix.width, layer->matrix.height) == whole) ||
        layer->matrix.array.size() < size_t(layer->matrix.width) * layer->matrix.height)
        return place(layer, x, y, static_cast<const TileBlock&>(block), label, empty);
    std::vector<TileInfo> cells = std::move(block.cells);
    block = TileBlock();
    if (empty == EmptyCells::write)
        return std::make_unique<WriteCellsStep>(layer, whole, std::move(cells), label, true);
    // The cells under empty ones go into the new cells unchanged, their uids and terrains included.
    const size_t w = size_t(whole.width);
    const bool terrain = layer->terrainCells.anyIn(whole);
    TerrainCells kept;
    for (int32_t row = 0; row < whole.height; ++row) {
        const TileInfo* under = layer->matrix.array.data() + size_t(whole.y + row) * layer->matrix.width + size_t(whole.x);
        TileInfo* dst = cells.data() + size_t(row) * w;
        for (size_t i = 0; i < w; ++i) {
            if (layer->isEmptyCell(dst[i])) {
                dst[i] = under[i];
                if (terrain) keepTerrain(*layer, whole, int32_t(i), row, kept);
            } else {
                dst[i].uid = 0;
            }
        }
    }
    auto step = std::make_unique<WriteCellsStep>(layer, whole, std::move(cells), label);
    if (terrain) step->setTerrainCells(std::move(kept));
    return step;
}

std::unique_ptr<WriteCellsStep> WriteCellsStep::fill(Layer* layer, const CellRect& rect, const TileInfo& value,
                                                           const wxString& label)
{
    const CellRect target = layer ? clipToGrid(rect, layer->matrix.width, layer->matrix.height) : CellRect();
    std::vector<TileInfo> cells(size_t(std::max(target.width, 0)) * size_t(std::max(target.height, 0)), value);
    return std::make_unique<WriteCellsStep>(layer, target, std::move(cells), label);
}

void WriteCellsStep::restoresCounter(uint32_t* counter, uint32_t before, uint32_t after)
{
    counter_ = counter;
    counterBefore_ = before;
    counterAfter_ = after;
}

DocumentChange WriteCellsStep::swapWithLayer()
{
    if (!layer_ || rect_.empty()) return DocumentChange();
    MapMatrix<TileInfo>& grid = layer_->matrix;
    // A grid made smaller since keeps only the rows and columns it still has.
    const CellRect r = clipToGrid(rect_, grid.width, grid.height);
    if (r.empty() || grid.array.size() < size_t(grid.width) * grid.height) return DocumentChange();
    const size_t w = size_t(rect_.width);
    for (int32_t y = 0; y < r.height; ++y) {
        TileInfo* mine = cells_.data() + size_t(y) * w;
        TileInfo* theirs = grid.array.data() + size_t(r.y + y) * grid.width + size_t(r.x);
        std::swap_ranges(mine, mine + r.width, theirs);
        if (clearUids_)
            for (int32_t i = 0; i < r.width; ++i) theirs[i].uid = 0;
    }
    if (terrainSwap_) layer_->terrainCells.swapBlock(terrain_, r);
    // From now on the buffer holds what the layer had, or the new cells with their uids cleared.
    clearUids_ = false;
    return DocumentChange::ofCells(*layer_, r);
}

DocumentChange WriteCellsStep::apply()
{
    if (counter_) *counter_ = counterAfter_;
    return swapWithLayer();
}

DocumentChange WriteCellsStep::revert()
{
    if (counter_) *counter_ = counterBefore_;
    return swapWithLayer();
}

size_t WriteCellsStep::memorySize() const
{
    return sizeof(*this) + cells_.capacity() * sizeof(TileInfo) + terrain_.memoryBytes();
}
