#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

#include <wx/dir.h>

#include "export/ExportAll.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

std::vector<std::wstring> filesIn(const std::wstring& folder)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES);
    std::vector<std::wstring> out;
    for (const wxString& n : names) out.push_back(wxFileName(n).GetFullName().ToStdWstring());
    std::sort(out.begin(), out.end());
    return out;
}

class ExportAllTest : public StateTest {
protected:
    TempDir root;
    void SetUp() override
    {
        StateTest::SetUp();
        doc().map.name = L"level one";
        doc().map.updateNames();
        doc().layerList.addLayer()->rename(L"back");
        doc().layerList.addLayer()->rename(L"front");
        doc().importExport.csvFilenameFormat = L"Other_%LAYER%";
    }
    void folders(const std::wstring& csv, const std::wstring& as3)
    {
        doc().importExport.csvDirPath.set(csv);
        doc().importExport.as3DirPath.set(as3);
    }
    const std::wstring csvWarning = L"You must select a VALID output directory to generate the CSV tilemaps and code.\n\"";
    const std::wstring as3Warning = L"You must select a VALID output directory to generate the AS3 code.\n\"";
    const std::wstring csvOnlyWarning = L"You must select a VALID output directory to generate the CSV tilemaps/code.\n\"";
};

TEST_F(ExportAllTest, RefusedFoldersWriteNothing)
{
    folders(L"", L"");
    EXPECT_FALSE(exportAll(doc(), false));
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{csvWarning + L"\" is not valid", as3Warning + L"\" is not valid"}));

    log.clear();
    const std::wstring missing = root.file(L"missing");
    folders(missing, root.path());
    EXPECT_FALSE(exportAll(doc(), false));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{csvWarning + missing + L"\" is not valid"});

    log.clear();
    writeFileBytes(root.file(L"plain-file"), "x");
    folders(root.path(), root.file(L"plain-file"));
    EXPECT_FALSE(exportAll(doc(), false));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{as3Warning + root.file(L"plain-file") + L"\" is not valid"});

    log.clear();
    folders(missing, root.path());
    EXPECT_FALSE(exportAll(doc(), true));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{csvOnlyWarning + missing + L"\" is not valid"});
    EXPECT_EQ(filesIn(root.path()), std::vector<std::wstring>{L"plain-file"});
}

TEST_F(ExportAllTest, WritesTheFixedFileNames)
{
    folders(root.path(), root.path());
    EXPECT_TRUE(exportAll(doc(), false));
    EXPECT_EQ(filesIn(root.path()), (std::vector<std::wstring>{L"MapBase.as", L"MapCSV_LevelOne_Back.txt",
                                                                L"MapCSV_LevelOne_Front.txt", L"MapLevelOne.as"}));
    EXPECT_EQ(readFileBytes(root.file(L"MapCSV_LevelOne_Back.txt")).substr(0, 8), "0,0,0,0,");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ExportAllTest, WithoutBaseClassOrOnlyCsv)
{
    TempDir csv;
    folders(csv.path(), root.path());
    doc().importExport.useBaseClass = false;
    EXPECT_TRUE(exportAll(doc(), false));
    EXPECT_EQ(filesIn(root.path()), std::vector<std::wstring>{L"MapLevelOne.as"});
    EXPECT_EQ(filesIn(csv.path()),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));

    TempDir csvOnly;
    folders(csvOnly.path(), L"");
    EXPECT_TRUE(exportAll(doc(), true));
    EXPECT_EQ(filesIn(csvOnly.path()),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    EXPECT_TRUE(log.records.empty());
}

TEST_F(ExportAllTest, MapWithoutLayers)
{
    doc().layerList.clear();
    folders(root.path(), root.path());
    EXPECT_FALSE(exportAll(doc(), false));
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"There are no layers to export.",
                                                         L"There are no layers to export."}));
    log.clear();
    doc().importExport.useBaseClass = false;
    exportAll(doc(), false);
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"There are no layers to export."});
    log.clear();
    EXPECT_TRUE(exportAll(doc(), true));
    EXPECT_TRUE(log.records.empty());
    EXPECT_TRUE(filesIn(root.path()).empty());
}

// One file that cannot be written stops the whole export: every previous file stays, and no
// temporary file is left.
TEST_F(ExportAllTest, OneFailedFileKeepsEveryPreviousFile)
{
    folders(root.path(), root.path());
    ASSERT_TRUE(exportAll(doc(), false));
    // Every file of a new export would differ; the back layer's CSV is a link into a missing folder.
    doc().layerList.front()->pxOffsetX = 5;
    doc().layerList.layers.back()->matrix.at(1, 1).tile = 3;
    const std::wstring back = root.file(L"MapCSV_LevelOne_Back.txt");
    ASSERT_EQ(::unlink(toFsPath(back).c_str()), 0);
    ASSERT_EQ(::symlink("missing/back.txt", toFsPath(back).c_str()), 0);
    std::map<std::wstring, std::string> before;
    for (const std::wstring& name : filesIn(root.path())) before[name] = readFileBytes(root.file(name));

    EXPECT_FALSE(exportAll(doc(), false));
    EXPECT_EQ(log.errors(), (std::vector<std::wstring>{
                                L"Error opening path " + back + L" to write CSV to.",
                                L"No file of this export was replaced: the previous files are unchanged."}));
    std::map<std::wstring, std::string> after;
    wxArrayString all;
    wxDir::GetAllFiles(root.path(), &all, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& path : all) after[wxFileName(path).GetFullName().ToStdWstring()] = readFileBytes(path.ToStdWstring());
    EXPECT_EQ(after, before);

    log.clear();
    EXPECT_FALSE(exportAll(doc(), true));
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(readFileBytes(root.file(L"MapCSV_LevelOne_Front.txt")), before[L"MapCSV_LevelOne_Front.txt"]);
}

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
