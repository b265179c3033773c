// Terrains in the map file: the third version of the layer class, written only for maps whose
// layers have terrains, read back by both readers, and refused when damaged or newer.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "persistence/ArchiveWriter.h"
#include "persistence/MapFileFixture.h"
#include "persistence/XmlArchive.h"
#include "persistence/YarbMapFile.h"
#include "support/ReferenceWriter.h"

namespace {

using xmlarchive::serialization::Engine;
using xmlarchive::serialization::loadXML;

// The bytes the program's writer (or the archive library's) makes of the map, its paths relative
// to `folder`, where the map is read back from.
std::string written(const YarbMap& m, Engine engine, const std::wstring& folder)
{
    // memfd_create gives an anonymous file that lives only in memory, so either writer can write
    // to a real descriptor without anything being put on disk; MFD_CLOEXEC closes it in any child
    // process.
    const int fd = ::memfd_create("document", MFD_CLOEXEC);
    FileProblem problem;
    // The fast engine writes through ArchiveWriter and any other engine through the reference
    // writer. Both are given `folder`, so file paths in the map are written relative to the folder
    // the map is later read from. `problem` is filled only by the reference writer and is not read
    // here.
    const bool ok = engine == Engine::fast ? ArchiveWriter(fd, {}, folder).write("YarbMap", m)
                                           : xmlarchive::serialization::reference::write("YarbMap", fd, m, problem, folder);
    std::string bytes;
    // A 64 KiB block on the stack; the loop below rewinds to the start and appends block after
    // block until read returns 0 at the end or -1 on error.
    char block[1 << 16];
    ssize_t n;
    ::lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, size_t(n));
    ::close(fd);
    // A failed write returns the text "(failed)" instead of whatever bytes were written, so a
    // comparison against the other writer's bytes shows the failure.
    return ok ? bytes : "(failed)";
}

// Only the first occurrence is replaced. A missing text throws, so a test whose fixture no longer
// holds the text fails loudly instead of running on an unchanged copy.
std::string replaceFirst(std::string s, const std::string& from, const std::string& to)
{
    const size_t at = s.find(from);
    if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + from);
    return s.replace(at, from.size(), to);
}

Terrain terrain(const wchar_t* name, TerrainLayout layout, uint32_t first, TerrainEdge edge)
{
    Terrain t;
    t.name = name;
    t.layout = layout;
    t.firstTile = first;
    t.edge = edge;
    return t;
}

class TerrainFileTest : public MapFileTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then writeImages runs, before any test body builds the
        // map whose tilesets load images from `dir`.
        MapFileTest::SetUp();
        writeImages();
    }

    // Three layers: none of terrains, one with two terrains and their cells, one with only the
    // game's auto-tiling asked for.
    void terrainMap(YarbMap& m)
    {
        m.map.name = L"Cave";
        m.map.updateNames();
        Layer* plain = m.layerList.addLayer();
        plain->rename(L"Sky");
        plain->tileset.loadFrom(dir.file(L"gfx/sky.png"));
        plain->matrix = MapMatrix<TileInfo>(2, 1);
        Layer* ground = m.layerList.addLayer();
        ground->rename(L"Ground");
        ground->tileset.loadFrom(dir.file(L"tiles.png"));
        // The grid is 6 columns by 4 rows, the "6 x 4" named in the off-the-grid reason below.
        ground->matrix = MapMatrix<TileInfo>(6, 4);
        // Tiles cycle 0 to 6 over the 24 cells, so cell 8 holds 1 and cell 23 holds 2.
        for (size_t i = 0; i < ground->matrix.array.size(); ++i) ground->matrix.array[i].tile = uint32_t(i % 7);
        // The name holds &, < and >, which the XML writers must escape and the readers must turn
        // back.
        ground->terrains = {terrain(L"Grass & <dirt>", TerrainLayout::blob47, 3, TerrainEdge::filled),
                            terrain(L"Water", TerrainLayout::flixelAlt, 0, TerrainEdge::empty)};
        // The reasons in the damaged cases show these as row, column, count, terrain: row 0
        // columns 0 to 2 belong to terrain 0, row 0 columns 3 to 5 to terrain 1, and row 2 columns
        // 1 to 2 to terrain 0.
        ground->terrainCells.setRange(0, 0, 3, 0);
        ground->terrainCells.setRange(0, 3, 3, 1);
        ground->terrainCells.setRange(2, 1, 2, 0);
        // Column 5, row 3 belongs to terrain 1. at(5, 3) reads this cell back, and changing its
        // row to 4 puts it off the grid.
        ground->terrainCells.set(5, 3, 1);
        Layer* water = m.layerList.addLayer();
        water->rename(L"Sea");
        water->tileset.loadFrom(dir.file(L"gfx/sky.png"));
        water->matrix = MapMatrix<TileInfo>(1, 1);
        // This layer has no terrains. Asking only for the game's auto-tiling still needs the third
        // layer version.
        water->letGameAutoTile = true;
    }
};

