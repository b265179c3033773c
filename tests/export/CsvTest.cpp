#include <gtest/gtest.h>

#include "model/DocumentBudget.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

class CsvTest : public StateTest {
protected:
    TempDir dir;

    // A layer whose grid is known, so a refused import can be seen to leave it alone.
    static Layer sentinelLayer()
    {
        Layer l(2, 1);
        l.matrix.array[0] = {9, 4, 7, true};
        l.matrix.array[1] = {8, 4, 7, true};
        return l;
    }
    static std::vector<uint32_t> tiles(const Layer& l)
    {
        std::vector<uint32_t> v;
        for (const TileInfo& c : l.matrix.array) v.push_back(c.tile);
        return v;
    }
    bool importText(Layer& l, const std::string& bytes, const std::wstring& name = L"in.csv")
    {
        writeFileBytes(dir.file(name), bytes);
        return l.importCSVFrom(dir.file(name));
    }
};

TEST_F(CsvTest, ExportWritesRowsWithCrLf)
{
    Layer l(2, 2);
    for (uint32_t i = 0; i < 4; ++i) l.matrix.array[i].tile = i;
    writeFileBytes(dir.file(L"out.txt"), "old content that is longer than the new one");
    ASSERT_TRUE(l.exportCSVTo(dir.file(L"out.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"out.txt")), "0,1\r\n2,3\r\n");

    Layer wide(3, 1);
    wide.matrix.array = {{4294967295u, -1, 0, false}, {1000, -1, 0, false}, {123456789, -1, 0, false}};
    ASSERT_TRUE(wide.exportCSVTo(dir.file(L"wide.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"wide.txt")), "4294967295,1000,123456789\r\n");
}

TEST_F(CsvTest, EmptyGridExportsEmptyFile)
{
    Layer noColumns(0, 3), noRows(4, 0);
    ASSERT_TRUE(noColumns.exportCSVTo(dir.file(L"a.txt")));
    ASSERT_TRUE(noRows.exportCSVTo(dir.file(L"b.txt")));
    EXPECT_TRUE(wxFileName::FileExists(dir.file(L"a.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"a.txt")), "");
    EXPECT_EQ(readFileBytes(dir.file(L"b.txt")), "");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(CsvTest, ExportFailures)
{
    Layer l(2, 2);
    const std::wstring missing = dir.file(L"no/such/folder/x.txt");
    EXPECT_FALSE(l.exportCSVTo(missing));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path " + missing + L" to write CSV to."});
    log.clear();
    // A device is never replaced by a plain file (a full disk: WholeFilesTest).
    EXPECT_FALSE(l.exportCSVTo(L"/dev/full"));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path /dev/full to write CSV to."});
}

struct ImportCase {
    const char* text;
    uint32_t width, height;
    std::vector<uint32_t> tiles;
    bool notSquare;
};

TEST_F(CsvTest, ImportAcceptsTheseFiles)
{
    const ImportCase cases[] = {
        {"1,2,3\r\n4,5\r\n", 3, 2, {1, 2, 3, 4, 5, 0}, true},
        {"1,2", 2, 1, {1, 2}, false},
        {"1,2\r\n\r\n", 2, 2, {1, 2, 0, 0}, true},
        {"\r\n1,2\r\n", 2, 2, {0, 0, 1, 2}, false},
        {"\n\n5\n", 1, 3, {0, 0, 5}, false},
        {"1,,2\n", 2, 1, {1, 2}, false},
        {" 7 , 8 \n", 2, 1, {7, 8}, false},
        {"1,2\n3,4\n", 2, 2, {1, 2, 3, 4}, false},
        {"1\n2,3\n4,5,6\n", 3, 3, {1, 0, 0, 2, 3, 0, 4, 5, 6}, true},
        {"-1", 1, 1, {4294967295u}, false},
        {"+5,007,-0\r\n", 3, 1, {5, 7, 0}, false},
        {"2147483647,-2147483648\r\n", 2, 1, {2147483647u, 2147483648u}, false},
        {"1000,65535\r\n", 2, 1, {1000, 65535}, false},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        Layer l = sentinelLayer();
        l.name = L"keep";
        l.scrollFactorX = 40;
        ASSERT_TRUE(importText(l, c.text));
        EXPECT_EQ(l.matrix.width, c.width);
        EXPECT_EQ(l.matrix.height, c.height);
        EXPECT_EQ(tiles(l), c.tiles);
        for (const TileInfo& cell : l.matrix.array) EXPECT_EQ(cell, (TileInfo{cell.tile, -1, 0, false}));
        EXPECT_EQ(l.name, L"keep");
        EXPECT_EQ(l.scrollFactorX, 40);
        const std::vector<std::wstring> warning{
            L"The CSV imported tilemap is not square! Right side irregularities will be padded with 0-index tiles. "
            L"Path " +
            dir.file(L"in.csv")};
        EXPECT_EQ(log.warnings(), c.notSquare ? warning : std::vector<std::wstring>{});
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST_F(CsvTest, ImportRefusesTheseFilesAndKeepsTheGrid)
{
    const std::wstring range = L" is not a whole number from -2147483648 to 2147483647";
    const struct {
        const char* text;
        std::wstring error;  // empty: the "Empty file" warning
    } cases[] = {
        {"1;2\r\n", L"Exception: \"1;2\" on line 1" + range},
        {"1,2\r\n1\r,2\r\n", L"Exception: \"1\\r\" on line 2" + range},  // a lone CR is data
        {"1,2\r", L"Exception: \"2\\r\" on line 1" + range},
        {"1\t2", L"Exception: \"1\\t2\" on line 1" + range},
        {"2147483648", L"Exception: \"2147483648\" on line 1" + range},
        {"-2147483649", L"Exception: \"-2147483649\" on line 1" + range},
        {"99999999999999999999", L"Exception: \"99999999999999999999\" on line 1" + range},
        {"1,-,2", L"Exception: \"-\" on line 1" + range},
        {"0x10", L"Exception: \"0x10\" on line 1" + range},
        {"1.5", L"Exception: \"1.5\" on line 1" + range},
        {"", L""},
        {"\r\n\r\n \n , ,\r\n", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        Layer l = sentinelLayer();
        EXPECT_FALSE(importText(l, c.text));
        EXPECT_EQ(l.matrix.width, 2u);
        EXPECT_EQ(l.matrix.height, 1u);
        EXPECT_EQ(l.matrix.array[0], (TileInfo{9, 4, 7, true}));
        EXPECT_EQ(l.matrix.array[1], (TileInfo{8, 4, 7, true}));
        if (c.error.empty()) {
            EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Empty file " + dir.file(L"in.csv")});
            EXPECT_TRUE(log.errors().empty());
        } else {
            EXPECT_EQ(log.errors(), std::vector<std::wstring>{c.error});
        }
    }
}

// A few kilobytes of text can describe a huge grid: one long row and many empty lines. The grid
// is measured from the text and refused before it is made.
TEST_F(CsvTest, ImportRefusesAGridTheDocumentCannotHold)
{
    std::string text;
    for (int i = 0; i < 9000; ++i) text += i ? ",1" : "1";
    text += "\r\n" + std::string(9000, '\n');
    Layer l = sentinelLayer();
    EXPECT_FALSE(importText(l, text, L"long.csv"));
    const std::vector<std::wstring> warnings = {
        L"The CSV imported tilemap is not square! Right side irregularities will be padded with 0-index tiles. Path " +
            dir.file(L"long.csv"),
        L"The CSV file " + dir.file(L"long.csv") +
            L", of 9000 x 9001 cells, is too large: the map's layers would hold 81009000 cells, 13900136 more than the "
            L"67108864 one map may hold."};
    EXPECT_EQ(log.warnings(), warnings);
    EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));

    // The document's other layers count too.
    log.clear();
    DocumentBudget budget;
    ASSERT_TRUE(budget.takeCells(67000000, 1, "layers"));
    std::string row = "1", grid;
    for (int x = 1; x < 400; ++x) row += ",1";
    for (int y = 0; y < 300; ++y) grid += row + "\n";
    writeFileBytes(dir.file(L"grid.csv"), grid);
    EXPECT_FALSE(l.importCSVFrom(dir.file(L"grid.csv"), budget));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find(L"the map's layers would hold 67120000 cells, 11136 more"), std::wstring::npos);
    EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));
    EXPECT_TRUE(importText(l, "1,2\n"));  // alone it fits
}

TEST_F(CsvTest, ImportOfMissingFileOrFolder)
{
    Layer l = sentinelLayer();
    for (const std::wstring& p : {dir.file(L"missing.csv"), dir.path()}) {
        log.clear();
        EXPECT_FALSE(l.importCSVFrom(p));
        EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path " + p + L" to read CSV from."});
        EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));
    }
}

TEST_F(CsvTest, NegativeValueExportsAsLargestTile)
{
    Layer l;
    ASSERT_TRUE(importText(l, "-1,3\r\n"));
    ASSERT_TRUE(l.exportCSVTo(dir.file(L"out.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"out.txt")), "4294967295,3\r\n");
}

// The level of a real Flixel game: import, export and import again keep every tile.
TEST_F(CsvTest, RealGameLevelRoundTrip)
{
    const std::wstring level = wxString(TEST_DATA_DIR "/flixel-mode/map.txt").ToStdWstring();
    const std::wstring tileset = wxString(TEST_DATA_DIR "/flixel-mode/tiles_all.png").ToStdWstring();
    Layer l;
    ASSERT_TRUE(l.tileset.loadFrom(tileset));
    EXPECT_EQ(l.tileset.tileCount, 15);
    ASSERT_TRUE(l.importCSVFrom(level));
    ASSERT_EQ(l.matrix.width, 80u);
    ASSERT_EQ(l.matrix.height, 80u);
    EXPECT_EQ(l.matrix.at(0, 0).tile, 3u);
    EXPECT_EQ(l.matrix.at(1, 1).tile, 4u);
    EXPECT_EQ(l.matrix.at(2, 2).tile, 0u);
    uint32_t highest = 0;
    for (const TileInfo& c : l.matrix.array) highest = std::max(highest, c.tile);
    EXPECT_LT(highest, 15u);

    ASSERT_TRUE(l.exportCSVTo(dir.file(L"mode.txt")));
    // The export is the same text with CR LF line ends.
    std::string expected;
    for (char c : readFileBytes(level)) {
        if (c == '\r') continue;
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(readFileBytes(dir.file(L"mode.txt")), expected);

    Layer again;
    ASSERT_TRUE(again.importCSVFrom(dir.file(L"mode.txt")));
    EXPECT_EQ(again.matrix.width, 80u);
    EXPECT_EQ(again.matrix.array, l.matrix.array);
    EXPECT_TRUE(log.records.empty());
}

}  // namespace
