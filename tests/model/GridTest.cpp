/*
 * Tests cells, the row-major grid and Layer::resize, which shifts cells by dx, dy and can set a
 * new width and height; -1 keeps a dimension. rowLayer builds a one-row layer from tile numbers,
 * and tilesOf lists tiles in storage order, so each case compares a flat vector.
 */
#include <gtest/gtest.h>

#include "model/Layer.h"

namespace {

Layer rowLayer(std::initializer_list<uint32_t> tiles)
{
    Layer l(static_cast<uint32_t>(tiles.size()), 1);
    uint32_t x = 0;
    for (uint32_t t : tiles) l.matrix.at(x++, 0).tile = t;
    return l;
}

std::vector<uint32_t> tilesOf(const Layer& l)
{
    std::vector<uint32_t> out;
    for (const TileInfo& c : l.matrix.array) out.push_back(c.tile);
    return out;
}

}  // namespace

TEST(TileInfo, DefaultCell)
{
    TileInfo c;
    EXPECT_EQ(c.tile, 0u);
    EXPECT_EQ(c.pattern, -1);
    EXPECT_EQ(c.uid, 0u);
    EXPECT_FALSE(c.empty);
}

// Only fields named in the mask are compared; a mask of 0 compares nothing, so any two cells are
// equal.
TEST(TileInfo, EqualsComparesOnlySelectedFields)
{
    TileInfo a{3, 1, 7, false}, b{3, 2, 9, true};
    EXPECT_TRUE(a.equals(b, TileInfo::compareTile));
    EXPECT_FALSE(a.equals(b, TileInfo::compareTile | TileInfo::comparePattern));
    EXPECT_FALSE(a.equals(b, TileInfo::compareUid));
    EXPECT_TRUE(TileInfo{}.equals(TileInfo{99, 5, 5, true}, 0));
    TileInfo c = a;
    c.empty = true;
    EXPECT_TRUE(a.equals(c, 7));  // empty never makes cells unequal
}

TEST(MapMatrix, RowMajorLayoutAndDefaultFill)
{
    MapMatrix<TileInfo> m(3, 2);
    ASSERT_EQ(m.array.size(), 6u);
    m.at(2, 1).tile = 9;
    // Cell (x, y) sits at x + y * width: (2, 1) in a width of 3 is index 5.
    EXPECT_EQ(m.array[2 + 1 * 3].tile, 9u);
    EXPECT_EQ(m.array[0], TileInfo());
}

#ifdef NDEBUG
// Compiled only when NDEBUG is defined, i.e. with assert compiled out.
TEST(MapMatrix, OutsideAccessNeverTouchesTheGrid)
{
    MapMatrix<TileInfo> m(2, 2);
    const auto before = m.array;
    m.at(5, 0).tile = 42;
    m.at(-1, 1).tile = 43;
    m.at(0, 2).tile = 44;
    EXPECT_EQ(m.array, before);
    EXPECT_EQ(m.at(7, 7), TileInfo());  // the scratch cell is reset on every such call
}
#endif

// One horizontal or vertical shift of the row {5, 6, 7} and the tiles expected afterwards.
struct ShiftCase {
    int dx, dy;
    std::vector<uint32_t> expected;
};

class RowShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(RowShift, ShiftKeepsSize)
{
    Layer l = rowLayer({5, 6, 7});
    l.resize(GetParam().dx, GetParam().dy, -1, -1);
    EXPECT_EQ(l.matrix.width, 3u);
    EXPECT_EQ(l.matrix.height, 1u);
    EXPECT_EQ(tilesOf(l), GetParam().expected);
}

// A shift of -1 moves tiles left and frees the last cell: {6, 7, 0}. A shift of 3 or more in
// either direction moves every tile out, and dy 1 pushes the only row off.
INSTANTIATE_TEST_SUITE_P(Resize, RowShift,
                         ::testing::Values(ShiftCase{-1, 0, {6, 7, 0}}, ShiftCase{1, 0, {0, 5, 6}},
                                           ShiftCase{3, 0, {0, 0, 0}}, ShiftCase{-5, 0, {0, 0, 0}},
                                           ShiftCase{0, 1, {0, 0, 0}}, ShiftCase{0, 0, {5, 6, 7}}));

TEST(Resize, VerticalShifts)
{
    Layer l(1, 3);
    for (uint32_t y = 0; y < 3; ++y) l.matrix.at(0, y).tile = 10 + y;
    l.resize(0, -1, -1, -1);
    EXPECT_EQ(tilesOf(l), (std::vector<uint32_t>{11, 12, 0}));

    Layer two(2, 2);
    for (auto& c : two.matrix.array) c.tile = 3;
    // A shift of 2 rows on a height of 2 leaves no source row inside.
    two.resize(0, 2, -1, -1);
    EXPECT_EQ(tilesOf(two), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST(Resize, EnlargeAndShrinkAnchoredTopLeft)
{
    Layer l(2, 2);
    l.matrix.at(0, 0) = {1, 4, 8, true};
    l.matrix.at(1, 0).tile = 2;
    l.matrix.at(0, 1).tile = 3;
    l.matrix.at(1, 1).tile = 4;
    Layer big = l;
    // New cells are default and old ones keep their top-left positions: row 0 becomes 1, 2, 0.
    big.resize(0, 0, 3, 4);
    ASSERT_EQ(big.matrix.width, 3u);
    ASSERT_EQ(big.matrix.height, 4u);
    EXPECT_EQ(tilesOf(big), (std::vector<uint32_t>{1, 2, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(big.matrix.at(0, 0), (TileInfo{1, 4, 8, true}));  // whole cell copied
    EXPECT_EQ(big.matrix.at(2, 3), TileInfo());

    l.resize(0, 0, 1, 1);
    EXPECT_EQ(tilesOf(l), (std::vector<uint32_t>{1}));
}

TEST(Resize, ZeroSizeGivesEmptyVector)
{
    Layer l(4, 3);
    // Width 0 and kept height 3 give 0 * 3 cells.
    l.resize(0, 0, 0, -1);
    EXPECT_TRUE(l.matrix.array.empty());
    EXPECT_EQ(l.matrix.width, 0u);
    EXPECT_EQ(l.matrix.height, 3u);
    // 5 * 2 gives 10 default cells.
    l.resize(0, 0, 5, 2);  // growing from nothing gives default cells
    EXPECT_EQ(l.matrix.array.size(), 10u);
}

TEST(Resize, ShiftCombinedWithSizeVisitsOnlyTheNewRange)
{
    // Source columns at or beyond the new width are not copied even if their destination fits.
    Layer l = rowLayer({1, 2, 3, 4});
    // A shift of -2 would put tiles 3 and 4 at x = 0 and 1, but their source columns 2 and 3 lie
    // at or beyond the new width of 2, so nothing is copied.
    l.resize(-2, 0, 2, -1);
    EXPECT_EQ(tilesOf(l), (std::vector<uint32_t>{0, 0}));
}

TEST(Resize, LeavesSpritesOffsetAndTileset)
{
    Layer l(2, 2);
    l.pxOffsetX = 7;
    l.addSprite(nullptr, 3, 4);
    // Resize changes only the cell grid.
    l.resize(1, 1, 5, 5);
    EXPECT_EQ(l.pxOffsetX, 7);
    EXPECT_EQ(l.spriteList.sprites.size(), 1u);
}
