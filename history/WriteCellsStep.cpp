/*
 * Builds and runs steps that write a rectangle of cells into a layer. The step keeps a buffer the
 * size of the rectangle, and apply and revert both swap it with the layer's cells, so the buffer
 * holds the new cells until applied and the old ones after. The constructor checks the rectangle
 * and decides whether anything changes. place assembles the buffer from a tile block, with
 * PlacedTerrain building the matching terrain cells row by row, and fill repeats one value.
 * Terrain cells and an optional counter are swapped or set along with the tiles.
 */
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
    // With newUidZero the low half of the new word, its uid, is masked to zero, so a layer uid of
    // 7 counts as a difference whatever uid the new cell holds.
    const uint64_t keepNew = newUidZero ? 0xffffffff00000000ull : ~0ull;
    uint64_t diff = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t x[2], y[2];
        std::memcpy(x, layerRow + i, 16);
        std::memcpy(y, newRow + i, 16);
        // The first word compares tile and pattern whole. The second is cut to its low five bytes,
        // the uid and the byte at empty, so padding is ignored. Differences are ORed over the
        // whole row without stopping early.
        diff |= (x[0] ^ y[0]) | ((x[1] ^ (y[1] & keepNew)) & 0x000000ffffffffffull);
    }
    return diff != 0;
}

// The terrain cells of a placed block's rectangle, made row by row: the block's where it writes
// its cells, the layer's where its empty cells leave what is under them.
class PlacedTerrain {
public:
    // The block's cell (bx, by) lands on the target's top-left cell.
    PlacedTerrain(const Layer& layer, const CellRect& target, const TerrainCells* carried, int64_t bx, int64_t by,
                  bool keepUnder)
        : layer_(layer), target_(target), carried_(carried && !carried->empty() ? carried : nullptr), bx_(bx), by_(by),
          keepUnder_(keepUnder && !target.empty() && layer.terrainCells.anyIn(target))
    {
        // keepUnder_ is dropped when the layer has no terrain in the target, and carried_ is
        // dropped when it is empty, so needed() is false when neither can add a run.
        if (needed()) {
            row_.resize(size_t(target.width));
            under_.resize(size_t(target.width));
        }
    }
    bool needed() const { return carried_ || keepUnder_; }

    void beginRow(int32_t row)
    {
        if (!needed()) return;
        y_ = row;
        // Carried terrain is read at block coordinates, offset by (bx_, by_), and the layer's
        // terrain at the target's own coordinates.
        if (carried_) carried_->rowSpan(by_ + row, bx_, target_.width, row_.data());
        else std::fill(row_.begin(), row_.end(), TerrainCells::none);
        if (keepUnder_) layer_.terrainCells.rowSpan(int64_t(target_.y) + row, target_.x, target_.width, under_.data());
    }
    // Cell i of the row keeps what is under it.
    void keepUnder(int32_t i)
    {
        // An empty block cell keeps the layer's terrain. With nothing to keep, it loses the
        // carried terrain of its place.
        if (keepUnder_) row_[size_t(i)] = under_[size_t(i)];
        else if (carried_) row_[size_t(i)] = TerrainCells::none;
    }
    void endRow()
    {
        if (!needed()) return;
        // Equal neighbours become one run, and none is left out: the row none, 4, 4, 2 gives a run
        // at 1 of length 2 for terrain 4 and one at 3 of length 1 for terrain 2, with rows and
        // columns relative to the target.
        for (int32_t i = 0; i < target_.width;) {
            int32_t end = i + 1;
            while (end < target_.width && row_[size_t(end)] == row_[size_t(i)]) ++end;
            if (row_[size_t(i)] != TerrainCells::none)
                cells_.appendRun(uint32_t(y_), TerrainCells::Run{uint32_t(i), uint32_t(end - i), uint32_t(row_[size_t(i)])});
            i = end;
        }
    }
    void giveTo(WriteCellsStep& step)
    {
        // Without either source no terrain is given, and the step keeps what its constructor
        // decided.
        if (needed()) step.setTerrainCells(std::move(cells_));
    }

private:
    const Layer& layer_;
    CellRect target_;
    const TerrainCells* carried_;
    int64_t bx_, by_;
    bool keepUnder_;
    int32_t y_ = 0;
    std::vector<int32_t> row_, under_;
    TerrainCells cells_;
};

}  // namespace

