// The program's own clipboard formats and the tile text that goes beside them.
#include <gtest/gtest.h>
#include <wx/string.h>

#include "export/ClipboardData.h"
#include "export/LayerCsv.h"
#include "model/DocumentBudget.h"
#include "model/Terrain.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

using namespace clipboardData;

// Six cells in a 3 by 2 block with extreme tile numbers, negative fields, a non-ASCII tileset path
// and mixed flags, so a round trip that drops or narrows any field shows.
TileBlock sampleBlock()
{
    TileBlock b;
    b.width = 3;
    b.height = 2;
    b.tilesetPath = L"/maps/gfx/t\u00e9les.png";
    b.cells = {{0, -1, 0, false}, {7, 3, 12, true}, {4294967295u, -7, 99, false},
               {1000, -1, 0, true}, {2, 0, 1, false}, {65, 5, 0, false}};
    return b;
}

class ClipboardDataTest : public StateTest {};

TEST_F(ClipboardDataTest, TilesKeepEveryFieldOfEveryCell)
{
    const TileBlock b = sampleBlock();
    const std::string bytes = encodeTiles(b);
    TileBlock back;
    ASSERT_TRUE(decodeTiles(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.tilesetPath, b.tilesetPath);
    // Every field of every cell must survive, not only tile numbers.
    EXPECT_EQ(back.cells, b.cells);

    // The text beside it is the layer CSV format: tile numbers only, CR LF after every row.
    EXPECT_EQ(tilesAsText(b), "0,7,4294967295\r\n1000,2,65\r\n");
}

TEST_F(ClipboardDataTest, DamagedOrForeignBytesAreRefused)
{
    const std::string good = encodeTiles(sampleBlock());
    std::string otherVersion = good;
    // Byte 4 is 1 in a block without terrain, as the next test checks; a 3 there must be refused.
    otherVersion[4] = 3;
    std::string hugeSize = good;
    hugeSize[8] = char(0xff), hugeSize[9] = char(0xff), hugeSize[10] = char(0xff);
    const std::string sprites = encodeSprites({});
    // The candidates are no bytes, a four-byte string alone, one byte short, one byte extra, the
    // changed byte 4, the bytes set to 0xff, and sprite data; each must be refused.
    for (const std::string& bytes : {std::string(), std::string("YRBT"), good.substr(0, good.size() - 1),
                                     good + "x", otherVersion, hugeSize, sprites}) {
        TileBlock b = sampleBlock();
        EXPECT_FALSE(decodeTiles(bytes.data(), bytes.size(), b)) << bytes.size() << " bytes";
        // A refused decode leaves the target block as it was.
        EXPECT_EQ(b.cells, sampleBlock().cells);  // untouched
    }
    std::vector<SpriteCopy> s;
    // The sprite decoder in turn refuses tile data.
    EXPECT_FALSE(decodeSprites(good.data(), good.size(), s));
}

TEST_F(ClipboardDataTest, TerrainCellsTravelWithTheTilesAndBlocksWithoutThemStayInTheFirstVersion)
{
    TileBlock b = sampleBlock();
    EXPECT_EQ(encodeTiles(b)[4], 1) << "a block of no terrain is read by older programs";
    Terrain water;
    water.name = L"W\u00e4sser";
    water.layout = TerrainLayout::blob47;
    water.firstTile = 40;
    water.edge = TerrainEdge::empty;
    // Two terrains, the first default-constructed, so both round-trip through the encoding.
    b.terrains = {Terrain(), water};
    b.terrainCells.setRange(0, 1, 2, 1);
    b.terrainCells.set(0, 1, 0);
    const std::string bytes = encodeTiles(b);
    TileBlock back;
    ASSERT_TRUE(decodeTiles(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.cells, b.cells);
    EXPECT_EQ(back.terrains, b.terrains);
    EXPECT_EQ(back.terrainCells, b.terrainCells);
    // Terrain data changes the bytes but not the text beside them.
    EXPECT_EQ(tilesAsText(back), tilesAsText(sampleBlock())) << "the text holds tile numbers only";

    // Runs off the block, of a terrain it lacks, overlapping, and unknown layouts are damage.
    const size_t path = wxString(b.tilesetPath).utf8_string().size();
    const size_t runs = 16 + 4 + path + 4 + (4 + 7 + 12) + (4 + 7 + 12) + 4;  // the first run's row
    // Returns a copy with a 32-bit little-endian word at the given offset: v = 2 writes the bytes
    // 2, 0, 0, 0.
    auto withWord = [&](size_t at, uint32_t v) {
        std::string changed = bytes;
        for (int i = 0; i < 4; ++i) changed[at + size_t(i)] = char(v >> (8 * i));
        return changed;
    };
    // This pins the computed offset: if the layout moves, the test fails here instead of damaging
    // unrelated bytes.
    ASSERT_EQ(withWord(runs, 0), bytes) << "the first run lies in row 0";
    for (const std::string& damaged : {withWord(runs, 2), withWord(runs + 4, 2), withWord(runs + 12, 2),
                                       withWord(runs + 16, 0), withWord(runs - 4 - 4, 7),
                                       withWord(runs - 4, 0xffffffffu), bytes.substr(0, runs + 8)}) {
        TileBlock t;
        EXPECT_FALSE(decodeTiles(damaged.data(), damaged.size(), t));
    }
}

TEST_F(ClipboardDataTest, SpritesKeepTypeNamePositionAndProperties)
{
    std::vector<SpriteCopy> copies(2);
    copies[0] = {L"Enemy", {{L"speed", L"3"}, {L"name", L"\"bob\""}}, -40, 16};
    // 2147483647 checks that the largest int position survives.
    copies[1] = {L"Coin \u00e9", {}, 7, 2147483647};
    const std::string bytes = encodeSprites(copies);
    std::vector<SpriteCopy> back;
    ASSERT_TRUE(decodeSprites(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].typeName, L"Enemy");
    EXPECT_EQ(back[0].properties, copies[0].properties);
    EXPECT_EQ(back[0].pxX, -40);
    EXPECT_EQ(back[1].typeName, copies[1].typeName);
    EXPECT_EQ(back[1].pxY, 2147483647);
    EXPECT_FALSE(decodeSprites(bytes.data(), bytes.size() - 1, back));
}

TEST_F(ClipboardDataTest, TextFromSpreadsheetsAndCsv)
{
    struct Case {
        std::string text;
        uint32_t width, height;
        std::vector<uint32_t> tiles;
    };
    const Case cases[] = {
        {"1,2,3\r\n4,5,6\r\n", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"1\t2\t3\n4\t5\t6\n", 3, 2, {1, 2, 3, 4, 5, 6}},  // a spreadsheet's cells
        {"7 8\n9", 2, 2, {7, 8, 9, 0}},                      // spaces; a short row is padded
        {"\t1,\t 2\r\n", 2, 1, {1, 2}},                       // runs of separators are one
        {"2147483647", 1, 1, {2147483647u}},               // any number from 0 up without a strip
    };
    for (const Case& c : cases) {
        TileBlock b;
        // Tab, comma and space all separate cells in pasted text.
        ASSERT_TRUE(tilesFromText(c.text, b)) << c.text;
        EXPECT_EQ(b.width, c.width) << c.text;
        EXPECT_EQ(b.height, c.height) << c.text;
        std::vector<uint32_t> tiles;
        for (const TileInfo& cell : b.cells) {
            tiles.push_back(cell.tile);
            // Cells made from text carry only a tile number; their other fields become -1, 0 and
            // false.
            EXPECT_EQ(cell, (TileInfo{cell.tile, -1, 0, false}));
        }
        EXPECT_EQ(tiles, c.tiles) << c.text;
    }
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ClipboardDataTest, TileNumbersNoTileHasAreRefusedNamingTheFirst)
{
    const struct {
        const char* text;
        int32_t tileCount;
        std::wstring message;
    } cases[] = {
        {"-5", 0, L"Row 1, column 1 holds the tile number -5: tile numbers start at 0. Nothing was changed."},
        {"1\t2\n3\t-1\t-2\n", 6, L"Row 2, column 2 holds the tile number -1: tile numbers start at 0. Nothing was changed."},
        {"0 5\n99 6\n", 6, L"Row 2, column 1 holds the tile number 99, but the layer's strip has tiles 0 to 5 only. "
                              L"Nothing was changed."},
    };
    for (const auto& c : cases) {
        log.clear();
        TileBlock b = sampleBlock();
        // A count of 0 still refuses a negative number, as the first case shows.
        EXPECT_FALSE(tilesFromText(c.text, b, nullptr, c.tileCount)) << c.text;
        // Exactly one warning, naming only the first bad cell: in the second case -1 is named and
        // -2 is not.
        EXPECT_EQ(log.warnings(), std::vector<std::wstring>{c.message});
        EXPECT_EQ(b.cells, sampleBlock().cells);
    }
}

TEST_F(ClipboardDataTest, BadTextIsReportedAsTheCsvImportReportsIt)
{
    TileBlock b = sampleBlock();
    // A semicolon separates nothing, so "3;4" is one field that is not a number, and the block is
    // refused whole.
    EXPECT_FALSE(tilesFromText("1,2\n3;4\n", b));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{
                                L"\"3;4\" on line 2 is not a whole number from -2147483648 to 2147483647"});
    EXPECT_EQ(b.cells, sampleBlock().cells);

    // The same text in a CSV file gives the same message.
    log.clear();
    TempDir dir;
    writeFileBytes(dir.file(L"bad.csv"), "1,2\n3;4\n");
    Layer layer(1, 1);
    EXPECT_FALSE(importLayerCsv(layer, dir.file(L"bad.csv")));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{
                                L"\"3;4\" on line 2 is not a whole number from -2147483648 to 2147483647"});

    log.clear();
    // Text of whitespace alone has nothing to paste and gets a warning, not an error.
    EXPECT_FALSE(tilesFromText(" \r\n\t\n", b));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"The clipboard holds no tiles to paste."});
}

}  // namespace