TEST_F(TerrainFileTest, TerrainsAreWrittenAsTheArchiveLibraryWritesThemAndReadBackByBothReaders)
{
    YarbMap m;
    terrainMap(m);
    const std::string bytes = written(m, Engine::fast, dir.path());
    // The two writers must make the same bytes, and the layer class must be written as version 3.
    EXPECT_EQ(bytes, written(m, Engine::reference, dir.path()));
    EXPECT_NE(bytes.find("tracking_level=\"1\" version=\"3\""), std::string::npos);

    const std::wstring path = dir.file(L"cave.yarb");
    writeFileBytes(path, bytes);
    for (const Engine engine : {Engine::fast, Engine::reference}) {
        YarbMap back;
        ASSERT_TRUE(loadXML("YarbMap", path, back, nullptr, {}, engine));
        expectSameDocument(back, m);
        // The second layer in the list is Ground.
        const Layer& ground = **std::next(back.layerList.layers.begin());
        EXPECT_EQ(ground.terrainCells.at(5, 3), 1);
        // Column 0 of row 2 lies before the run at columns 1 to 2, so no terrain owns it.
        EXPECT_EQ(ground.terrainCells.at(0, 2), TerrainCells::none);
        EXPECT_TRUE(back.layerList.layers.back()->letGameAutoTile);
    }

    // Without terrains and the game's auto-tiling, the map is written in the second version, as
    // before terrains existed.
    for (auto& l : m.layerList.layers) {
        // Every layer loses its terrains, its cells and its auto-tiling flag. Without all three,
        // the writers fall back to version 2.
        l->terrains.clear();
        l->terrainCells = TerrainCells();
        l->letGameAutoTile = false;
    }
    const std::string plain = written(m, Engine::fast, dir.path());
    EXPECT_EQ(plain, written(m, Engine::reference, dir.path()));
    // No "terrain" text appears anywhere in the output, not even an empty list.
    EXPECT_EQ(plain.find("terrain"), std::string::npos);
    EXPECT_NE(plain.find("tracking_level=\"1\" version=\"2\""), std::string::npos);
}

TEST_F(TerrainFileTest, TheTerrainFixtureReadsAndIsWrittenBackByteForByte)
{
    const std::wstring path = copyFixture(L"terrain.yarb");
    ASSERT_TRUE(loadMap(doc(), path));
    // The streamed text is evaluated only when the expectation fails. At that point the log has
    // records, so front() is valid.
    EXPECT_TRUE(log.records.empty()) << log.records.front().text;
    YarbMap expected;
    terrainMap(expected);
    expectSameDocument(doc(), expected);

    const std::wstring again = dir.file(L"again.yarb");
    ASSERT_TRUE(saveMap(doc(), again));
    // Saving the loaded map must give back the fixture's exact bytes.
    EXPECT_EQ(readFileBytes(again), fixtureBytes(L"terrain.yarb"));
}

TEST_F(TerrainFileTest, DamagedOrNewerTerrainsAreRefusedWithTheirReason)
{
    const std::string fixture = fixtureBytes(L"terrain.yarb");
    const struct {
        const char* name;
        std::string bytes;
        std::wstring reason;
    } cases[] = {
        {"newer layer", replaceFirst(fixture, "tracking_level=\"1\" version=\"3\"", "tracking_level=\"1\" version=\"4\""),
         L"The file was written by a newer version of Yarb"},
        {"unknown layout", replaceFirst(fixture, "<layout>2</layout>", "<layout>3</layout>"),
         L"The file is damaged: a terrain has layout 3, which this program does not know"},
        {"unknown edge rule", replaceFirst(fixture, "<edge>1</edge>", "<edge>2</edge>"),
         L"The file is damaged: a terrain has edge rule 2, which this program does not know"},
        {"cells off the grid", replaceFirst(fixture, "<row>3</row>", "<row>4</row>"),
         L"The file is damaged: terrain cells at row 4, column 5 (1 cells) lie outside the layer's grid of 6 x 4"},
        {"cells of no terrain", replaceFirst(fixture, "<terrain>1</terrain>", "<terrain>2</terrain>"),
         L"The file is damaged: terrain cells at row 0, column 3 (3 cells) belong to terrain 2 of a layer with 2 "
         L"terrains"},
        {"overlapping cells", replaceFirst(fixture, "<column>3</column>", "<column>2</column>"),
         L"The file is damaged: terrain cells at row 0, column 2 (3 cells) are empty or overlap the cells before them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must really differ from the fixture, so the test checks a change and not the
        // intact file.
        ASSERT_NE(c.bytes, fixture);
        const std::wstring path = dir.file(L"damaged.yarb");
        writeFileBytes(path, c.bytes);
        // The log is cleared so the errors compared are those of this load alone.
        log.clear();
        EXPECT_FALSE(loadMap(doc(), path));
        EXPECT_EQ(log.errors(), loadErrors(path, c.reason));
        // The document had no layers before the load. A refused load must not leave part of the
        // damaged map behind.
        EXPECT_TRUE(doc().layerList.layers.empty()) << "the document stays as it was";
    }
}

}  // namespace
