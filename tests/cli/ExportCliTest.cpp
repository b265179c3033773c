/*
 * Tests the command-line exporter end to end. Each test starts from a project folder with a saved
 * level map, runs the program with run(), and checks its exit status, its standard error and
 * output, and the files it leaves behind. Status 0 is success, 1 is a failed run or one with a
 * problem to report, and 2 is a usage error. Several tests compare the run's output with what the
 * export functions make in process for the same document.
 */
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include <sys/stat.h>

#include <map>
#include <stdexcept>

#include "ProjectFolder.h"
#include "export/As3Export.h"
#include "export/GeneratedText.h"
#include "export/HaxeExport.h"
#include "packaging/Version.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Converts through wxString, so that wide paths can be compared with the program's UTF-8 messages.
std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

const std::vector<std::wstring> classAndCsvFiles{L"MapBase.as", L"MapCSV_LevelOne_Back.txt",
                                                 L"MapCSV_LevelOne_Front.txt", L"MapLevelOne.as"};

// The project folder, the enemy with creation code.
class ExportCliTest : public ProjectFolderTest {
protected:
    // Every test starts from a project whose enemy type has a creation code, and building the
    // project must not have logged anything.
    void SetUp() override
    {
        makeProject(L"%OBJ% = new Enemy(%X%, %Y%);");
        ASSERT_TRUE(log.records.empty());
    }

    // Saves over the project's map unless a path is given, and requires that saving logged
    // nothing.
    void save(const std::wstring& path = L"")
    {
        const std::wstring target = path.empty() ? mapFile() : path;
        ASSERT_TRUE(saveMap(doc(), target));
        ASSERT_TRUE(log.records.empty());
    }

    // The document as a fresh load of `path` sees it.
    std::unique_ptr<YarbMap> load(const std::wstring& path)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed load still returns the document.
        auto m = std::make_unique<YarbMap>();
        EXPECT_TRUE(loadMap(*m, path));
        return m;
    }
};

