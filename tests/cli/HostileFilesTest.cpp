// Small files that declare huge content: yarb-export refuses them from what they declare, names
// what is too large and by how much, and never holds much memory or crashes doing so. Each runs
// in a child process with its address space limited, as a guard against a fault that comes back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <wx/dir.h>
#include <zlib.h>

#include "RunExport.h"
#include "model/ImageLoading.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // the sanitizer maps terabytes of shadow memory and holds freed blocks
#else
constexpr bool sanitized = false;
#endif
constexpr uint64_t addressSpace = uint64_t(2) << 30;
// Far below what the faults took (gigabytes), far above what the program needs.
constexpr long peakLimitKiB = 512 * 1024;

std::string le16(uint32_t v)
{
    return {char(v & 0xff), char(v >> 8 & 0xff)};
}
std::string le32(uint32_t v)
{
    return le16(v & 0xffff) + le16(v >> 16);
}
std::string be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
}

// A PNG of w x h black pixels, one bit each: a few kilobytes that decode to w * h pixels.
std::string blackPng(uint32_t w, uint32_t h)
{
    const auto chunk = [](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        return be32(uint32_t(data.size())) + body +
               be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    const std::string row(1 + (w + 7) / 8, '\0');  // filter byte, then the bits
    z_stream z{};
    deflateInit(&z, 9);
    std::string idat, out(1 << 16, '\0');
    for (uint32_t y = 0; y <= h; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = y < h ? uInt(row.size()) : 0;
        do {
            z.next_out = reinterpret_cast<Bytef*>(&out[0]);
            z.avail_out = uInt(out.size());
            deflate(&z, y < h ? Z_NO_FLUSH : Z_FINISH);
            idat.append(out, 0, out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", be32(w) + be32(h) + std::string("\x01\x00\x00\x00\x00", 5)) +
           chunk("IDAT", idat) + chunk("IEND", "");
}

std::string tmx(uint32_t w, uint32_t h, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"16\" tileheight=\"16\">\n" +
           " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
           "columns=\"4\"><image source=\"tiles.png\" width=\"64\" height=\"16\"/></tileset>\n" +
           body + "</map>\n";
}

std::string csvLayer(const std::string& name, uint32_t w, uint32_t h)
{
    std::string cells;
    for (uint64_t i = 0; i < uint64_t(w) * h; ++i) cells += i ? ",1" : "1";
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><data encoding=\"csv\">" + cells + "</data></layer>\n";
}

std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

class HostileFilesTest : public StateTest {
protected:
    TempDir root;

    void SetUp() override
    {
        StateTest::SetUp();
        wxFileName::Mkdir(root.file(L"out"));
        writeStripPng(root.file(L"tiles.png"), 64, 16);
    }

    ExportRun run(const std::vector<std::string>& args)
    {
        ExportRun r = runExport(args, root.path(), "", RunLimits{0, false, sanitized ? 0 : addressSpace});
        if (!sanitized) {
            EXPECT_LT(r.peakKiB, peakLimitKiB);
        }
        return r;
    }
    ExportRun exportCsv(const std::string& map) { return run({map, "--csv-only", "--csv-dir", "out"}); }

    // level.yarb: one layer of 4 x 4 cells on the tileset image at `image`.
    void yarbMapOn(const std::wstring& image)
    {
        YarbMap& d = doc();
        Layer* layer = d.layerList.addLayer();
        layer->rename(L"ground");
        layer->tileset.path.set(image);
        editingState().baseDirectory = root.path();
        ASSERT_TRUE(saveMap(d, root.file(L"level.yarb")));
    }
};

}  // namespace

TEST_F(HostileFilesTest, ImageHeadersAreCheckedBeforeAnythingIsDecoded)
{
    const std::string dib = le32(40) + le32(30000) + le32(60000) + le16(1) + le16(32) + std::string(24, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t width, height;
    };
    const Case cases[] = {
        // 118 bytes: a TGA header of 65535 x 65535 pixels and a little data.
        {"tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12) + le16(65535) + le16(65535) + "\x18" + std::string(1, '\0') +
                    std::string(100, '\0'),
         65535, 65535},
        {"bmp", "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(40000) + le32(40000) + le16(1) + le16(24) +
                    std::string(32, '\0'),
         40000, 40000},
        {"bmp top-down", "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(40000) + le32(uint32_t(-40000)) +
                             le16(1) + le16(24) + std::string(32, '\0'),
         40000, 40000},
        {"pnm", "P6\n# a comment\n60000 60000\n255\n" + std::string(16, '\0'), 60000, 60000},
        {"pcx", std::string("\x0a\x05\x01\x08", 4) + le16(0) + le16(0) + le16(65535) + le16(65535) + std::string(116, '\0'),
         65536, 65536},
        {"tiff", "II*" + std::string(1, '\0') + le32(8) + le16(2) + le16(256) + le16(4) + le32(1) + le32(70000) +
                     le16(257) + le16(4) + le32(1) + le32(70000) + le32(0),
         70000, 70000},
        {"ico", std::string("\0\0\1\0\1\0", 6) + std::string("\0\0\0\0\1\0\x20\0", 8) + le32(40) + le32(22) + dib, 30000,
         30000},  // a bitmap's height counts its mask too
        // Every frame of a GIF is checked, not only its screen: the second frame is huge.
        {"gif", "GIF89a" + le16(16) + le16(16) + std::string("\x80\0\0", 3) + std::string(6, '\0') + "," + le16(0) +
                    le16(0) + le16(16) + le16(16) + std::string("\0\x02\x02\x4c\x01\0", 6) + "," + le16(0) + le16(0) +
                    le16(65535) + le16(65535) + std::string("\0\x02\x01\0\0", 5) + ";",
         65535, 65535},
    };
    const std::wstring image = root.file(L"tiles.img");
    yarbMapOn(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(image, c.bytes);
        const ExportRun r = exportCsv("level.yarb");
        EXPECT_EQ(r.status, 1);
        const uint64_t pixels = c.width * c.height;
        const std::string message = "error: The image " + utf8(image) + " of " + std::to_string(c.width) + " x " +
                                    std::to_string(c.height) + " pixels is too large: the map's images would hold " +
                                    std::to_string(pixels) + " pixels, " + std::to_string(pixels - (uint64_t(1) << 27)) +
                                    " more than the 134217728 one map may hold.\n";
        EXPECT_EQ(r.err.substr(0, message.size()), message) << r.err;
    }

    // Formats the toolkit reads but Yarb does not are named.
    writeFileBytes(image, "/* XPM */\nstatic const char* tile[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n");
    const ExportRun xpm = exportCsv("level.yarb");
    EXPECT_EQ(xpm.status, 1);
    EXPECT_NE(xpm.err.find("error: The image " + utf8(image) + " is in the XPM format, which Yarb does not read"),
              std::string::npos)
        << xpm.err;
}

TEST_F(HostileFilesTest, TheCellsOfAllLayersTogetherAreBounded)
{
    // Eight layers of 3000 x 3000 cells (each one fits) reuse one small compressed stream.
    const std::string gids = [] {
        std::string raw;
        raw.reserve(size_t(3000) * 3000 * 4);
        for (int i = 0; i < 3000 * 3000; ++i) raw += std::string("\x01\0\0\0", 4);
        uLongf size = compressBound(uLong(raw.size()));
        std::string packed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), 9);
        packed.resize(size);
        return base64(packed);
    }();
    std::string layers;
    for (int i = 1; i <= 8; ++i)
        layers += "<layer name=\"l" + std::to_string(i) + "\" width=\"3000\" height=\"3000\"><data encoding=\"base64\" "
                  "compression=\"zlib\">" + gids + "</data></layer>\n";
    writeFileBytes(root.file(L"layers.tmx"), tmx(3000, 3000, layers));
    const ExportRun r = exportCsv("layers.tmx");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Layer \"l8\" of the Tiled map " + utf8(root.file(L"layers.tmx")) +
                         ", of 3000 x 3000 cells, is too large: the map's layers would hold 72000000 cells, 4891136 "
                         "more than the 67108864 one map may hold.\n");
    EXPECT_TRUE(filesIn(root.file(L"out")).empty());

    // A Yarb map declares its cells as it goes: the second layer's count passes the limit.
    YarbMap& d = doc();
    for (const wchar_t* name : {L"first", L"second"}) {
        Layer* layer = d.layerList.addLayer();
        layer->rename(name);
        layer->matrix = MapMatrix<TileInfo>(3, 3);
    }
    editingState().baseDirectory = root.path();
    ASSERT_TRUE(saveMap(d, root.file(L"level.yarb")));
    std::string xml = readFileBytes(root.file(L"level.yarb"));
    const size_t second = xml.find("<count>9</count>", xml.find("<count>9</count>") + 1);
    ASSERT_NE(second, std::string::npos);
    writeFileBytes(root.file(L"level.yarb"), xml.replace(second, 16, "<count>70000000</count>"));
    const ExportRun yarb = exportCsv("level.yarb");
    EXPECT_EQ(yarb.status, 1);
    EXPECT_EQ(yarb.err, "error: Error loading Yarb map from path: level.yarb\nLayer \"second\" of 70000000 cells is too "
                        "large: the map's layers would hold 70000009 cells, 2891145 more than the 67108864 one map "
                        "may hold.\n");
}

