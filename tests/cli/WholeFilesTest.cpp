// yarb-export leaves whole files or the previous ones, writes nothing beside a Tiled map it only
// reads, and keeps its diagnostics to itself.
#include <gtest/gtest.h>

#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/dir.h>

#include "RunExport.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

// Every file under `folder` (hidden ones too, so that a temporary file left behind shows) with
// its content, by path relative to the folder.
std::map<std::string, std::string> contentsOf(const std::wstring& folder)
{
    const wxString base = folder.back() == L'/' ? wxString(folder) : wxString(folder) + "/";
    wxArrayString names;
    wxDir::GetAllFiles(base, &names, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::map<std::string, std::string> out;
    for (const wxString& n : names) out[n.Mid(base.size()).utf8_string()] = readFileBytes(n.ToStdWstring());
    return out;
}

// The hidden files among them: what a temporary file left behind looks like.
std::vector<std::string> hiddenIn(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> hidden;
    for (const auto& entry : files) {
        const std::string& name = entry.first;
        if (name[0] == '.' || name.find("/.") != std::string::npos) hidden.push_back(name);
    }
    return hidden;
}

// A project folder: maps/level.yarb (a layer of 300 x 100 tiles, a 60 KB CSV, and a small one),
// gfx/tiles.png, and out/csv and out/as3, where the map exports to.
class WholeFilesTest : public StateTest {
protected:
    TempDir root;

    void SetUp() override
    {
        StateTest::SetUp();
        for (const wchar_t* d : {L"maps", L"gfx", L"out/csv", L"out/as3"})
            wxFileName::Mkdir(root.file(d), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        writeStripPng(root.file(L"gfx/tiles.png"), 64, 16);
        YarbMap& d = doc();
        d.map.name = L"level one";
        d.map.updateNames();
        d.map.baseTileset.set(root.file(L"gfx/tiles.png"));
        d.map.baseWidth = 300;
        d.map.baseHeight = 100;
        d.importExport.csvDirPath.set(root.file(L"out/csv"));
        d.importExport.as3DirPath.set(root.file(L"out/as3"));
        d.layerList.addLayer()->rename(L"back");
        Layer* front = d.layerList.addLayer();
        front->rename(L"front");
        front->resize(0, 0, 4, 3);
        save(L"maps/level.yarb");
    }

    void save(const std::wstring& name)
    {
        editingState().baseDirectory = directoryOf(root.file(name));
        ASSERT_TRUE(saveMap(doc(), root.file(name)));
    }

    ExportRun run(const std::vector<std::string>& args, const RunLimits& limits = {})
    {
        return runExport(args, root.path(), "", limits);
    }
};

// On a full disk (here: a file size limit of 16 KiB) no file of the export is replaced, the
// 60 KB CSV included, and no temporary file stays; the same for the state code.
TEST_F(WholeFilesTest, FullDiskLeavesEveryPreviousFile)
{
    ASSERT_EQ(run({"maps/level.yarb"}).status, 0);
    // The map changes so that every file of a new export would differ.
    Layer& back = *doc().layerList.front();
    back.matrix.at(5, 5).tile = 3;
    back.pxOffsetX = 7;
    save(L"maps/level.yarb");
    writeFileBytes(root.file(L"state.txt"), "the previous state code\r\n");
    const auto before = contentsOf(root.file(L"out"));
    ASSERT_GT(before.at("csv/MapCSV_LevelOne_Back.txt").size(), 60000u);

    const ExportRun r = run({"maps/level.yarb"}, RunLimits{16 * 1024});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Error writing to path " + utf8(root.file(L"out/csv/MapCSV_LevelOne_Back.txt")) +
                         ": File too large. The previous file is unchanged.\n"
                         "error: No file of this export was replaced: the previous files are unchanged.\n");
    EXPECT_EQ(contentsOf(root.file(L"out")), before);

    const ExportRun state = run({"maps/level.yarb", "--state-code", "state.txt"}, RunLimits{600});
    EXPECT_EQ(state.status, 1);
    EXPECT_EQ(state.err, "error: Error writing to path state.txt: File too large. The previous file is unchanged.\n");
    EXPECT_EQ(readFileBytes(root.file(L"state.txt")), "the previous state code\r\n");
    EXPECT_TRUE(hiddenIn(contentsOf(root.path())).empty());
}

// Two maps that write files of the same names, exported into one folder at the same time: every
// file is whole, as one of the two maps writes it.
TEST_F(WholeFilesTest, ConcurrentExportsEachLeaveWholeFiles)
{
    // The second map: the same names, other sizes and tiles.
    for (auto& layer : doc().layerList.layers) {
        layer->resize(0, 0, 280, 120);
        for (TileInfo& cell : layer->matrix.array) cell.tile = 2;
    }
    save(L"maps/other.yarb");
    std::map<std::string, std::string> versions[2];
    const char* maps[2] = {"maps/level.yarb", "maps/other.yarb"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(run({maps[i]}).status, 0);
        versions[i] = contentsOf(root.file(L"out"));
    }
    ASSERT_NE(versions[0], versions[1]);

    for (int round = 0; round < 8; ++round) {
        const auto runs = runExportsTogether({{maps[0]}, {maps[1]}, {maps[0]}, {maps[1]}}, root.path());
        for (const ExportRun& r : runs) EXPECT_EQ(r.status, 0) << r.err;
        const auto now = contentsOf(root.file(L"out"));
        ASSERT_EQ(now.size(), versions[0].size());
        for (const auto& [name, bytes] : now)
            EXPECT_TRUE(bytes == versions[0].at(name) || bytes == versions[1].at(name)) << name << " in round " << round;
    }
    EXPECT_TRUE(hiddenIn(contentsOf(root.path())).empty());
}

// A Tiled map whose tileset is an atlas of 2 x 2 tiles (Yarb needs a strip), in a folder the
// program may not write to.
class TiledStripTest : public WholeFilesTest {
protected:
    void SetUp() override
    {
        WholeFilesTest::SetUp();
        wxFileName::Mkdir(root.file(L"tiled"));
        writeStripPng(root.file(L"tiled/atlas.png"), 32, 32);
        writeFileBytes(root.file(L"tiled/map.tmx"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" "
                       "tileheight=\"16\" infinite=\"0\">\n"
                       " <tileset firstgid=\"1\" name=\"atlas\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                       "columns=\"2\"><image source=\"atlas.png\" width=\"32\" height=\"32\"/></tileset>\n"
                       " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,3,4,0,1"
                       "</data></layer>\n</map>\n");
        // Others may read and enter the project, and write its output folder; the Tiled map's
        // folder they may only read.
        for (const wchar_t* d : {L"", L"maps", L"gfx", L"out", L"tiled"})
            ASSERT_EQ(::chmod(toFsPath(root.file(d)).c_str(), 0755), 0);
        for (const wchar_t* d : {L"out/csv", L"out/as3"}) ASSERT_EQ(::chmod(toFsPath(root.file(d)).c_str(), 0777), 0);
        tiledBefore = contentsOf(root.file(L"tiled"));
    }

    std::map<std::string, std::string> tiledBefore;
};

TEST_F(TiledStripTest, ReadingATiledMapWritesNothingBesideIt)
{
    const RunLimits readOnly{0, true};
    const ExportRun csv = run({"tiled/map.tmx", "--csv-only", "--csv-dir", "out/csv"}, readOnly);
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The layer uses the tileset's first tile: every number is one higher, after a transparent tile.
    EXPECT_EQ(readFileBytes(root.file(L"out/csv/MapCSV_Map_Ground.txt")), "1,2,3\r\n4,0,1\r\n");
    EXPECT_EQ(contentsOf(root.file(L"tiled")), tiledBefore);

    // What needs the strip on disk fails, naming the folder, and writes nothing.
    const std::string refused = "error: The tileset strip atlas-strip.png cannot be written into the folder " +
                                utf8(root.file(L"tiled")) + ": Permission denied\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"tiled/map.tmx", "--save-as", "out/map.yarb"},
          {"tiled/map.tmx", "--tmx", "out/map.tmx"},
          {"tiled/map.tmx", "--csv-dir", "out/csv", "--as3-dir", "out/as3"}}) {
        SCOPED_TRACE(args.back());
        const ExportRun r = run(args, readOnly);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, refused);
        EXPECT_EQ(contentsOf(root.file(L"tiled")), tiledBefore);
    }
    EXPECT_FALSE(wxFileName::Exists(root.file(L"out/map.yarb")));
    EXPECT_FALSE(wxFileName::Exists(root.file(L"out/map.tmx")));
    EXPECT_FALSE(wxFileName::Exists(root.file(L"out/as3/MapMap.as")));

    // Where it may write, saving puts the strip beside the Tiled map and the map names it.
    const ExportRun saved = run({"tiled/map.tmx", "--save-as", "out/map.yarb"});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(wxFileName::FileExists(root.file(L"tiled/atlas-strip.png")));
    EXPECT_NE(readFileBytes(root.file(L"out/map.yarb")).find("<path>../tiled/atlas-strip.png</path>"),
              std::string::npos);
}

