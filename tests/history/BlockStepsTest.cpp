// Steps that write blocks of cells (paste, cut, delete, stamps, fills from the palette's sets),
// the bucket's region and what the brush writes in each tile mode.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "history/FloodFillStep.h"
#include "history/FloodRegion.h"
#include "history/UndoHistory.h"
#include "history/WriteCellsStep.h"
#include "model/Layer.h"
#include "model/TileBrush.h"

namespace {

// A layer from rows of digits, one digit per cell's tile.
Layer layerOf(const std::vector<std::string>& rows)
{
    Layer layer(uint32_t(rows[0].size()), uint32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) layer.matrix.at(int64_t(x), int64_t(y)).tile = uint32_t(rows[y][x] - '0');
    return layer;
}

std::vector<std::string> rowsOf(const Layer& layer)
{
    std::vector<std::string> rows(layer.matrix.height);
    for (uint32_t y = 0; y < layer.matrix.height; ++y)
        for (uint32_t x = 0; x < layer.matrix.width; ++x) rows[y] += char('0' + layer.matrix.at(x, y).tile);
    return rows;
}

TileBlock blockOf(const std::vector<std::string>& rows)
{
    return TileBlock::copyOf(layerOf(rows), CellRect{0, 0, int32_t(rows[0].size()), int32_t(rows.size())});
}

TEST(BlockSteps, APlacedBlockIsClippedToTheGridAndUndoneExactly)
{
    struct Case {
        int64_t x, y;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {1, 1, {"0000", "0120", "0340"}},
        {-1, -1, {"4000", "0000", "0000"}},  // only the block's last cell lands
        {3, 2, {"0000", "0000", "0001"}},
        {4, 0, {"0000", "0000", "0000"}},    // wholly beside the grid: nothing
        {-5000000000, 0, {"0000", "0000", "0000"}},
    };
    for (const Case& c : cases) {
        Layer layer = layerOf({"0000", "0000", "0000"});
        layer.matrix.at(0, 0).uid = 5;
        UndoHistory history;
        history.addAction(WriteCellsStep::place(&layer, c.x, c.y, blockOf({"12", "34"}), "paste", WriteCellsStep::EmptyCells::write));
        EXPECT_EQ(rowsOf(layer), c.after) << c.x << "," << c.y;
        const bool changed = c.after != std::vector<std::string>{"0000", "0000", "0000"};
        EXPECT_EQ(history.canUndo(), changed) << "a paste that lands nowhere is no step";
        history.undo();
        EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"0000", "0000", "0000"}));
        EXPECT_EQ(layer.matrix.at(0, 0).uid, 5u);
        history.redo();
        const std::vector<std::string> redone = changed ? c.after : std::vector<std::string>{"0000", "0000", "0000"};
        EXPECT_EQ(rowsOf(layer), redone);
    }
}

TEST(BlockSteps, PastedCellsKeepTheirFieldsButBelongToNoFill)
{
    Layer layer = layerOf({"000", "000"});
    uint32_t counter = 1;
    UndoHistory history;
    // A fill, then a paste over part of it: undoing the fill leaves the pasted cells alone.
    TileInfo brush;
    brush.tile = 2;
    history.addAction(std::make_unique<FloodFillStep>(&layer, 0, 0, brush, counter));
    TileBlock b = blockOf({"5"});
    b.cells[0] = {5, 3, 1, true};  // the uid of the fill
    history.addAction(WriteCellsStep::place(&layer, 1, 0, b, "paste", WriteCellsStep::EmptyCells::write));
    EXPECT_EQ(layer.matrix.at(1, 0), (TileInfo{5, 3, 0, true}));
    history.undo();
    history.undo();
    history.redo();
    history.redo();
    EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"252", "222"}));
    EXPECT_EQ(layer.matrix.at(1, 0), (TileInfo{5, 3, 0, true}));
    // The same cell pasted again differs only by the uid it would lose: no step.
    EXPECT_FALSE(WriteCellsStep::place(&layer, 1, 0, b, "paste", WriteCellsStep::EmptyCells::write)->changesSomething());
    history.undo();
    EXPECT_EQ(layer.matrix.at(1, 0).uid, 1u);
}

TEST(BlockSteps, EmptyCellsKeepWhatIsUnderThemUnlessWrittenWhole)
{
    using Empty = WriteCellsStep::EmptyCells;
    struct Case {
        Empty empty;
        uint32_t firstVisible;
        int64_t x;  // 1: the block lands whole (its cells are taken over); -1: clipped (copied)
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {Empty::keepUnder, 1, 1, {"5535", "5455"}},
        {Empty::keepUnder, 1, -1, {"3555", "5555"}},
        {Empty::write, 1, 1, {"5035", "5405"}},
        {Empty::write, 1, -1, {"3555", "0555"}},
        {Empty::keepUnder, 0, 1, {"5035", "5405"}},  // tile 0 is drawn on this layer: not empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << int(c.empty) << " " << c.firstVisible);
        Layer layer = layerOf({"5555", "5555"});
        layer.firstVisible = c.firstVisible;
        layer.matrix.at(1, 0).uid = 7;
        TileBlock block = blockOf({"03", "40"});
        UndoHistory history;
        history.addAction(WriteCellsStep::place(&layer, c.x, 0, std::move(block), "paste", c.empty));
        EXPECT_EQ(rowsOf(layer), c.after);
        // A cell left alone keeps its fill.
        if (c.after[0][1] == '5') {
            EXPECT_EQ(layer.matrix.at(1, 0).uid, 7u);
        }
        history.undo();
        EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"5555", "5555"}));
        EXPECT_EQ(layer.matrix.at(1, 0).uid, 7u);
    }
    // A block of empty cells only changes nothing: no step.
    Layer layer = layerOf({"55"});
    EXPECT_FALSE(WriteCellsStep::place(&layer, 0, 0, blockOf({"00"}), "paste", Empty::keepUnder)->changesSomething());
}