TEST_F(HostileFilesTest, TilesetsNoLayerUsesAreNotDecoded)
{
    // Six tilesets on one image of 2^26 pixels (a few kilobytes of PNG), none of them used.
    writeFileBytes(root.file(L"big.png"), blackPng(8192, 8192));
    std::string tilesets;
    for (int i = 0; i < 6; ++i)
        tilesets += " <tileset firstgid=\"" + std::to_string(100 + i * 1000) + "\" name=\"big" + std::to_string(i) +
                    "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"262144\" columns=\"512\"><image "
                    "source=\"big.png\" width=\"8192\" height=\"8192\"/></tileset>\n";
    writeFileBytes(root.file(L"six.tmx"), tmx(2, 2, tilesets + csvLayer("ground", 2, 2)));
    const ExportRun r = exportCsv("six.tmx");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(root.file(L"out")).size(), 1u);
}

TEST_F(HostileFilesTest, FilesAreReadWholeOnlyUpToTheLimit)
{
    // A sparse tileset file of 2 GiB costs nothing: its size alone refuses it.
    const int fd = ::open(utf8(root.file(L"big.tsx")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
    ::close(fd);
    writeFileBytes(root.file(L"tsx.tmx"),
                   tmx(2, 2, " <tileset firstgid=\"5\" source=\"big.tsx\"/>\n<layer name=\"ground\" width=\"2\" "
                             "height=\"2\"><data encoding=\"csv\">5,5,5,5</data></layer>\n"));
    const ExportRun r = exportCsv("tsx.tmx");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: The file " + utf8(root.file(L"big.tsx")) +
                         " holds 2147483648 bytes, 1879048192 more than the 268435456 Yarb reads from one file.\n");
}

TEST_F(HostileFilesTest, DeeplyNestedGroupsAreWalkedWithoutRecursion)
{
    std::string groups;
    for (int i = 0; i < 10000; ++i) groups += "<group name=\"g\">";
    groups += csvLayer("deep", 2, 2);
    for (int i = 0; i < 10000; ++i) groups += "</group>";
    writeFileBytes(root.file(L"deep.tmx"), tmx(2, 2, groups + "\n"));
    const ExportRun r = exportCsv("deep.tmx");
    EXPECT_EQ(r.status, 0);  // the groups are flattened, with a warning that leaves the status alone
    EXPECT_NE(r.err.find("warning: The layer groups of the Tiled map"), std::string::npos) << r.err;
    EXPECT_EQ(filesIn(root.file(L"out")), std::vector<std::wstring>{L"MapCSV_Deep_Deep.txt"});
}
