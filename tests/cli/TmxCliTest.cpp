// yarb-export and Tiled maps: --tmx writes one, a .tmx input is read as one.
#include <gtest/gtest.h>

#include <wx/dir.h>

#include "ProjectFolder.h"
#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Every test starts from the project makeProject saves, with an empty creation code for the enemy.
class TmxCliTest : public ProjectFolderTest {
protected:
    void SetUp() override { makeProject(); }

    // ASSERT_TRUE in a helper ends only the helper on failure, not the calling test.
    void saveTo(YarbMap& d, const std::wstring& path)
    {
        ASSERT_TRUE(saveMap(d, path));
    }
};

TEST_F(TmxCliTest, TmxOptionWritesATiledMapAndNothingElse)
{
    // The path goes through a folder that does not exist, yet the message names the normalized
    // maps/level.tmx.
    const ExportRun r = run({"maps/level.yarb", "--tmx", "tiled/../maps/level.tmx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "info: Exported the Tiled map " + toFsPath(root.file(L"maps/level.tmx")) + "\n");
    EXPECT_TRUE(filesIn(root.file(L"out/csv")).empty());
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());

    // Reading the Tiled map back and saving it must give the original map file byte for byte.
    YarbMap copy;
    ASSERT_TRUE(readTmx(root.file(L"maps/level.tmx"), copy));
    saveTo(copy, root.file(L"maps/copy.yarb"));
    EXPECT_EQ(readFileBytes(root.file(L"maps/copy.yarb")), readFileBytes(root.file(L"maps/level.yarb")));

    // With other actions it comes last, after the export asked for.
    const ExportRun both = run({"maps/level.yarb", "--csv-only", "--tmx", "maps/again.tmx"});
    EXPECT_EQ(both.status, 0) << both.err;
    // One CSV per layer, back and front.
    EXPECT_EQ(filesIn(root.file(L"out/csv")).size(), 2u);
    EXPECT_EQ(readFileBytes(root.file(L"maps/again.tmx")), readFileBytes(root.file(L"maps/level.tmx")));
}

TEST_F(TmxCliTest, CellBookkeepingIsAnInformationLineAndLeavesTheStatusAlone)
{
    // Cells the bucket and the Pattern mode left their marks on.
    YarbMap& d = doc();
    d.layerList.front()->matrix.at(0, 0).pattern = 2;
    d.layerList.front()->matrix.at(1, 0).uid = 5;
    saveTo(d, root.file(L"maps/level.yarb"));
    // With or without --strict the bookkeeping loss is only an info line and the status stays 0.
    for (const char* strict : {"", "--strict"}) {
        std::vector<std::string> args{"maps/level.yarb", "--tmx", "maps/level.tmx"};
        // The empty entry adds no argument.
        if (*strict) args.push_back(strict);
        const ExportRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "info: Exported the Tiled map " + toFsPath(root.file(L"maps/level.tmx")) +
                             " without the cells' patterns, fill ids and empty flags, which a Tiled map has no place "
                             "for; the tiles are exact.\n");
    }
}

TEST_F(TmxCliTest, TiledMapAsInputIsExportedAndSaved)
{
    // The upper-case extension must still be recognised as a Tiled map.
    ASSERT_TRUE(writeTmx(doc(), root.file(L"maps/Level.TMX")));
    wxFileName::Mkdir(root.file(L"build"), wxS_DIR_DEFAULT, 0);
    const ExportRun r = run({"maps/Level.TMX", "--csv-dir", "build", "--save-as", "maps/from-tiled.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    EXPECT_EQ(filesIn(root.file(L"build")),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    // Each row is 20 one-digit cells, 19 commas and \r\n, 41 bytes; offset 82 starts the third
    // row, whose fourth cell is the tile 2 set at (3, 2).
    EXPECT_EQ(readFileBytes(root.file(L"build/MapCSV_LevelOne_Back.txt")).substr(41 * 2, 41),
              "0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
    // Only --csv-dir was given, so the AS3 files still go to the map's own folder.
    EXPECT_EQ(filesIn(root.file(L"out/as3")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    EXPECT_EQ(readFileBytes(root.file(L"maps/from-tiled.yarb")), readFileBytes(root.file(L"maps/level.yarb")));
}

TEST_F(TmxCliTest, RefusedTiledMapWritesNothing)
{
    writeFileBytes(root.file(L"maps/bad.tmx"),
                   "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
                   "<layer name=\"l\" width=\"2\" height=\"1\"><data encoding=\"csv\">0</data></layer></map>");
    // The layer's data holds one value for 2 x 1 cells, so the run fails before writing the save,
    // the Tiled map or any CSV.
    const ExportRun r = run({"maps/bad.tmx", "--csv-only", "--save-as", "saved.yarb", "--tmx", "out.tmx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Layer \"l\" of the Tiled map " + toFsPath(root.file(L"maps/bad.tmx")) +
                         " holds only 1 tiles where 2 x 1 = 2 are expected.\n");
    EXPECT_FALSE(wxFileName::FileExists(root.file(L"saved.yarb")));
    EXPECT_FALSE(wxFileName::FileExists(root.file(L"out.tmx")));
    EXPECT_TRUE(filesIn(root.file(L"out/csv")).empty());

    // The help text must list both the option and the Tiled input form.
    const ExportRun help = run({"--help"});
    EXPECT_NE(help.out.find("  --tmx OUT.tmx "), std::string::npos);
    EXPECT_NE(help.out.find("(MAP.tmx)"), std::string::npos);
}

}  // namespace
