/*
 * Tests export and import of one layer's tile grid as CSV text. Export writes tile numbers row by
 * row with CR LF, truncating any older file, and warns about tile numbers a layer's strip cannot
 * have. Import parses a file into the layer's grid, resets every cell field but the tile, pads
 * short rows with 0 and keeps the layer's other settings. A refused import logs one message and
 * leaves the grid untouched, which the fixture's sentinel layer makes visible. Imports can also be
 * checked against a DocumentBudget of cells and a strip's tile count.
 */
#include <gtest/gtest.h>

#include "export/LayerCsv.h"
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
        // Two cells whose every field differs from what an import writes, so any partial change
        // shows.
        Layer l(2, 1);
        l.matrix.array[0] = {9, 4, 7, true};
        l.matrix.array[1] = {8, 4, 7, true};
        return l;
    }
    // Tile numbers only, in row order.
    static std::vector<uint32_t> tiles(const Layer& l)
    {
        std::vector<uint32_t> v;
        for (const TileInfo& c : l.matrix.array) v.push_back(c.tile);
        return v;
    }
    // Writes the bytes to a file in the temporary folder and imports it with the default budget
    // and tile count.
    bool importText(Layer& l, const std::string& bytes, const std::wstring& name = L"in.csv")
    {
        writeFileBytes(dir.file(name), bytes);
        return importLayerCsv(l, dir.file(name));
    }
};

