// Tileset strips cut from a Tiled map stay in the document until something needs them on disk.
#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/dir.h>

#include "TmxTestSupport.h"
#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Every file in `folder` (hidden ones too) with its content.
std::map<std::wstring, std::string> contentsOf(const std::wstring& folder)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    std::map<std::wstring, std::string> out;
    for (const wxString& n : names) out[wxFileName(n).GetFullName().ToStdWstring()] = readFileBytes(n.ToStdWstring());
    return out;
}

// tiled/map.tmx: one layer on a tileset image of 2 x 2 tiles of 16 pixels, named `image`, and a
// tile object of that tileset; out/ is where maps and exports go. The layer uses the tileset's
// first tile, so the strip starts with a transparent tile and every number moves up by one.
class ConvertedStripTest : public StateTest {
protected:
    TempDir root;
    std::wstring tiled() const { return root.file(L"tiled/"); }

    void SetUp() override
    {
        StateTest::SetUp();
        for (const wchar_t* d : {L"tiled", L"out"}) wxFileName::Mkdir(root.file(d));
        useImage(L"atlas.png");
    }

    void useImage(const std::wstring& image)
    {
        writeAtlasPng(tiled() + image, 2, 2, 16, 0, 0);
        const std::string name = wxString(image).utf8_string();
        writeFileBytes(tiled() + L"map.tmx",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" "
                       "tileheight=\"16\" infinite=\"0\">\n"
                       " <tileset firstgid=\"1\" name=\"atlas\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                       "columns=\"2\"><image source=\"" + name + "\" width=\"32\" height=\"32\"/></tileset>\n"
                       " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,3,4,0,1"
                       "</data></layer>\n"
                       " <objectgroup id=\"2\" name=\"things\"><object id=\"1\" type=\"Coin\" gid=\"3\" x=\"0\" "
                       "y=\"16\" width=\"16\" height=\"16\"/></objectgroup>\n</map>\n");
    }

    // Opens the Tiled map as the editor does: a new document that becomes the open one.
    void open()
    {
        auto fresh = std::make_unique<YarbMap>();
        ASSERT_TRUE(readTmx(tiled() + L"map.tmx", *fresh));
        resetMap(std::move(fresh));
        ASSERT_TRUE(log.records.empty()) << wxString(log.records.front().text);
        if (!doc().convertedImages.empty()) png_ = doc().convertedImages.images().front().png;
    }

    bool saveAs(const std::wstring& path)
    {
        return saveMap(doc(), path);
    }

    // The strip's PNG file as the document holds it.
    const std::string& stripPng() const { return png_; }

private:
    std::string png_;
};

TEST_F(ConvertedStripTest, OpeningWritesNothingAndTheDocumentUsesTheStripInMemory)
{
    const auto before = contentsOf(tiled());
    open();
    EXPECT_EQ(contentsOf(tiled()), before);

    const std::wstring strip = tiled() + L"atlas-strip.png";
    Layer& ground = *doc().layerList.front();
    EXPECT_EQ(ground.tileset.path.path, strip);
    EXPECT_EQ(ground.tileset.tileCount, 5);
    EXPECT_EQ(colourAt(ground.tileset.image, 4 * 16 + 8, 8), stripTileColour(3));
    EXPECT_EQ(doc().spriteTypeList.types.front().imgPath.path, strip);
    EXPECT_EQ(doc().spriteTypeList.types.front().tileIndex, 3);
    EXPECT_EQ(doc().map.baseTileset.path, strip);
    ASSERT_NE(doc().convertedImages.find(strip), nullptr);

    // What loads a tileset from its path finds the strip too: a new layer gets the base tileset,
    // the layer options load the layer's again.
    UndoHistory history;
    DocumentChoices choices;
    const documentEdits::Target edited{doc(), history, choices};
    Layer* added = documentEdits::addLayer(edited);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->tileset.tileCount, 5);
    documentEdits::LayerOptions o;
    o.name = L"renamed";
    o.tilesetPath = strip;
    o.width = 3;
    o.height = 2;
    EXPECT_TRUE(documentEdits::applyLayerOptions(edited, &ground, o));
    EXPECT_EQ(ground.tileset.tileCount, 5);
    EXPECT_TRUE(log.records.empty()) << wxString(log.records.front().text);
    EXPECT_EQ(contentsOf(tiled()), before);
}