TEST(BlockSteps, AFillOfDefaultCellsClearsTheRectangle)
{
    Layer layer = layerOf({"123", "456"});
    UndoHistory history;
    history.addAction(WriteCellsStep::fill(&layer, CellRect{1, 0, 5, 5}, TileInfo(), "delete tiles"));
    EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"100", "400"}));
    EXPECT_EQ(history.undoLabel(), "Undo delete tiles");
    history.undo();
    EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"123", "456"}));
    // Cells that already hold the default cell: no step.
    history.addAction(WriteCellsStep::fill(&layer, CellRect{0, 0, 1, 1}, layer.matrix.at(0, 0), "delete tiles"));
    EXPECT_EQ(history.undoLabel(), "Can't undo");
}

TEST(BlockSteps, AGridMadeSmallerKeepsOnlyWhatItStillHas)
{
    Layer layer = layerOf({"000", "000"});
    UndoHistory history;
    history.addAction(WriteCellsStep::place(&layer, 0, 0, blockOf({"123", "456"}), "paste", WriteCellsStep::EmptyCells::write));
    layer.resize(0, 0, 2, 1);
    history.undo();
    EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"00"}));
    history.redo();
    EXPECT_EQ(rowsOf(layer), (std::vector<std::string>{"12"}));
}

TEST(FloodRegionTest, TheBucketsRegion)
{
    const Layer layer = layerOf({"11211", "12221", "11211", "33333"});
    FloodRegion r = FloodRegion::of(layer.matrix, 2, 1);
    EXPECT_EQ(r.bounds, (CellRect{1, 0, 3, 3}));
    int count = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) count += r.contains(x, y);
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(r.contains(0, 0));
    // Both 1-regions are apart: the left one only.
    r = FloodRegion::of(layer.matrix, 0, 0);
    EXPECT_EQ(r.bounds, (CellRect{0, 0, 2, 3}));
    EXPECT_TRUE(FloodRegion::of(layer.matrix, 5, 0).bounds.empty());
}

class TileBrushTest : public ::testing::Test {
protected:
    std::mt19937 random{7};
};

TEST_F(TileBrushTest, RandomSetsDrawUniformlyAndLeaveSetTilesAlone)
{
    Layer layer(1, 1);
    layer.pickedTiles = {4, 6, 9};
    TileBrush brush(layer, tilesRandom, random);
    std::map<uint32_t, int> drawn;
    for (int i = 0; i < 3000; ++i) ++drawn[brush.fill(0, 0).tile];
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [tile, n] : drawn) EXPECT_NEAR(n, 1000, 120) << tile;

    TileInfo out;
    EXPECT_FALSE(brush.pencil(TileInfo{6, 2, 0, false}, 0, 0, out));  // already a tile of the set
    ASSERT_TRUE(brush.pencil(TileInfo{5, -1, 0, false}, 0, 0, out));
    EXPECT_TRUE(out.tile == 4 || out.tile == 6 || out.tile == 9);
    EXPECT_EQ(out.pattern, -1);
}

TEST_F(TileBrushTest, PatternsRepeatFromTheLayersOrigin)
{
    Layer layer(1, 1);
    layer.pickedTiles = {1, 2, 3};
    TileBrush row(layer, tilesPattern, random);
    std::string tiles;
    for (uint32_t c = 0; c < 7; ++c) tiles += char('0' + row.fill(c, 5).tile);
    EXPECT_EQ(tiles, "1231231");

    // The stamp, when it is the pattern: cell (c mod w, r mod h), pattern number -1.
    layer.stamp = blockOf({"12", "34"});
    layer.stamp.cells[3].pattern = 8;
    layer.patternFromStamp = true;
    TileBrush stamp(layer, tilesPattern, random);
    EXPECT_EQ(stamp.fill(4, 3), (TileInfo{3, -1, 0, false}));
    EXPECT_EQ(stamp.fill(5, 7), (TileInfo{4, -1, 0, false}));
    TileInfo out;
    EXPECT_FALSE(stamp.pencil(TileInfo{1, -1, 9, false}, 2, 2, out));  // holds its pattern cell already
    EXPECT_TRUE(stamp.pencil(TileInfo{1, -1, 0, false}, 3, 2, out));
    EXPECT_EQ(out.tile, 2u);

    // Without picks the brush cell alone.
    layer.pickedTiles.clear();
    layer.patternFromStamp = false;
    layer.selectedTile.tile = 6;
    TileBrush single(layer, tilesPattern, random);
    EXPECT_EQ(single.fill(3, 3).tile, 6u);
}

TEST_F(TileBrushTest, ComplexModePlacesTheStampOrTheBrushCell)
{
    Layer layer(1, 1);
    layer.selectedTile = TileInfo{5, 2, 0, false};
    TileBrush none(layer, tilesComplex, random);
    ASSERT_TRUE(none.placesStamps());
    EXPECT_EQ(none.stamp().width, 1u);
    EXPECT_EQ(none.stamp().cells[0], layer.selectedTile);
    layer.stamp = blockOf({"123"});
    TileBrush three(layer, tilesComplex, random);
    EXPECT_EQ(three.stamp().width, 3u);
    EXPECT_FALSE(TileBrush(layer, tilesSimple, random).placesStamps());
}

}  // namespace
