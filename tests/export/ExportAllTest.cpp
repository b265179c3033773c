/*
 * Tests exportAll, which writes one CSV tilemap per layer and the ActionScript map class, plus a
 * base class when useBaseClass is set, for a fixture document with the map "level one" and the
 * layers "back" and "front". Each test picks the CSV and AS3 folders through folders(), then calls
 * exportAll(document, csvOnly, package). It then checks the result, the warnings or errors in the
 * shared log, and which files the folders hold. Loops over cases call resetMap and SetUp again, so
 * every case starts from the same document. Every refusal (a bad folder, no layers, names that do
 * not fit, a file that cannot be written) must leave the folders as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <unistd.h>

#include <wx/dir.h>

#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Fixture shared by every test below; root is the default output folder and lives for the whole
// test.
class ExportAllTest : public StateTest {
protected:
    TempDir root;
    // The base SetUp runs first so that doc() and the log exist before the document is filled in.
    void SetUp() override
    {
        StateTest::SetUp();
        // The map name "level one" gives the LevelOne seen in every expected file and class name.
        doc().map.name = L"level one";
        // Without updateNames the derived names would not follow the new map name.
        doc().map.updateNames();
        // Added first, "back" is layerList.front(); "front" is layers.back(), which later tests
        // rely on.
        doc().layerList.addLayer()->rename(L"back");
        doc().layerList.addLayer()->rename(L"front");
        // WritesTheFixedFileNames still finds MapCSV_LevelOne_<Layer>.txt files, so this format
        // does not decide the CSV file names.
        doc().importExport.csvFilenameFormat = L"Other_%LAYER%";
    }
    // An empty string means no folder was chosen, and the export reports it as "" not being valid.
    // In CSV-only mode the AS3 folder is not used, so it may stay empty.
    void folders(const std::wstring& csv, const std::wstring& as3)
    {
        doc().importExport.csvDirPath.set(csv);
        doc().importExport.as3DirPath.set(as3);
    }
    // Each warning ends in a newline and an opening quote; the tests append the path and '" is not
    // valid'.
    const std::wstring csvWarning = L"You must select a VALID output directory to generate the CSV tilemaps and code.\n\"";
    const std::wstring as3Warning = L"You must select a VALID output directory to generate the AS3 code.\n\"";
    // The wording used when only the CSV files are exported.
    const std::wstring csvOnlyWarning = L"You must select a VALID output directory to generate the CSV tilemaps/code.\n\"";
};

// Both folders are checked before anything is written, and each bad folder gives its own warning,
// CSV first.
TEST_F(ExportAllTest, RefusedFoldersWriteNothing)
{
    folders(L"", L"");
    EXPECT_FALSE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{csvWarning + L"\" is not valid", as3Warning + L"\" is not valid"}));

    log.clear();
    const std::wstring missing = root.file(L"missing");
    folders(missing, root.path());
    // A missing CSV folder alone refuses the export, even with a valid AS3 folder.
    EXPECT_FALSE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{csvWarning + missing + L"\" is not valid"});

    log.clear();
    writeFileBytes(root.file(L"plain-file"), "x");
    folders(root.path(), root.file(L"plain-file"));
    // An existing plain file is not taken as a folder.
    EXPECT_FALSE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{as3Warning + root.file(L"plain-file") + L"\" is not valid"});

    log.clear();
    folders(missing, root.path());
    EXPECT_FALSE(exportAll(doc(), true, defaultFlixelPackage));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{csvOnlyWarning + missing + L"\" is not valid"});
    // Root was a valid AS3 folder in two of the refused exports, yet it still holds only the file
    // the test made.
    EXPECT_EQ(filesIn(root.path()), std::vector<std::wstring>{L"plain-file"});
}

// Four files appear for two layers: the base class, one CSV per layer and the map class.
TEST_F(ExportAllTest, WritesTheFixedFileNames)
{
    folders(root.path(), root.path());
    EXPECT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(filesIn(root.path()), (std::vector<std::wstring>{L"MapBase.as", L"MapCSV_LevelOne_Back.txt",
                                                                L"MapCSV_LevelOne_Front.txt", L"MapLevelOne.as"}));
    // A new layer holds tile 0 in every cell, so its CSV starts with zeros.
    EXPECT_EQ(readFileBytes(root.file(L"MapCSV_LevelOne_Back.txt")).substr(0, 8), "0,0,0,0,");
    EXPECT_TRUE(log.records.empty());
}

// Without a base class only MapLevelOne.as is written, and the CSV files go to their own folder.
TEST_F(ExportAllTest, WithoutBaseClassOrOnlyCsv)
{
    TempDir csv;
    folders(csv.path(), root.path());
    doc().importExport.useBaseClass = false;
    EXPECT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(filesIn(root.path()), std::vector<std::wstring>{L"MapLevelOne.as"});
    EXPECT_EQ(filesIn(csv.path()),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));

    TempDir csvOnly;
    // The AS3 folder is empty here, and CSV-only mode does not ask for it.
    folders(csvOnly.path(), L"");
    EXPECT_TRUE(exportAll(doc(), true, defaultFlixelPackage));
    EXPECT_EQ(filesIn(csvOnly.path()),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ExportAllTest, MapWithoutLayers)
{
    doc().layerList.clear();
    folders(root.path(), root.path());
    EXPECT_FALSE(exportAll(doc(), false, defaultFlixelPackage));
    // The warning comes once for each class that needs the layers: twice with the base class and
    // once without it (below).
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"There are no layers to export.",
                                                         L"There are no layers to export."}));
    log.clear();
    doc().importExport.useBaseClass = false;
    exportAll(doc(), false, defaultFlixelPackage);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"There are no layers to export."});
    log.clear();
    // CSV-only with no layers succeeds quietly: zero CSV files is no error.
    EXPECT_TRUE(exportAll(doc(), true, defaultFlixelPackage));
    EXPECT_TRUE(log.records.empty());
    // None of the three exports wrote anything into root.
    EXPECT_TRUE(filesIn(root.path()).empty());
}

// One file that cannot be written stops the whole export: every previous file stays, and no
// temporary file is left.
TEST_F(ExportAllTest, OneFailedFileKeepsEveryPreviousFile)
{
    folders(root.path(), root.path());
    // This first export makes the files that the second one would replace.
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    // Every file of a new export would differ; the back layer's CSV is a link into a missing folder.
    doc().layerList.front()->pxOffsetX = 5;
    doc().layerList.layers.back()->matrix.at(1, 1).tile = 3;
    const std::wstring back = root.file(L"MapCSV_LevelOne_Back.txt");
    // The real CSV file is swapped for a relative link whose target folder does not exist, so
    // opening it for writing fails with "No such file or directory".
    ASSERT_EQ(::unlink(toFsPath(back).c_str()), 0);
    ASSERT_EQ(::symlink("missing/back.txt", toFsPath(back).c_str()), 0);
    std::map<std::wstring, std::string> before;
    // Snapshot of every file's bytes before the failing export.
    for (const std::wstring& name : filesIn(root.path())) before[name] = readFileBytes(root.file(name));

    EXPECT_FALSE(exportAll(doc(), false, defaultFlixelPackage));
    // Two errors are expected: the failed open, then the note that nothing was replaced.
    EXPECT_EQ(log.errors(), (std::vector<std::wstring>{
                                L"Error opening path " + back + L" to write CSV to.\nNo such file or directory",
                                L"No file of this export was replaced: the previous files are unchanged."}));
    std::map<std::wstring, std::string> after;
    wxArrayString all;
    // wxDIR_HIDDEN also lists files whose names start with a dot, so any leftover temporary file
    // would show up in after and break the comparison.
    wxDir::GetAllFiles(root.path(), &all, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& path : all) after[wxFileName(path).GetFullName().ToStdWstring()] = readFileBytes(path.ToStdWstring());
    EXPECT_EQ(after, before);

    log.clear();
    // CSV-only fails the same way. The front layer's CSV keeps its old bytes although its tile 3
    // was changed, so no file is replaced when another one fails.
    EXPECT_FALSE(exportAll(doc(), true, defaultFlixelPackage));
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(readFileBytes(root.file(L"MapCSV_LevelOne_Front.txt")), before[L"MapCSV_LevelOne_Front.txt"]);
}

// Steps an iterator i places from the start, so it works without random access; i must be below
// the layer count. The double dereference is needed because the list holds pointers to layers.
Layer& layerAt(YarbMap& d, size_t i)
{
    return **std::next(d.layerList.layers.begin(), static_cast<std::ptrdiff_t>(i));
}

// One case of the name check: what names the SCOPED_TRACE, change edits a fresh document, and
// csvOnly is passed to exportAll.
struct NameCase {
    const char* what;
    std::function<void(YarbMap&)> change;
    bool csvOnly;
    std::wstring lines;  // the message after its first line; empty when the export goes ahead
};

// Every name the export derives is checked before the first file is written; one message names
// every name that does not fit.
TEST_F(ExportAllTest, NamesThatDoNotFitStopTheWholeExport)
{
    // Reason texts shared by several expected messages.
    const std::wstring chars = L"use letters, digits, _ and $ only.";
    const std::wstring fileChars = L"use no /, \\, .. or control characters, and keep it shorter.";
    // The closure copies i and name, so it can run later on each freshly reset document.
    const auto rename = [](size_t i, std::wstring name) { return [=](YarbMap& d) { layerAt(d, i).rename(name); }; };
    const std::vector<NameCase> cases{
        {"blank and dash in a layer", rename(0, L"back layer-2"), false,
         L"Layer \"back layer-2\" cannot become a class member: " + chars},
        {"map name",
         [](YarbMap& d) {
             // The fault reported is the characters. A leading digit alone would pass, as the
             // accepted case "2nd level" shows, because the class name puts Map in front of it.
             d.map.name = L"2nd level-B (\u00e4)";
             d.map.updateNames();
         },
         false, L"Map \"2nd level-B (\u00e4)\" cannot become a class name: " + chars},
        {"base class with a dot", [](YarbMap& d) { d.importExport.baseClassName = L".bashrc"; }, false,
         L"Base class \".bashrc\" cannot become a class name: " + chars},
        {"base class with a leading digit", [](YarbMap& d) { d.importExport.baseClassName = L"2Base"; }, false,
         L"Base class \"2Base\" cannot become a class name: start it with a letter, _ or $."},
        {"reserved base class", [](YarbMap& d) { d.importExport.baseClassName = L"class"; }, false,
         L"Base class \"class\" cannot become a class name: class is a reserved word of ActionScript."},
        {"empty base class", [](YarbMap& d) { d.importExport.baseClassName = L""; }, false,
         L"Base class \"\" cannot become a class name: it is empty."},
        {"package with a command", [](YarbMap& d) { d.importExport.package = L"levels; touch /tmp/x #"; }, false,
         L"Package \"levels; touch /tmp/x #\" cannot become a package name: " + chars},
        {"package with an empty part", [](YarbMap& d) { d.importExport.package = L"com..maps"; }, false,
         L"Package \"com..maps\" cannot become a package name: give every part between dots a name."},
        {"package with a reserved part", [](YarbMap& d) { d.importExport.package = L"com.new"; }, false,
         L"Package \"com.new\" cannot become a package name: new is a reserved word of ActionScript."},
        {"two layers named alike", rename(1, L"back"), false, L"Layers \"back\" and \"back\" both become layerBack."},
        {"names that differ in blanks",
         [](YarbMap& d) {
             // The blanks vanish when the name is turned into a member, so both names give
             // layerFarBack.
             layerAt(d, 0).rename(L"far back");
             layerAt(d, 1).rename(L"far  back");
         },
         false, L"Layers \"far back\" and \"far  back\" both become layerFarBack."},
        {"names that differ in case",
         [](YarbMap& d) {
             // The member names would differ in case, but the upper-case constant LAYER_AB is the
             // same for both.
             layerAt(d, 0).rename(L"ab");
             layerAt(d, 1).rename(L"AB");
         },
         false, L"Layers \"ab\" and \"AB\" both become LAYER_AB."},
        {"map class meets the base class",
         [](YarbMap& d) {
             // The map class MapBase would collide with the default base class name.
             d.map.name = L"Base";
             d.map.updateNames();
         },
         false, L"Map \"Base\" and base class \"MapBase\" both become the class MapBase."},
        {"every name in one message",
         [](YarbMap& d) {
             // Three problems in one export; the message lists them in this order: the package,
             // the bad layer, then the duplicate.
             d.importExport.package = L"a b";
             layerAt(d, 0).rename(L"x/y");
             layerAt(d, 1).rename(L"front");
             // A third layer is added so that it clashes with the renamed second one.
             d.layerList.addLayer()->rename(L"front");
         },
         false,
         L"Package \"a b\" cannot become a package name: " + chars + L"\n" +
             L"Layer \"x/y\" cannot become a class member: " + chars + L"\n" +
             L"Layers \"front\" and \"front\" both become layerFront."},
        {"folder parts in layer names, CSV only",
         [](YarbMap& d) {
             // CSV file names contain the layer name, so a slash fails the file-name check even
             // when no class is written.
             layerAt(d, 0).rename(L"Back/Ground");
             layerAt(d, 1).rename(L"Front/Ground");
         },
         true,
         L"Layer \"Back/Ground\" cannot become a file name: " + fileChars + L"\n" +
             L"Layer \"Front/Ground\" cannot become a file name: " + fileChars},
        {"a parent folder in the map name, CSV only",
         [](YarbMap& d) {
             // ".." fails as a file name, because the CSV file names contain the map name.
             d.map.name = L"..";
             d.map.updateNames();
         },
         true, L"Map \"..\" cannot become a file name: " + fileChars},
        {"two layers named alike, CSV only", rename(1, L"back"), true,
         L"Layers \"back\" and \"back\" both become MapCSV_LevelOne_Back.txt."},
        {"a name too long for a file", rename(0, std::wstring(260, L'x')), false,
         L"Layer \"" + std::wstring(260, L'x') + L"\" cannot become a file name: " + fileChars},
        // Accepted: what only the classes need does not hold back the CSV files, and a base
        // class that is not written is not checked.
        {"a blank and a dash, CSV only", rename(0, L"back layer-2"), true, L""},
        {"base class not used",
         [](YarbMap& d) {
             // The name would be refused if it were checked, but with useBaseClass off it is not
             // checked.
             d.importExport.baseClassName = L".bashrc";
             d.importExport.useBaseClass = false;
         },
         false, L""},
        {"a leading digit after the prefix",
         [](YarbMap& d) {
             // Both names get a prefix ("Map", "layer"), so their leading digits are fine; $ is
             // allowed in ActionScript.
             d.map.name = L"2nd level";
             d.map.updateNames();
             layerAt(d, 0).rename(L"1st $row_a");
         },
         false, L""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // resetMap and then SetUp rebuild the fixture document, so no change carries over to the
        // next case.
        resetMap();
        SetUp();
        log.clear();
        c.change(doc());
        // A fresh folder for each case, so the file counts below see only this case's files.
        TempDir out;
        folders(out.path(), out.path());
        const bool written = exportAll(doc(), c.csvOnly, defaultFlixelPackage);
        if (c.lines.empty()) {
            EXPECT_TRUE(written);
            EXPECT_TRUE(log.records.empty()) << wxString(log.records.front().text).utf8_string();
            // Expected class files: 0 in CSV-only mode, 2 with a base class and 1 without; for
            // "base class not used" that is 2 layers + 1 = 3 files.
            const size_t classes = c.csvOnly ? 0 : doc().importExport.useBaseClass ? 2 : 1;
            EXPECT_EQ(filesIn(out.path()).size(), doc().layerList.size() + classes);
            continue;
        }
        EXPECT_FALSE(written);
        // A refusal gives exactly one warning: the fixed first line, then the case's lines.
        EXPECT_EQ(log.warnings(),
                  std::vector<std::wstring>{L"Nothing was exported. Rename these and export again:\n" + c.lines});
        EXPECT_TRUE(filesIn(out.path()).empty());
    }
}

// org.flixel is chosen only when org_flixel exists as a regular file in the folder; a folder of
// that name, or nothing at all, keeps the other package.
TEST_F(ExportAllTest, FlixelPackageMarkerMustBeAFile)
{
    EXPECT_EQ(flixelPackageFor(root.path()), L"com.adamatomic.flixel");
    wxFileName::Mkdir(root.file(L"org_flixel"));
    EXPECT_EQ(flixelPackageFor(root.path()), L"com.adamatomic.flixel");
    TempDir other;
    writeFileBytes(other.file(L"org_flixel"), "");
    EXPECT_EQ(flixelPackageFor(other.path()), L"org.flixel");
}

}  // namespace