// The first diagnostic of a run used to empty ./log.txt, following a link, and went to a TCP port
// any local user could listen on.
TEST_F(WholeFilesTest, DiagnosticsGoToStandardErrorOnlyWithVerbose)
{
    TempDir cwd;
    writeFileBytes(cwd.file(L"victim.txt"), "precious\n");
    ASSERT_EQ(::symlink("victim.txt", toFsPath(cwd.file(L"log.txt")).c_str()), 0);
    const auto before = contentsOf(cwd.path());

    // A console on the loopback port, when the port is free, sees no connection.
    const int console = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(49153);
    const bool listening = ::bind(console, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(console, 4) == 0;

    const std::string userMessage =
        "error: Error loading Yarb map from path: missing.yarb\nNo such file or directory\n";
    const ExportRun quiet = runExport({"missing.yarb"}, cwd.path());
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, userMessage);
    const ExportRun verbose = runExport({"missing.yarb", "--verbose"}, cwd.path());
    EXPECT_EQ(verbose.status, 1);
    EXPECT_EQ(verbose.err, "debug: vx::serialization::loadXML: Error opening missing.yarb.\n" + userMessage);

    EXPECT_EQ(contentsOf(cwd.path()), before);
    if (listening) {
        pollfd p{console, POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 0), 0) << "yarb-export connected to the debug console port";
    }
    ::close(console);
}

}  // namespace