TEST_F(ExportCliTest, ExportsWithTheFoldersOfTheMap)
{
    // The map path is relative to the working directory of the run, the project root.
    const ExportRun r = run({"maps/level.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Success is one line of information.
    EXPECT_EQ(r.err, "info: Exported 2 CSV files and 2 classes to " + utf8(root.file(L"out/csv")) + " and " +
                         utf8(root.file(L"out/as3")) + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(filesIn(root.file(L"out/as3")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    EXPECT_EQ(filesIn(root.file(L"out/csv")),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    const std::string csv = readFileBytes(root.file(L"out/csv/MapCSV_LevelOne_Back.txt"));
    // Each CSV line of the back layer holds 20 cells: 20 digits, 19 commas and CRLF make 41 bytes,
    // and 10 such lines make 410.
    EXPECT_EQ(csv.substr(0, 41), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
    EXPECT_EQ(csv.size(), 41u * 10);

    // The same bytes as the editor's export of the same document.
    TempDir editor;
    // The editor's own export of the same document with the default package is the reference, and
    // the run's class must match it byte for byte.
    ASSERT_TRUE(exportAS3MapClass(doc(), editor.file(L"MapLevelOne.as"), defaultFlixelPackage));
    std::string expected = readFileBytes(editor.file(L"MapLevelOne.as"));
    EXPECT_EQ(readFileBytes(root.file(L"out/as3/MapLevelOne.as")), expected);
    EXPECT_NE(expected.find("\timport com.adamatomic.flixel.*;\r\n"), std::string::npos);
    // The class embeds the CSV by a path relative to its own folder: from out/as3 to out/csv is
    // ../csv.
    EXPECT_NE(expected.find("[Embed(source=\"../csv/MapCSV_LevelOne_Back.txt\""), std::string::npos);
}

TEST_F(ExportCliTest, FolderOptionsAreRelativeToTheWorkingDirectoryAndNotStored)
{
    // Makes build/csv and its parent build, which the AS3 option then names.
    wxFileName::Mkdir(root.file(L"build/csv"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const ExportRun r = run({"maps/level.yarb", "--csv-dir", "build/csv", "--as3-dir", "build", "--save-as",
                             "maps/copy.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(root.file(L"build")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    EXPECT_EQ(filesIn(root.file(L"build/csv")).size(), 2u);
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
    // With the classes in build and the CSV files in build/csv, the embed path becomes csv/
    // instead of ../csv/.
    EXPECT_NE(readFileBytes(root.file(L"build/MapLevelOne.as")).find("[Embed(source=\"csv/MapCSV_LevelOne_Back.txt\""),
              std::string::npos);

    // The copy saved in the same run keeps the map's own folders, not the ones from the command
    // line.
    auto copy = load(root.file(L"maps/copy.yarb"));
    EXPECT_EQ(copy->importExport.csvDirPath.path, doc().importExport.csvDirPath.path);
    EXPECT_EQ(copy->importExport.as3DirPath.path, doc().importExport.as3DirPath.path);
}

TEST_F(ExportCliTest, HaxeOptionsHoldForTheRunOnly)
{
    // A game folder is never made: the run stops before writing anything.
    ExportRun r = run({"maps/level.yarb", "--haxe-dir", "game/source", "--haxe-game-dir", "game", "--save-as",
                       "maps/copy.yarb"});
    // The missing game folder gives status 1, and nothing is written into either export folder.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("error: The game folder " + utf8(root.file(L"game")) + " does not exist.\n"), std::string::npos)
        << r.err;
    EXPECT_FALSE(wxFileName::DirExists(root.file(L"game")));
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
    EXPECT_TRUE(filesIn(root.file(L"out/csv")).empty());

    // --csv-only writes no classes, so it makes no Haxe folder.
    r = run({"maps/level.yarb", "--csv-only", "--haxe-dir", "unused"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(wxFileName::DirExists(root.file(L"unused")));

    // The project folder is the game: the Haxe folder is made with its parents, the classes go
    // into the package's folder, and the game folder is found from Project.xml.
    writeFileBytes(root.file(L"Project.xml"), "<project>\n<assets path=\"gfx\" />\n<assets path=\"out\" />\n</project>\n");
    r = run({"maps/level.yarb", "--haxe-dir", "game/source", "--haxe-package", "levels.forest", "--haxe-embed",
             "--save-as", "maps/copy.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(root.file(L"game/source/levels/forest")),
              (std::vector<std::wstring>{L"MapBase.hx", L"MapLevelOne.hx"}));
    EXPECT_EQ(filesIn(root.file(L"out/as3")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    const std::string level = readFileBytes(root.file(L"game/source/levels/forest/MapLevelOne.hx"));
    EXPECT_NE(level.find("package levels.forest;"), std::string::npos);
    EXPECT_NE(level.find("loadMapFromArray"), std::string::npos) << level;  // embedded
    EXPECT_NE(level.find("\"gfx/tiles.png\""), std::string::npos);         // an asset id from the game folder
    // What was saved is the map's own settings, not the run's.
    auto copy = load(root.file(L"maps/copy.yarb"));
    EXPECT_TRUE(copy->importExport.haxeAtDefaults());
    // Byte equality with the project's map also shows that nothing else in the saved file changed.
    EXPECT_EQ(readFileBytes(root.file(L"maps/copy.yarb")), readFileBytes(mapFile()));

    // The state code's twin takes the run's package too.
    r = run({"maps/level.yarb", "--haxe-state-code", "-", "--haxe-package", "levels.forest"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The document takes the package the run used, so the expected text comes from the same
    // generator with the same input.
    doc().importExport.haxePackage = L"levels.forest";
    std::string expected;
    encodeGeneratedText(generateHaxeStateCode(doc()), expected);
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.out.find("_map = new levels.forest.MapLevelOne();\r\n"), std::string::npos) << r.out;
    // Without --haxe-package the class is named without a package.
    r = run({"maps/level.yarb", "--haxe-state-code", "state.hx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readFileBytes(root.file(L"state.hx")).find("_map = new MapLevelOne();\r\n"), std::string::npos);
}

TEST_F(ExportCliTest, CsvOnly)
{
    const ExportRun r = run({"maps/level.yarb", "--csv-only"});
    EXPECT_EQ(r.status, 0) << r.err;
    // With --csv-only the class count is 0 and only the CSV folder is named.
    EXPECT_EQ(r.err, "info: Exported 2 CSV files and 0 classes to " + utf8(root.file(L"out/csv")) + "\n");
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
    EXPECT_EQ(filesIn(root.file(L"out/csv")).size(), 2u);
}

TEST_F(ExportCliTest, InvalidFoldersWarnAndExitOne)
{
    // Folders stored in the map are never created: a map from elsewhere must not make folders.
    doc().importExport.csvDirPath.set(root.file(L"nowhere"));
    // The map now names a missing CSV folder. The empty --as3-dir makes the AS3 folder invalid
    // too, so both warnings appear, CSV first.
    save();
    ExportRun r = run({"maps/level.yarb", "--as3-dir", ""});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "warning: You must select a VALID output directory to generate the CSV tilemaps and code.\n\"" +
                         utf8(root.file(L"nowhere")) +
                         "\" is not valid\n"
                         "warning: You must select a VALID output directory to generate the AS3 code.\n\"\" is not "
                         "valid\n");
    EXPECT_FALSE(wxFileName::DirExists(root.file(L"nowhere")));
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
    EXPECT_TRUE(filesIn(root.file(L"out/csv")).empty());

    // A folder of the command line that cannot be made is an error, with the system's reason.
    r = run({"maps/level.yarb", "--csv-dir", "gfx/tiles.png/csv"});
    EXPECT_EQ(r.status, 1);
    // A file in the middle of the path makes folder creation fail with the system's "Not a
    // directory" text.
    EXPECT_EQ(r.err, "error: The folder " + utf8(root.file(L"gfx/tiles.png/csv")) + " could not be created: Not a directory\n");
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
}

TEST_F(ExportCliTest, CommandLineFoldersAreCreatedWithTheirParents)
{
    // Neither folder nor any of its parents exists before the run.
    ExportRun r = run({"maps/level.yarb", "--csv-dir", "build/data/csv", "--as3-dir", "build/src/levels"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(root.file(L"build/data/csv")),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    EXPECT_EQ(filesIn(root.file(L"build/src/levels")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    // Only the folders the run writes to.
    r = run({"maps/level.yarb", "--csv-only", "--csv-dir", "csv2", "--as3-dir", "unused"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(root.file(L"csv2")).size(), 2u);
    EXPECT_FALSE(wxFileName::DirExists(root.file(L"unused")));
}

// Warnings tell the designer what to look at; the build goes on unless it asks for --strict.
TEST_F(ExportCliTest, WarningsLeaveTheStatusAtZeroUnlessStrict)
{
    doc().layerList.front()->matrix.at(0, 0).tile = 4294967295u;  // -1, as older versions stored it
    doc().layerList.front()->matrix.at(1, 0).tile = 9;            // the strip has 4 tiles
    save();
    const std::string warning =
        "warning: Layer \"back\" has 2 cells whose tile numbers its strip of 4 tiles does not have.\n";
    ExportRun r = run({"maps/level.yarb", "--csv-only"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, warning + "info: Exported 2 CSV files and 0 classes to " + utf8(root.file(L"out/csv")) + "\n");
    // Out-of-range tile numbers are written as stored: the warning does not change the CSV.
    EXPECT_EQ(readFileBytes(root.file(L"out/csv/MapCSV_LevelOne_Back.txt")).substr(0, 13), "4294967295,9,");

    // --strict turns the same warning into status 1, with the same text and the same files.
    r = run({"maps/level.yarb", "--csv-only", "--strict"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, warning + "info: Exported 2 CSV files and 0 classes to " + utf8(root.file(L"out/csv")) + "\n");
}

// Every file under `folder` (by its path below it) with its bytes.
std::map<std::wstring, std::string> tree(const std::wstring& folder)
{
    // With wxDIR_DIRS the listing goes down into subfolders; hidden files are included. Each key
    // is the rest of the file's path after the length of folder.
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::map<std::wstring, std::string> files;
    for (const wxString& n : names) files[n.Mid(folder.size()).ToStdWstring()] = readFileBytes(n.ToStdWstring());
    return files;
}

// Replaces the first occurrence only, and throws when the text is absent. A test whose saved map
// text changed then fails at once instead of running on an unchanged map.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("not in the map: " + from);
    return text.replace(at, from.size(), to);
}

// Maps from strangers: a file of home/project/maps whose classes go to "../..", the home folder.
// A name that does not fit stops the export before anything is written; one that fits writes
// into the map's export folders and nowhere else.
TEST_F(ExportCliTest, HostileNamesWriteNothingAnywhere)
{
    for (const wchar_t* d : {L"home/project/maps", L"home/project/csv"})
        wxFileName::Mkdir(root.file(d), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // A file in the home folder that no export may touch.
    writeFileBytes(root.file(L"home/.bashrc"), "alias ll='ls -l'\n");
    YarbMap& d = doc();
    d.importExport.as3DirPath.set(root.file(L"home"));
    d.importExport.csvDirPath.set(root.file(L"home/project/csv"));
    const std::wstring map = root.file(L"home/project/maps/level.yarb");
    save(map);
    // The saved map names the AS3 folder relative to itself as ../../../home. From
    // home/project/maps, ../.. reaches the same folder by a shorter path.
    const std::string plain = replaced(readFileBytes(map), "<path>../../../home<", "<path>../..<");
    const std::string chars = "use letters, digits, _ and $ only.";
    const std::string head = "warning: Nothing was exported. Rename these and export again:\n";
    // Each case has a label, the map text to write, extra options, and text that standard error
    // must contain.
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> options;
        std::string err;
    } cases[] = {
        {"a NUL in the base class",
         replaced(replaced(plain, "<baseClassName>MapBase<", "<baseClassName>.bashrc&#0;<"), "<package><",
                  "<package>levels; touch /tmp/x #<"),
         {},
         "The file is damaged: <baseClassName> holds the character U+0000, which XML does not allow\n"},
        {"the base class and package alone",
         replaced(replaced(plain, "<baseClassName>MapBase<", "<baseClassName>.bashrc<"), "<package><",
                  "<package>levels; touch /tmp/x #<"),
         {},
         head + "Base class \".bashrc\" cannot become a class name: " + chars + "\n" +
             "Package \"levels; touch /tmp/x #\" cannot become a package name: " + chars + "\n"},
        {"folders in layer names, CSV only",
         replaced(replaced(plain, "<name>back<", "<name>Back/Ground<"), "<name>front<", "<name>Front/Ground<"),
         {"--csv-only"},
         head +
             "Layer \"Back/Ground\" cannot become a file name: use no /, \\, .. or control characters, and keep it "
             "shorter.\nLayer \"Front/Ground\" cannot become a file name: use no /, \\, .. or control characters, and "
             "keep it shorter.\n"},
        {"two layers of the default name",
         replaced(replaced(plain, "<name>back<", "<name>New layer<"), "<name>front<", "<name>New layer<"),
         {},
         head + "Layers \"New layer\" and \"New layer\" both become layerNewLayer.\n"},
        {"a blank and a dash",
         replaced(plain, "<name>back<", "<name>back layer-2<"),
         {},
         head + "Layer \"back layer-2\" cannot become a class member: " + chars + "\n"},
    };
    // Each case writes its map, records the whole tree, runs, and then requires the tree to be
    // unchanged byte for byte. The map is written before the tree is recorded, so it counts as
    // part of the tree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(map, c.file);
        const auto before = tree(root.path());
        std::vector<std::string> args{"home/project/maps/level.yarb"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ExportRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(tree(root.path()), before);
    }

    // Accepted: a leading digit after a prefix, a dash in a CSV-only export.
    writeFileBytes(
        map, replaced(replaced(plain, "<name>level one<", "<name>2nd level<"), "<name>back<", "<name>back layer-2<"));
    // Recorded before the accepted runs; the files those runs may write are added to it below.
    auto expected = tree(root.path());
    ExportRun r = run({"home/project/maps/level.yarb", "--csv-only"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "info: Exported 2 CSV files and 0 classes to " + utf8(root.file(L"home/project/csv")) + "\n");
    // The dash layer is back to back, since a dash cannot become a class member in a full export.
    writeFileBytes(map, replaced(plain, "<name>level one<", "<name>2nd level<"));
    r = run({"home/project/maps/level.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "info: Exported 2 CSV files and 2 classes to " + utf8(root.file(L"home/project/csv")) + " and " +
                         utf8(root.file(L"home")) + "\n");
    const auto after = tree(root.path());
    // Only these six files may be new or changed, and any other difference fails. The BackLayer-2
    // CSV is left over from the CSV-only run.
    for (const wchar_t* file :
         {L"home/project/maps/level.yarb", L"home/MapBase.as", L"home/Map2ndLevel.as",
          L"home/project/csv/MapCSV_2ndLevel_Back.txt", L"home/project/csv/MapCSV_2ndLevel_Front.txt",
          L"home/project/csv/MapCSV_2ndLevel_BackLayer-2.txt"}) {
        ASSERT_EQ(after.count(file), 1u) << utf8(file);
        expected[file] = after.at(file);
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(expected.at(L"home/.bashrc"), "alias ll='ls -l'\n");
}

TEST_F(ExportCliTest, StateCodeToStandardOutputOrFile)
{
    std::string expected;
    // The expected state code is the in-process generator's text, encoded the way the program
    // writes it.
    encodeGeneratedText(generateLayerCode(doc()), expected);

    ExportRun r = run({"maps/level.yarb", "--state-code", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    // Only the state code was asked for: nothing is exported.
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());

    // State code written to a file goes together with an export.
    r = run({"maps/level.yarb", "--state-code", "state.txt", "--csv-only"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(root.file(L"state.txt")), expected);
    EXPECT_EQ(filesIn(root.file(L"out/csv")).size(), 2u);

    r = run({"maps/level.yarb", "--state-code", "no/such/folder/state.txt"});
    EXPECT_EQ(r.status, 1);
    // The path in the message is the one given, not made absolute.
    EXPECT_EQ(r.err, "error: Error opening path no/such/folder/state.txt to write the state code to.\nNo such file or "
                     "directory\n");
}

TEST_F(ExportCliTest, MapWithoutLayers)
{
    doc().layerList.clear();
    save(root.file(L"maps/empty.yarb"));
    const ExportRun r = run({"maps/empty.yarb", "--state-code", "state.txt"});
    EXPECT_EQ(r.status, 1);
    // Nothing is written for a state code when there are no layers.
    EXPECT_EQ(r.err, "warning: There are no layers to generate code from.\n");
    EXPECT_FALSE(wxFileName::FileExists(root.file(L"state.txt")));

    const ExportRun e = run({"maps/empty.yarb"});
    EXPECT_EQ(e.status, 1);
    // A full export of a map without layers gives the same warning line twice.
    EXPECT_EQ(e.err, "warning: There are no layers to export.\nwarning: There are no layers to export.\n");
}

TEST_F(ExportCliTest, FlixelPackageFromMarkerFileOrOption)
{
    const std::wstring mapClass = root.file(L"out/as3/MapLevelOne.as");
    // The marker is a file of that name in the project root; a folder of that name leaves the
    // default package.
    wxFileName::Mkdir(root.file(L"org_flixel"));  // a directory does not count
    EXPECT_EQ(run({"maps/level.yarb"}).status, 0);
    EXPECT_NE(readFileBytes(mapClass).find("\timport com.adamatomic.flixel.*;\r\n"), std::string::npos);

    wxFileName::Rmdir(root.file(L"org_flixel"));
    writeFileBytes(root.file(L"org_flixel"), "");
    EXPECT_EQ(run({"maps/level.yarb"}).status, 0);
    EXPECT_NE(readFileBytes(mapClass).find("\timport org.flixel.*;\r\n"), std::string::npos);
    EXPECT_NE(readFileBytes(root.file(L"out/as3/MapBase.as")).find("\timport org.flixel.FlxTilemap;\r\n"),
              std::string::npos);

    // The option names the package directly.
    EXPECT_EQ(run({"maps/level.yarb", "--flixel-package", "my.flixel"}).status, 0);
    EXPECT_NE(readFileBytes(mapClass).find("\timport my.flixel.*;\r\n"), std::string::npos);
}

TEST_F(ExportCliTest, MissingTilesetReportsButStillExports)
{
    wxRemoveFile(root.file(L"gfx/tiles.png"));
    const ExportRun r = run({"maps/level.yarb"});
    // Status 1 because of the errors, though the files are still written.
    EXPECT_EQ(r.status, 1);
    const std::string tiles = utf8(root.file(L"gfx/tiles.png"));
    // The sprite type's image and both tilesets; the export itself succeeds.
    EXPECT_EQ(r.err, "error: Error loading sprite image at path: " + tiles + "\n" +
                         "error: Error loading tileset at path: " + tiles + "\n" +
                         "error: Error loading tileset at path: " + tiles + "\n" +
                         "info: Exported 2 CSV files and 2 classes to " + utf8(root.file(L"out/csv")) + " and " +
                         utf8(root.file(L"out/as3")) + "\n");
    EXPECT_EQ(filesIn(root.file(L"out/as3")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
}

TEST_F(ExportCliTest, ImagesInOtherFormatsAreReadThroughTheImageFormatsModule)
{
    // The tileset and the sprite image stored as BMP: the bytes decide, not the name.
    wxImage strip;
    ASSERT_TRUE(strip.LoadFile(root.file(L"gfx/tiles.png"), wxBITMAP_TYPE_PNG));
    // The same picture, written as BMP bytes under the .png name.
    ASSERT_TRUE(strip.SaveFile(root.file(L"gfx/tiles.png"), wxBITMAP_TYPE_BMP));
    const ExportRun r = run({"maps/level.yarb", "--csv-only", "--tmx", "level.tmx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
    EXPECT_NE(readFileBytes(root.file(L"level.tmx")).find("width=\"64\" height=\"16\""), std::string::npos);

    // A copy of the program without the module beside it says once why such images are not
    // read, and exports all the same.
    wxFileName::Mkdir(root.file(L"bin"));
    // A copy of the program alone in bin, with no image module beside it.
    ASSERT_TRUE(wxCopyFile(YARB_BINARY_DIR "/yarb-export", root.file(L"bin/yarb-export")));
    ASSERT_EQ(::chmod(utf8(root.file(L"bin/yarb-export")).c_str(), 0755), 0);
    const ExportRun alone = runExport({"maps/level.yarb", "--csv-only"}, root.path(), utf8(root.file(L"bin/yarb-export")));
    EXPECT_EQ(alone.status, 1);
    const std::string why = "warning: Images other than PNG, JPEG and GIF cannot be read: yarb-image-formats.so is not installed\n";
    ASSERT_EQ(alone.err.substr(0, why.size()), why);
    // The reason is given only once, however many images fail.
    EXPECT_EQ(alone.err.find("cannot be read", why.size()), std::string::npos);
    EXPECT_NE(alone.err.find("error: Error loading tileset at path: " + utf8(root.file(L"gfx/tiles.png"))), std::string::npos);
    EXPECT_EQ(filesIn(root.file(L"out/csv")).size(), 2u);
}

TEST_F(ExportCliTest, FailedLoadNamesTheReasonAndWritesNothing)
{
    const std::string advice =
        "error: There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover an older "
        "version or you can at least reimport the layers' CSVs in the Import/Export tab or\nyou can edit the .yarb (is "
        "XML) and change all '4294967295' to '-1'\n\n\n";
    // A FIFO named as a map; it has to be refused by its file type before any read.
    ASSERT_EQ(::mkfifo(utf8(root.file(L"maps/pipe.yarb")).c_str(), 0600), 0);
    const std::string map = readFileBytes(mapFile());
    // Half of the map's bytes make a file that is cut short.
    writeFileBytes(root.file(L"maps/cut.yarb"), map.substr(0, map.size() / 2));
    const std::pair<const char*, std::string> cases[] = {
        {"maps/missing.yarb", "error: Error loading Yarb map from path: maps/missing.yarb\nNo such file or directory\n"},
        {"maps", "error: Error loading Yarb map from path: maps\nIs a directory\n"},
        {"maps/pipe.yarb", "error: Error loading Yarb map from path: maps/pipe.yarb\nNot a regular file\n"},  // no wait
        {"gfx/tiles.png", advice + "error: Error loading Yarb map from path: gfx/tiles.png\nThe file is not a Yarb map\n"},
        {"maps/cut.yarb", advice + "error: Error loading Yarb map from path: maps/cut.yarb\nThe file is cut short\n"},
    };
    for (const auto& [map, err] : cases) {
        SCOPED_TRACE(map);
        // Every case also asks for state code, a save and a CSV export, and none of them may
        // happen.
        const ExportRun r = run({map, "--state-code", "state.txt", "--save-as", "saved.yarb", "--csv-only"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, err);
        EXPECT_FALSE(wxFileName::FileExists(root.file(L"state.txt")));
        EXPECT_FALSE(wxFileName::FileExists(root.file(L"saved.yarb")));
        EXPECT_TRUE(filesIn(root.file(L"out/csv")).empty());
    }
}

TEST_F(ExportCliTest, FailedSaveNamesTheReason)
{
    const ExportRun r = run({"maps/level.yarb", "--save-as", "nowhere/level.yarb"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Error saving Yarb map at path: " + utf8(root.file(L"nowhere/level.yarb")) +
                         "\nNo such file or directory\n");
}

TEST_F(ExportCliTest, UsageErrorsHelpAndVersion)
{
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{}, "no map file given"},
        {{"maps/level.yarb", "--bogus"}, "unknown option --bogus"},
        {{"maps/level.yarb", "--save-as"}, "option --save-as needs a value"},
        {{"a.yarb", "b.yarb"}, "only one map file can be given (a.yarb and b.yarb)"},
    };
    for (const auto& c : cases) {
        const ExportRun r = run(c.args);
        // Usage errors exit with 2.
        EXPECT_EQ(r.status, 2);
        // One line naming the problem and where to look, not the whole help.
        EXPECT_EQ(r.err, std::string("error: ") + c.problem + "\nTry 'yarb-export --help'.\n");
        EXPECT_EQ(r.out, "");
    }

    const ExportRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind at position 0 checks that the help starts with this text.
    EXPECT_EQ(help.out.rfind("Usage: yarb-export MAP.yarb", 0), 0u);
    for (const char* option : {"--csv-dir", "--as3-dir", "--csv-only", "--state-code", "--save-as",
                               "--flixel-package", "--help", "--version"})
        EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;

    const ExportRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "yarb-export " YARB_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
}

TEST_F(ExportCliTest, SaveAsMovesTheMapAndKeepsABackup)
{
    wxFileName::Mkdir(root.file(L"elsewhere/deeper"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ExportRun r = run({"maps/level.yarb", "--save-as", "elsewhere/deeper/moved.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "info: Saved " + utf8(root.file(L"elsewhere/deeper/moved.yarb")) + "\n");
    EXPECT_TRUE(filesIn(root.file(L"out/as3")).empty());
    const std::string saved = readFileBytes(root.file(L"elsewhere/deeper/moved.yarb"));
    // Paths are rebased to the new folder, two levels below the root.
    EXPECT_NE(saved.find("<path>../../gfx/tiles.png</path>"), std::string::npos);
    EXPECT_NE(saved.find("<path>../../out/csv</path>"), std::string::npos);

    auto moved = load(root.file(L"elsewhere/deeper/moved.yarb"));
    EXPECT_EQ(moved->layerList.size(), 2u);
    // The layer's cells survive the move.
    EXPECT_EQ(moved->layerList.front()->matrix.at(3, 2).tile, 2u);
    EXPECT_EQ(moved->layerList.front()->tileset.path.path, root.file(L"gfx/tiles.png"));

    // Saving over it again keeps the first version as the backup.
    r = run({"maps/level.yarb", "--save-as", "elsewhere/deeper/moved.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(root.file(L"elsewhere/deeper/moved.yarb.bak")), saved);
}

}  // namespace

namespace {

// A map written by an older version (its document and layer classes at versions 2 and 1, the
// layer as bare tile numbers) is saved in the current format with every path rebased.
TEST_F(ExportCliTest, SaveAsUpgradesAnOldMap)
{
    for (const wchar_t* d : {L"old/gfx", L"old/game/csv", L"new"})
        wxFileName::Mkdir(root.file(d), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The old map comes from test data; its images are written where it expects to find them.
    writeFileBytes(root.file(L"old/level.yarb"), readFileBytes(wxString(TEST_DATA_DIR "/cli/old-level.yarb").ToStdWstring()));
    writeStripPng(root.file(L"old/gfx/tiles.png"), 64, 16);
    writeStripPng(root.file(L"old/gfx/enemy.png"), 32, 16);

    ExportRun r = run({"old/level.yarb", "--save-as", "new/level.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "info: Saved " + utf8(root.file(L"new/level.yarb")) + "\n");
    const std::string saved = readFileBytes(root.file(L"new/level.yarb"));
    for (const char* part : {"<YarbMap class_id=\"0\" tracking_level=\"0\" version=\"3\">",
                             "<path>../old/gfx/tiles.png</path>", "<path>../old/gfx/enemy.png</path>",
                             "<path>../old/game/csv</path>", "<path>../old/game</path>",
                             "<second>&quot;Old Times&quot;</second>", "<uidCounter>0</uidCounter>",
                             "<scrollFactorX>50</scrollFactorX>"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;

    auto upgraded = load(root.file(L"new/level.yarb"));
    ASSERT_EQ(upgraded->layerList.size(), 1u);
    const Layer& ground = *upgraded->layerList.front();
    EXPECT_EQ(ground.matrix.width, 3u);
    std::vector<TileInfo> cells;
    // Each bare tile number becomes a cell with the same three other values.
    for (uint32_t t : {0, 1, 2, 3, 2, 1}) cells.push_back({t, -1, 0, false});
    EXPECT_EQ(ground.matrix.array, cells);
    EXPECT_EQ(ground.tileset.path.path, root.file(L"old/gfx/tiles.png"));
    EXPECT_EQ(upgraded->spriteTypeList.types.front().tileIndex, 1);
    EXPECT_EQ(upgraded->importExport.as3DirPath.path, root.file(L"old/game"));

    // The moved map exports to the folders the old one named.
    r = run({"new/level.yarb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(root.file(L"old/game")), (std::vector<std::wstring>{L"MapBase.as", L"MapOldLevel.as"}));
    // The CSV rows of the upgraded layer end with CRLF.
    EXPECT_EQ(readFileBytes(root.file(L"old/game/csv/MapCSV_OldLevel_Ground.txt")), "0,1,2\r\n3,2,1\r\n");
}

}  // namespace