// Pasted text and the program's own blocks are bounded like the document they go into: the
// block is measured first and refused before it is made.
TEST_F(ClipboardDataTest, BlocksTheDocumentCannotHoldAreRefused)
{
    std::string text;
    // 9000 tab-separated values and then 9000 line ends, each closing a row, so 9000 rows.
    for (int i = 0; i < 9000; ++i) text += i ? "\t1" : "1";
    text += std::string(9000, '\n');
    TileBlock b = sampleBlock();
    EXPECT_FALSE(tilesFromText(text, b));
    // 9000 x 9000 = 81000000 cells, which is 13891136 more than the 67108864 allowed.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{
                                  L"The block of 9000 x 9000 cells on the clipboard is too large: the map's layers would "
                                  L"hold 81000000 cells, 13891136 more than the 67108864 one map may hold."});
    EXPECT_EQ(b.cells, sampleBlock().cells);

    const std::string bytes = encodeTiles(sampleBlock());
    DocumentBudget nearlyFull;
    // The budget now holds 67108860 cells, leaving room for 4; the 3 by 2 block needs 6, so it is
    // refused.
    ASSERT_TRUE(nearlyFull.takeCells(67108860, 1, "layers"));
    EXPECT_FALSE(decodeTiles(bytes.data(), bytes.size(), b, &nearlyFull));
    EXPECT_NE(nearlyFull.problem().find("on the clipboard is too large"), wxString::npos);
    // Without a budget the same bytes decode.
    EXPECT_TRUE(decodeTiles(bytes.data(), bytes.size(), b));
}