WriteCellsStep::WriteCellsStep(Layer* layer, const CellRect& rect, std::vector<TileInfo> cells,
                                     const wxString& label, bool clearUids)
    : layer_(layer), cells_(std::move(cells)), label_(label), clearUids_(clearUids)
{
    // A null layer or any mismatch leaves an empty rectangle and no cells, so the step's swaps do
    // nothing.
    if (!layer_) return;
    const MapMatrix<TileInfo>& grid = layer_->matrix;
    rect_ = clipToGrid(rect, grid.width, grid.height);
    // A rectangle reaching outside the grid is refused rather than trimmed, since cells laid out
    // for the full rectangle would not match a clipped one.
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
    // Terrain already in the rectangle makes the step a change even when every tile is equal.
    terrainSwap_ = layer_->terrainCells.anyIn(rect_);
    changes_ = changes_ || terrainSwap_;
}

void WriteCellsStep::setTerrainCells(TerrainCells block)
{
    if (rect_.empty()) return;
    const TerrainCells& now = layer_->terrainCells;
    terrainSwap_ = true;
    // With a given terrain, the step changes something when the tiles do or when the layer's
    // terrain in the rectangle differs from the block.
    changes_ = tilesChange_ || now.copy(rect_) != block;
    terrain_ = std::move(block);
}

std::unique_ptr<WriteCellsStep> WriteCellsStep::place(Layer* layer, int64_t x, int64_t y,
                                                            const TileBlock& block, const wxString& label,
                                                            EmptyCells empty, const TerrainCells* carried)
{
    CellRect target;
    if (layer && !block.empty() && layer->matrix.array.size() >= size_t(layer->matrix.width) * layer->matrix.height) {
        // A position outside int32 is clamped; the check below then leaves target empty.
        const CellRect wanted{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                              int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), int32_t(block.width),
                              int32_t(block.height)};
        // Rectangles far off the grid clip to nothing.
        if (x == wanted.x && y == wanted.y) target = clipToGrid(wanted, layer->matrix.width, layer->matrix.height);
    }
    // An empty target still yields a step, one whose swaps do nothing.
    if (target.empty()) return std::make_unique<WriteCellsStep>(layer, target, std::vector<TileInfo>(), label);
    const bool keepUnder = empty == EmptyCells::keepUnder;
    std::vector<TileInfo> cells(size_t(target.width) * size_t(target.height));
    // The offset into the block: for a block placed at x = -2, the block's column 2 lands on the
    // grid's column 0.
    PlacedTerrain terrain(*layer, target, carried, target.x - x, target.y - y, keepUnder);
    for (int32_t row = 0; row < target.height; ++row) {
        const TileInfo* src = &block.at(uint32_t(target.x - x), uint32_t(target.y - y + row));
        const TileInfo* under = layer->matrix.array.data() + size_t(target.y + row) * layer->matrix.width + size_t(target.x);
        TileInfo* dst = cells.data() + size_t(row) * size_t(target.width);
        terrain.beginRow(row);
        for (int32_t i = 0; i < target.width; ++i) {
            // With keepUnder, an empty block cell takes the layer's cell as it is, uid included;
            // every other cell loses its uid.
            if (keepUnder && layer->isEmptyCell(src[i])) {
                dst[i] = under[i];
                terrain.keepUnder(i);
                continue;
            }
            dst[i] = src[i];
            dst[i].uid = 0;
        }
        terrain.endRow();
    }
    auto step = std::make_unique<WriteCellsStep>(layer, target, std::move(cells), label);
    terrain.giveTo(*step);
    return step;
}