TEST_F(CsvTest, ExportWritesRowsWithCrLf)
{
    Layer l(2, 2);
    for (uint32_t i = 0; i < 4; ++i) l.matrix.array[i].tile = i;
    // Older, longer content: the export must replace it, not overwrite its start.
    writeFileBytes(dir.file(L"out.txt"), "old content that is longer than the new one");
    ASSERT_TRUE(exportLayerCsv(l, dir.file(L"out.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"out.txt")), "0,1\r\n2,3\r\n");

    Layer wide(3, 1);
    // Tile numbers are printed unsigned, so 4294967295 is written as it is.
    wide.matrix.array = {{4294967295u, -1, 0, false}, {1000, -1, 0, false}, {123456789, -1, 0, false}};
    ASSERT_TRUE(exportLayerCsv(wide, dir.file(L"wide.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"wide.txt")), "4294967295,1000,123456789\r\n");
}

TEST_F(CsvTest, EmptyGridExportsEmptyFile)
{
    // No columns or no rows: the file is still created, with zero bytes.
    Layer noColumns(0, 3), noRows(4, 0);
    ASSERT_TRUE(exportLayerCsv(noColumns, dir.file(L"a.txt")));
    ASSERT_TRUE(exportLayerCsv(noRows, dir.file(L"b.txt")));
    EXPECT_TRUE(wxFileName::FileExists(dir.file(L"a.txt")));
    EXPECT_EQ(readFileBytes(dir.file(L"a.txt")), "");
    EXPECT_EQ(readFileBytes(dir.file(L"b.txt")), "");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(CsvTest, ExportFailures)
{
    Layer l(2, 2);
    const std::wstring missing = dir.file(L"no/such/folder/x.txt");
    EXPECT_FALSE(exportLayerCsv(l, missing));
    // The system's reason follows, as a failed save gives it.
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path " + missing +
                                                      L" to write CSV to.\nNo such file or directory"});
    log.clear();
    // A device is never replaced by a plain file (a full disk: WholeFilesTest).
    EXPECT_FALSE(exportLayerCsv(l, L"/dev/full"));
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{L"Error opening path /dev/full to write CSV to.\nNot a regular file"});
}

struct ImportCase {
    const char* text;
    uint32_t width, height;
    std::vector<uint32_t> tiles;
    std::wstring padded;  // the warning's "row ..., row ..." part; empty: none
};

TEST_F(CsvTest, ImportAcceptsTheseFiles)
{
    // A final line end closes the last row without adding one, but a blank line is a row:
    // "1,2\r\n\r\n" gives 2 rows. An empty field, as in "1,,2", is skipped, so that row has 2
    // values.
    const ImportCase cases[] = {
        {"1,2,3\r\n4,5\r\n", 3, 2, {1, 2, 3, 4, 5, 0}, L"row 2 has 2 values, row 1 has 3"},
        {"1,2", 2, 1, {1, 2}, L""},
        {"1,2\r\n\r\n", 2, 2, {1, 2, 0, 0}, L"row 2 has 0 values, row 1 has 2"},
        {"\r\n1,2\r\n", 2, 2, {0, 0, 1, 2}, L""},
        {"\n\n5\n", 1, 3, {0, 0, 5}, L""},
        {"1,,2\n", 2, 1, {1, 2}, L""},
        {" 7 , 8 \n", 2, 1, {7, 8}, L""},
        {"1,2\n3,4\n", 2, 2, {1, 2, 3, 4}, L""},
        {"1,2\n3,4\n5\n", 2, 3, {1, 2, 3, 4, 5, 0}, L"row 3 has 1 value, row 1 has 2"},
        // Only the first difference is named.
        {"1\n2,3\n4,5,6\n", 3, 3, {1, 0, 0, 2, 3, 0, 4, 5, 6}, L"row 2 has 2 values, row 1 has 1"},
        {"+5,007,-0\r\n", 3, 1, {5, 7, 0}, L""},
        {"2147483647\r\n", 1, 1, {2147483647u}, L""},
        {"1000,65535\r\n", 2, 1, {1000, 65535}, L""},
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
        // Imported cells keep only their tile number; the other fields become -1, 0 and false.
        for (const TileInfo& cell : l.matrix.array) EXPECT_EQ(cell, (TileInfo{cell.tile, -1, 0, false}));
        EXPECT_EQ(l.name, L"keep");
        // The layer's name and scroll factor survive the import.
        EXPECT_EQ(l.scrollFactorX, 40);
        const std::vector<std::wstring> warning{L"Rows have different lengths: " + c.padded +
                                                L"; short rows were filled with 0."};
        // The warning appears only when some row was short.
        EXPECT_EQ(log.warnings(), c.padded.empty() ? std::vector<std::wstring>{} : warning);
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
        {"1;2\r\n", L"\"1;2\" on line 1" + range},
        {"1,2\r\n1\r,2\r\n", L"\"1\\r\" on line 2" + range},  // a lone CR is data
        {"1,2\r", L"\"2\\r\" on line 1" + range},
        {"1\t2", L"\"1\\t2\" on line 1" + range},
        {"2147483648", L"\"2147483648\" on line 1" + range},
        {"-2147483649", L"\"-2147483649\" on line 1" + range},
        {"99999999999999999999", L"\"99999999999999999999\" on line 1" + range},
        {"1,-,2", L"\"-\" on line 1" + range},
        {"0x10", L"\"0x10\" on line 1" + range},
        {"1.5", L"\"1.5\" on line 1" + range},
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
        // The sentinel cells are unchanged in every field.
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
    // One row of 9000 values ended by CR LF, then 9000 empty lines: 9001 rows.
    text += "\r\n" + std::string(9000, '\n');
    Layer l = sentinelLayer();
    EXPECT_FALSE(importText(l, text, L"long.csv"));
    // Refused before its rows' lengths are worth a word.
    const std::vector<std::wstring> warnings = {
        L"The CSV file " + dir.file(L"long.csv") +
            L", of 9000 x 9001 cells, is too large: the map's layers would hold 81009000 cells, 13900136 more than the "
            L"67108864 one map may hold."};
    // 9000 x 9001 = 81009000 cells, 13900136 over 67108864; the rows differ in length, yet no
    // padding warning comes first.
    EXPECT_EQ(log.warnings(), warnings);
    EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));

    // The document's other layers count too.
    log.clear();
    DocumentBudget budget;
    // 67000000 cells are taken; the 400 x 300 grid below adds 120000, making 67120000, 11136 over.
    ASSERT_TRUE(budget.takeCells(67000000, 1, "layers"));
    std::string row = "1", grid;
    for (int x = 1; x < 400; ++x) row += ",1";
    for (int y = 0; y < 300; ++y) grid += row + "\n";
    writeFileBytes(dir.file(L"grid.csv"), grid);
    EXPECT_FALSE(importLayerCsv(l, dir.file(L"grid.csv"), budget));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find(L"the map's layers would hold 67120000 cells, 11136 more"), std::wstring::npos);
    EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));
    // With the default budget the same layer accepts a small file.
    EXPECT_TRUE(importText(l, "1,2\n"));  // alone it fits
}

TEST_F(CsvTest, ImportOfMissingFileOrFolder)
{
    Layer l = sentinelLayer();
    // Both a missing file and the folder itself are refused.
    for (const std::wstring& p : {dir.file(L"missing.csv"), dir.path()}) {
        log.clear();
        EXPECT_FALSE(importLayerCsv(l, p));
        // Unlike the export errors, no system reason follows the message.
        EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path " + p + L" to read CSV from."});
        EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));
    }
}