TEST_F(ConvertedStripTest, SavingWritesTheStripBesideTheTiledMapFirst)
{
    open();
    ASSERT_TRUE(saveAs(root.file(L"out/level.yarb")));
    const std::wstring strip = tiled() + L"atlas-strip.png";
    EXPECT_EQ(readFileBytes(strip), stripPng());
    EXPECT_TRUE(doc().convertedImages.empty());
    EXPECT_NE(readFileBytes(root.file(L"out/level.yarb")).find("<path>../tiled/atlas-strip.png</path>"),
              std::string::npos);

    // The saved map reads the strip from disk; a second open of the Tiled map uses that file.
    YarbMap reloaded;
    ASSERT_TRUE(loadMap(reloaded, root.file(L"out/level.yarb")));
    EXPECT_EQ(reloaded.layerList.front()->tileset.tileCount, 5);
    open();
    EXPECT_TRUE(doc().convertedImages.empty());
    EXPECT_EQ(doc().layerList.front()->tileset.path.path, strip);
    EXPECT_EQ(contentsOf(tiled()).size(), 3u);
}

// A read-only folder: what needs the strip fails with a message naming the folder and
// writes nothing else; the CSV-only export does not need it.
TEST_F(ConvertedStripTest, UnwritableFolderFailsWhatNeedsTheStrip)
{
    open();
    writeFileBytes(root.file(L"out/level.yarb"), "the previous map");
    doc().importExport.csvDirPath.set(root.file(L"out"));
    doc().importExport.as3DirPath.set(root.file(L"out"));
    for (const std::wstring& d : {root.path(), tiled()}) ASSERT_EQ(::chmod(toFsPath(d).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(toFsPath(root.file(L"out")).c_str(), 0777), 0);
    const std::vector<std::wstring> refused{
        L"The tileset strip atlas-strip.png cannot be written into the folder " + root.file(L"tiled") +
        L": Permission denied"};
    const int status = runUnprivileged([&] {
        bool ok = true;
        const auto check = [&](bool done, const char* what) {
            if (done || log.errors() != refused) {
                std::fprintf(stderr, "%s: %s\n", what, log.records.empty() ? "" : wxString(log.records.back().text).utf8_str().data());
                ok = false;
            }
            log.clear();
        };
        check(saveAs(root.file(L"out/level.yarb")), "save");
        check(exportAll(doc(), false, defaultFlixelPackage), "export");
        check(writeTmx(doc(), root.file(L"out/level.tmx")), "tmx");
        if (!exportAll(doc(), true, defaultFlixelPackage) || !log.errors().empty()) ok = false;
        return ok && !doc().convertedImages.empty();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contentsOf(root.file(L"out")),
              (std::map<std::wstring, std::string>{{L"MapCSV_Map_Ground.txt", "1,2,3\r\n4,0,1\r\n"},
                                                   {L"level.yarb", "the previous map"}}));
    EXPECT_EQ(contentsOf(tiled()).size(), 2u);
}

// A file that took the strip's name after the map was opened keeps its content: the strip gets
// a free name, which the document then uses. A file holding the same strip is used as it is.
TEST_F(ConvertedStripTest, NameTakenMeanwhileGivesTheStripAnother)
{
    open();
    writeFileBytes(tiled() + L"atlas-strip.png", "someone else's file");
    ASSERT_TRUE(writeTmx(doc(), root.file(L"out/level.tmx")));
    EXPECT_EQ(readFileBytes(tiled() + L"atlas-strip.png"), "someone else's file");
    const std::wstring other = tiled() + L"atlas-strip-2.png";
    EXPECT_EQ(readFileBytes(other), stripPng());
    EXPECT_EQ(doc().layerList.front()->tileset.path.path, other);
    EXPECT_EQ(doc().spriteTypeList.types.front().imgPath.path, other);
    EXPECT_EQ(doc().map.baseTileset.path, other);
    EXPECT_NE(readFileBytes(root.file(L"out/level.tmx")).find("source=\"../tiled/atlas-strip-2.png\""),
              std::string::npos);

    ::unlink(toFsPath(tiled() + L"atlas-strip.png").c_str());
    ::unlink(toFsPath(other).c_str());
    open();
    writeFileBytes(tiled() + L"atlas-strip.png", stripPng());
    ASSERT_TRUE(saveAs(root.file(L"out/level.yarb")));
    EXPECT_EQ(doc().layerList.front()->tileset.path.path, tiled() + L"atlas-strip.png");
    EXPECT_EQ(contentsOf(tiled()).size(), 3u);
}

// An image name near the file system's limit of 255 bytes gives a shortened strip name.
TEST_F(ConvertedStripTest, LongImageNameIsShortened)
{
    const std::wstring image = std::wstring(120, L'\u00e9') + L"abc.png";  // 247 bytes
    useImage(image);
    open();
    const std::wstring strip = doc().layerList.front()->tileset.path.path;
    const std::string name = wxFileName(strip).GetFullName().utf8_string();
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.substr(name.size() - 10), "-strip.png");
    EXPECT_EQ(name.substr(0, 4), "\u00e9\u00e9");
    ASSERT_TRUE(saveAs(root.file(L"out/level.yarb")));
    EXPECT_EQ(readFileBytes(strip), stripPng());
}

}  // namespace