std::unique_ptr<WriteCellsStep> WriteCellsStep::place(Layer* layer, int64_t x, int64_t y, TileBlock&& block,
                                                            const wxString& label, EmptyCells empty,
                                                            const TerrainCells* carried)
{
    const CellRect whole{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                         int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), int32_t(block.width),
                         int32_t(block.height)};
    // Only a block lying wholly inside the grid can give up its cells as they are; anything
    // clipped goes the copying way.
    if (!layer || block.empty() || x != whole.x || y != whole.y ||
        !(clipToGrid(whole, layer->matrix.width, layer->matrix.height) == whole) ||
        layer->matrix.array.size() < size_t(layer->matrix.width) * layer->matrix.height)
        return place(layer, x, y, static_cast<const TileBlock&>(block), label, empty, carried);
    std::vector<TileInfo> cells = std::move(block.cells);
    block = TileBlock();
    const bool keepUnder = empty == EmptyCells::keepUnder;
    PlacedTerrain terrain(*layer, whole, carried, 0, 0, keepUnder);
    if (!keepUnder) {
        // clearUids has the step clear the uids when the cells first go in, instead of a separate
        // pass here.
        auto step = std::make_unique<WriteCellsStep>(layer, whole, std::move(cells), label, true);
        // Without keepUnder, needed() means carried is non-empty, and carried is copied whole
        // because the block covers the rectangle exactly.
        if (terrain.needed()) step->setTerrainCells(*carried);
        return step;
    }
    // The cells under empty ones go into the new cells unchanged, their uids and terrains included.
    const size_t w = size_t(whole.width);
    for (int32_t row = 0; row < whole.height; ++row) {
        const TileInfo* under = layer->matrix.array.data() + size_t(whole.y + row) * layer->matrix.width + size_t(whole.x);
        TileInfo* dst = cells.data() + size_t(row) * w;
        terrain.beginRow(row);
        for (size_t i = 0; i < w; ++i) {
            if (layer->isEmptyCell(dst[i])) {
                dst[i] = under[i];
                terrain.keepUnder(int32_t(i));
            } else {
                dst[i].uid = 0;
            }
        }
        terrain.endRow();
    }
    auto step = std::make_unique<WriteCellsStep>(layer, whole, std::move(cells), label);
    terrain.giveTo(*step);
    return step;
}

std::unique_ptr<WriteCellsStep> WriteCellsStep::fill(Layer* layer, const CellRect& rect, const TileInfo& value,
                                                           const wxString& label)
{
    const CellRect target = layer ? clipToGrid(rect, layer->matrix.width, layer->matrix.height) : CellRect();
    // Sizes below zero count as zero.
    std::vector<TileInfo> cells(size_t(std::max(target.width, 0)) * size_t(std::max(target.height, 0)), value);
    return std::make_unique<WriteCellsStep>(layer, target, std::move(cells), label);
}

// apply writes counterAfter_ into *counter and revert writes counterBefore_, whatever the counter
// holds by then.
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
    // The buffer keeps its own row stride w even when the grid has shrunk and only r.width columns
    // are swapped.
    const size_t w = size_t(rect_.width);
    for (int32_t y = 0; y < r.height; ++y) {
        TileInfo* mine = cells_.data() + size_t(y) * w;
        TileInfo* theirs = grid.array.data() + size_t(r.y + y) * grid.width + size_t(r.x);
        std::swap_ranges(mine, mine + r.width, theirs);
        if (clearUids_)
            for (int32_t i = 0; i < r.width; ++i) theirs[i].uid = 0;
    }
    // Terrain is exchanged over the same clipped rectangle as the tiles.
    if (terrainSwap_) layer_->terrainCells.swapBlock(terrain_, r);
    // From now on the buffer holds what the layer had, or the new cells with their uids cleared.
    clearUids_ = false;
    return DocumentChange::ofCells(*layer_, r);
}

DocumentChange WriteCellsStep::apply()
{
    if (counter_) *counter_ = counterAfter_;
    // apply and revert are the same swap; only the counter value differs.
    return swapWithLayer();
}

DocumentChange WriteCellsStep::revert()
{
    if (counter_) *counter_ = counterBefore_;
    return swapWithLayer();
}

size_t WriteCellsStep::memorySize() const
{
    // Capacity rather than size is counted, and the bytes of the terrain buffer are added.
    return sizeof(*this) + cells_.capacity() * sizeof(TileInfo) + terrain_.memoryBytes();
}