// Tile numbers no tile of the strip has never come in from text: the first is named, nothing changes.
TEST_F(CsvTest, ImportRefusesTileNumbersTheStripDoesNotHave)
{
    const struct {
        const char* text;
        int32_t tileCount;  // 0: no strip loaded
        std::wstring message;
    } cases[] = {
        {"-1,2\r\n", 0, L"Row 1, column 1 holds the tile number -1: tile numbers start at 0."},
        {"1,2\r\n3,-2147483648\r\n", 6, L"Row 2, column 2 holds the tile number -2147483648: tile numbers start at 0."},
        {"0,5\r\n99,6\r\n", 6, L"Row 2, column 1 holds the tile number 99, but the layer's strip has tiles 0 to 5 only."},
        {"1\r\n0,0,6\r\n", 6, L"Row 2, column 3 holds the tile number 6, but the layer's strip has tiles 0 to 5 only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        Layer l = sentinelLayer();
        writeFileBytes(dir.file(L"in.csv"), c.text);
        DocumentBudget budget;
        // A count of 0 still refuses negatives; with 6, tiles 0 to 5 are allowed.
        EXPECT_FALSE(importLayerCsv(l, dir.file(L"in.csv"), budget, c.tileCount));
        EXPECT_EQ(log.warnings(), std::vector<std::wstring>{c.message + L" Nothing was changed."});
        EXPECT_EQ(tiles(l), (std::vector<uint32_t>{9, 8}));
    }
    // Without a strip any number from 0 up is taken; with one, its last tile is.
    log.clear();
    Layer l;
    DocumentBudget budget;
    writeFileBytes(dir.file(L"in.csv"), "5,2147483647\r\n");
    // 2147483647 is accepted when no strip is loaded.
    EXPECT_TRUE(importLayerCsv(l, dir.file(L"in.csv"), budget, 0));
    writeFileBytes(dir.file(L"in.csv"), "5,0\r\n");
    EXPECT_TRUE(importLayerCsv(l, dir.file(L"in.csv"), budget, 6));
    EXPECT_TRUE(log.records.empty());
}

// Such cells already in a map (an older version stored -1 as 4294967295) are written as they are,
// with one warning per layer that counts them.
TEST_F(CsvTest, ExportWarnsOncePerLayerOfTilesTheStripDoesNotHave)
{
    Layer l(4, 1);
    l.name = L"ground";
    l.matrix.array[0].tile = 4294967295u;
    l.matrix.array[2].tile = 4294967291u;
    ASSERT_TRUE(exportLayerCsv(l, dir.file(L"out.txt")));
    // The cells are written unchanged, as unsigned numbers.
    EXPECT_EQ(readFileBytes(dir.file(L"out.txt")), "4294967295,0,4294967291,0\r\n");
    // Read as signed 32-bit values, 4294967295 and 4294967291 are -1 and -5; both are counted in
    // one warning.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Layer \"ground\" has 2 cells with negative tile numbers."});

    log.clear();
    // A strip of 6 tiles allows 0 to 5, so tile 6 is counted and tile 5 is not.
    l.tileset.tileCount = 6;
    l.matrix.array[0].tile = 5;
    l.matrix.array[2].tile = 6;
    ASSERT_TRUE(exportLayerCsv(l, dir.file(L"out.txt")));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{
                                  L"Layer \"ground\" has 1 cell whose tile number its strip of 6 tiles does not have."});
    log.clear();
    l.matrix.array[2].tile = 0;
    ASSERT_TRUE(exportLayerCsv(l, dir.file(L"out.txt")));
    // With every tile inside the strip, nothing is logged.
    EXPECT_TRUE(log.records.empty());
}

// The level of a real Flixel game: import, export and import again keep every tile.
TEST_F(CsvTest, RealGameLevelRoundTrip)
{
    const std::wstring level = wxString(TEST_DATA_DIR "/flixel-mode/map.txt").ToStdWstring();
    const std::wstring tileset = wxString(TEST_DATA_DIR "/flixel-mode/tiles_all.png").ToStdWstring();
    Layer l;
    ASSERT_TRUE(l.tileset.loadFrom(tileset));
    EXPECT_EQ(l.tileset.tileCount, 15);
    ASSERT_TRUE(importLayerCsv(l, level));
    ASSERT_EQ(l.matrix.width, 80u);
    ASSERT_EQ(l.matrix.height, 80u);
    EXPECT_EQ(l.matrix.at(0, 0).tile, 3u);
    EXPECT_EQ(l.matrix.at(1, 1).tile, 4u);
    EXPECT_EQ(l.matrix.at(2, 2).tile, 0u);
    uint32_t highest = 0;
    for (const TileInfo& c : l.matrix.array) highest = std::max(highest, c.tile);
    EXPECT_LT(highest, 15u);

    ASSERT_TRUE(exportLayerCsv(l, dir.file(L"mode.txt")));
    // The export is the same text with CR LF line ends.
    std::string expected;
    // The expected text drops every CR and puts one before every LF, so the source file may use
    // either line end.
    for (char c : readFileBytes(level)) {
        if (c == '\r') continue;
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(readFileBytes(dir.file(L"mode.txt")), expected);

    Layer again;
    ASSERT_TRUE(importLayerCsv(again, dir.file(L"mode.txt")));
    EXPECT_EQ(again.matrix.width, 80u);
    // The second import matches the first cell for cell.
    EXPECT_EQ(again.matrix.array, l.matrix.array);
    EXPECT_TRUE(log.records.empty());
}

}  // namespace
