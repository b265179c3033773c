// Debian's Tiled is the reference: it reads what Yarb writes, and Yarb reads what it writes.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/image.h>

#include "RichMap.h"
#include "TmxTestSupport.h"
#include "export/LayerCsv.h"
#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Converts a wide string to UTF-8, because gtest messages and SCOPED_TRACE take narrow text.
std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

// Fixture on StateTest, which supplies the doc(), log and editingState() used below. It adds a
// temporary root folder that every path handed to Tiled is relative to.
class TiledReferenceTest : public StateTest {
protected:
    // Holds every file a test makes: inputs, Tiled's output and Yarb's saves. runTiled gets its
    // path as the folder to work in, so relative arguments resolve here.
    TempDir root;

    // Tiled writes only into existing folders: the output's is made first.
    void tiled(const std::vector<std::string>& args)
    {
        // The last argument is taken as the output file. Its folder under root is made with every
        // missing parent: "tiled/sub/resaved.tmx" makes root/tiled/sub.
        const std::wstring out = root.file(wxString::FromUTF8(args.back()).ToStdWstring());
        wxFileName::Mkdir(wxFileName(out).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // A nonzero exit is a fatal failure inside this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        const TiledRun r = runTiled(args, root.path());
        ASSERT_EQ(r.status, 0) << "tiled failed (is Debian's tiled installed? scripts/install-deps does it):\n"
                               << r.err;
    }

    // Sets the editing state's base directory to the target's folder before saving. Both saves of
    // the round trip land in maps/, so their bytes can be compared.
    void save(YarbMap& doc, const std::wstring& path)
    {
        editingState().baseDirectory = directoryOf(path);
        ASSERT_TRUE(saveMap(doc, path));
    }
};

// Writes the rich map as TMX and has Tiled export it as CSV, one file per layer named
// level_<layer>.csv. Each of those files is then compared with Yarb's own CSV export of the same
// layer.
TEST_F(TiledReferenceTest, TiledsCsvExportOfOurMapGivesOurTileNumbers)
{
    buildRichMap(doc(), root.path());
    ASSERT_TRUE(writeTmx(doc(), root.file(L"maps/level.tmx")));
    ASSERT_NO_FATAL_FAILURE(tiled({"--export-map", "csv", "maps/level.tmx", "tiled/level.csv"}));

    // Counts the -1 cells inside layers over all layers. It must end above zero, so the empty-cell
    // branch really runs at least once.
    size_t totalEmpty = 0;
    for (const auto& layer : doc().layerList.layers) {
        SCOPED_TRACE(utf8(layer->name));
        const auto tiled = readTiledCsv(root.file(L"tiled/level_" + layer->name + L".csv"));
        // Tiled prints 8 rows of 20 for every layer, whatever the layer's own matrix size. Cells
        // beyond the matrix must therefore be -1.
        ASSERT_EQ(tiled.size(), 8u);  // every layer padded to the map
        // A layer whose tileset has no tiles gets an all -1 file from Tiled and has no Yarb CSV to
        // compare with.
        if (layer->tileset.tileCount == 0) {
            for (const auto& row : tiled) EXPECT_EQ(row, std::vector<int64_t>(20, -1));
            continue;
        }
        ASSERT_TRUE(exportLayerCsv(*layer, root.file(L"ours.csv")));
        // Tiled shows the cells the game never draws as empty (-1); every other cell has our number.
        std::string fromTiled;
        // Counts only the -1 cells that lie inside this layer's matrix.
        size_t empty = 0;
        for (uint32_t y = 0; y < tiled.size(); ++y) {
            ASSERT_EQ(tiled[y].size(), 20u);
            for (uint32_t x = 0; x < 20; ++x) {
                // The map can be larger than the layer, so a cell is compared with the matrix only
                // where the matrix covers it.
                const bool inside = x < layer->matrix.width && y < layer->matrix.height;
                // Cells outside the matrix, and cells that isEmptyCell reports as undrawn for this
                // layer's firstVisible, must all be -1 in Tiled's output.
                if (!inside || isEmptyCell(layer->matrix.at(x, y), layer->firstVisible)) {
                    EXPECT_EQ(tiled[y][x], -1) << x << "," << y;
                    // Outside cells leave the loop here. Inside empty cells fall through and are
                    // still written into the rebuilt CSV.
                    empty += inside;
                    if (!inside) continue;
                }
                // Rebuilds Yarb's CSV text from Tiled's numbers, with -1 clamped to 0 and a comma
                // before every cell but the first. A row printed by Tiled as -1,3,4 becomes
                // "0,3,4".
                fromTiled += (x ? "," : "") + std::to_string(std::max<int64_t>(tiled[y][x], 0));
                // A row ends with CRLF after the layer's last column; only the first matrix.width
                // columns of Tiled's 20 are kept.
                if (x + 1 == layer->matrix.width) fromTiled += "\r\n";
            }
        }
        // Byte-for-byte comparison with the file exportLayerCsv wrote.
        EXPECT_EQ(fromTiled, readFileBytes(root.file(L"ours.csv")));
        totalEmpty += empty;
        // A layer with firstVisible 0 draws its tile 0, so none of its inside cells may come out
        // as -1.
        if (layer->firstVisible == 0) {
            EXPECT_EQ(empty, 0u);  // its tile 0 is drawn
        }
    }
    EXPECT_GT(totalEmpty, 0u);
}

// Round trip: the rich map is saved as .yarb, written as TMX, and re-saved by Tiled into another
// folder. Both TMX files are read back, and each must save to exactly the original .yarb bytes.
TEST_F(TiledReferenceTest, MapResavedByTiledComesBackAsTheSameDocument)
{
    buildRichMap(doc(), root.path());
    save(doc(), root.file(L"maps/original.yarb"));
    // Clears the log so that only the messages of writeTmx are checked next.
    log.clear();
    ASSERT_TRUE(writeTmx(doc(), root.file(L"maps/level.tmx")));
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{
                                  L"Layer \"big\" has tiles of 32 pixels on a map of 16-pixel tiles: Tiled draws them "
                                  L"on the map's grid."}));
    EXPECT_TRUE(log.errors().empty());
    // Tiled saves into another folder, so it rewrites every relative path.
    ASSERT_NO_FATAL_FAILURE(tiled({"--export-map", "tmx", "maps/level.tmx", "tiled/sub/resaved.tmx"}));
    const std::string resaved = readFileBytes(root.file(L"tiled/sub/resaved.tmx"));
    // The re-saved file sits in tiled/sub/, so the image path must read ../../gfx/ground.png.
    // readTmx then has to resolve it against that new folder.
    ASSERT_NE(resaved.find("source=\"../../gfx/ground.png\""), std::string::npos) << resaved;

    // The file Yarb wrote and Tiled's rewrite of it go through the same checks.
    for (const std::wstring& tmx : {root.file(L"maps/level.tmx"), root.file(L"tiled/sub/resaved.tmx")}) {
        SCOPED_TRACE(utf8(tmx));
        log.clear();
        YarbMap copy;
        ASSERT_TRUE(readTmx(tmx, copy));
        // Any log record at all fails here, and the first record's text is printed.
        EXPECT_TRUE(log.records.empty()) << utf8(log.records.front().text);
        // save puts the base directory at maps/, the same folder the original was saved from.
        save(copy, root.file(L"maps/copy.yarb"));
        EXPECT_EQ(readFileBytes(root.file(L"maps/copy.yarb")), readFileBytes(root.file(L"maps/original.yarb")));
    }
}

// Maps written by Tiled itself, in each layer format Tiled writes: Tiled keeps the format a map
// was read in, so each source map is handed to Tiled once and Yarb reads Tiled's copy.
class TiledWrittenMapTest : public TiledReferenceTest, public ::testing::WithParamInterface<const char*> {};

// Builds a source map by hand in the parameter's layer format and has Tiled re-save it and export
// it as CSV. readTmx then reads Tiled's copy, and the test compares cells, offsets, converted
// tilesets and sprites with what Tiled printed.
TEST_P(TiledWrittenMapTest, ImportsTheTileNumbersTiledsCsvExportPrints)
{
    const std::string format = GetParam();
    // Folders for the tileset files: the TSX refers to atlas.png beside it in tiles/, and the map
    // refers to gfx/ground.png.
    wxFileName::Mkdir(root.file(L"tiles"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root.file(L"gfx"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // An external atlas tileset of 4 x 3 tiles with margin and spacing, and an embedded strip.
    writeAtlasPng(root.file(L"tiles/atlas.png"), 4, 3, 16, 2, 1);
    // The image size in the TSX follows from margin 2, spacing 1 and 16-pixel tiles. The width is
    // 2 + 4·16 + 3·1 + 2 = 71 and the height is 2 + 3·16 + 2·1 + 2 = 54.
    writeFileBytes(root.file(L"tiles/atlas.tsx"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<tileset version=\"1.8\" name=\"atlas\" tilewidth=\"16\" tileheight=\"16\" spacing=\"1\" "
                   "margin=\"2\" tilecount=\"12\" columns=\"4\">\n"
                   " <image source=\"atlas.png\" width=\"71\" height=\"54\"/>\n"
                   "</tileset>\n");
    // 64 x 16 is four tiles of 16 in one row, matching the embedded tileset's tilecount of 4.
    writeStripPng(root.file(L"gfx/ground.png"), 64, 16);

    // Tiled keeps flip flags in the top three bits of a gid. Some walls gids get them, so the
    // reader's flip warning fires and the CSV values must be masked.
    const uint32_t hflip = 0x80000000u, vflip = 0x40000000u, dflip = 0x20000000u;
    // 20 gids fill the 5 x 4 map row by row. floor uses only 13 to 16 (the ground tileset,
    // firstgid 13) and 0, while walls uses 1 to 12 (the atlas), so each layer has one tileset.
    const std::vector<uint32_t> floor{13, 14, 15, 16, 0, 13, 0, 0, 16, 15, 14, 13, 13, 13, 13, 13, 0, 16, 16, 0};
    const std::vector<uint32_t> walls{1,  2, 3 | hflip, 4, 5, 6, 7 | vflip, 8, 9, 10, 11, 12 | dflip | hflip, 0, 0,
                                      0, 0, 0, 0, 0, 12};
    // encodeLayerData returns the data body in the given format and fills in the attribute text
    // its <data> element needs.
    std::string floorAttrs, wallsAttrs;
    const std::string floorData = encodeLayerData(format, floor, floorAttrs);
    const std::string wallsData = encodeLayerData(format, walls, wallsAttrs);
    // An external atlas at firstgid 1 and an embedded ground strip at 13. walls sits in a group
    // with offsetx 8 and has its own offsety -4. Three objects: a tile object (gid 6), a typed
    // rectangle with one property, and a named object with no type.
    writeFileBytes(root.file(L"source.tmx"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"5\" "
                   "height=\"4\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"5\" "
                   "nextobjectid=\"4\">\n"
                   " <tileset firstgid=\"1\" source=\"tiles/atlas.tsx\"/>\n"
                   " <tileset firstgid=\"13\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                   "columns=\"4\">\n"
                   "  <image source=\"gfx/ground.png\" width=\"64\" height=\"16\"/>\n"
                   " </tileset>\n"
                   " <layer id=\"1\" name=\"floor\" width=\"5\" height=\"4\">\n"
                   "  <data " + floorAttrs + ">" + floorData + "</data>\n"
                   " </layer>\n"
                   " <group id=\"2\" name=\"decor\" offsetx=\"8\">\n"
                   "  <layer id=\"3\" name=\"walls\" width=\"5\" height=\"4\" offsety=\"-4\">\n"
                   "   <data " + wallsAttrs + ">" + wallsData + "</data>\n"
                   "  </layer>\n"
                   " </group>\n"
                   " <objectgroup id=\"4\" name=\"things\">\n"
                   "  <object id=\"1\" type=\"Coin\" gid=\"6\" x=\"32\" y=\"48\" width=\"16\" height=\"16\"/>\n"
                   "  <object id=\"2\" type=\"Spawn\" x=\"8\" y=\"9\" width=\"10\" height=\"20\">\n"
                   "   <properties><property name=\"facing\" value=\"left\"/></properties>\n"
                   "  </object>\n"
                   "  <object id=\"3\" name=\"note\" x=\"1\" y=\"2\"/>\n"
                   " </objectgroup>\n"
                   "</map>\n");
    // Re-saving into tiled/ makes Tiled rewrite the TSX path to ../tiles/atlas.tsx. The CSV export
    // then prints one file per layer.
    ASSERT_NO_FATAL_FAILURE(tiled({"--export-map", "tmx", "source.tmx", "tiled/map.tmx"}));
    ASSERT_NO_FATAL_FAILURE(tiled({"--export-map", "csv", "tiled/map.tmx", "tiled/map.csv"}));
    const std::string written = readFileBytes(root.file(L"tiled/map.tmx"));
    // Checks Tiled kept the format it was given: <tile gid=...> elements for "tiles", otherwise a
    // <data> element with the same attributes.
    const std::string dataTag = format == "tiles" ? "<tile gid=" : "<data " + floorAttrs + ">";
    ASSERT_NE(written.find(dataTag), std::string::npos) << "Tiled wrote another layer format:\n" << written;
    ASSERT_NE(written.find("source=\"../tiles/atlas.tsx\""), std::string::npos) << written;

    YarbMap map;
    ASSERT_TRUE(readTmx(root.file(L"tiled/map.tmx"), map));
    // Only errors must be absent; the warnings are compared exactly next.
    EXPECT_TRUE(log.errors().empty()) << utf8(log.errors().front());
    // One warning for each thing the reader cannot keep: the group, the flips in walls, and object
    // 3, which has a name but no type.
    EXPECT_EQ(log.warnings(),
              (std::vector<std::wstring>{
                  L"The layer groups of the Tiled map " + root.file(L"tiled/map.tmx") +
                      L" are flattened: their layers come in one after another.",
                  L"Layer \"walls\" of the Tiled map " + root.file(L"tiled/map.tmx") +
                      L" has flipped or rotated tiles: they come in unflipped.",
                  L"Object group \"things\" of the Tiled map " + root.file(L"tiled/map.tmx") +
                      L" has 1 objects without a type: they are left out."}));

    // Yarb lists the layers top first.
    ASSERT_EQ(map.layerList.size(), 2u);
    // walls comes first because it lay above floor in the TMX and the list is ordered top first.
    const Layer& wallsLayer = *map.layerList.layers.front();
    const Layer& floorLayer = *map.layerList.layers.back();
    for (const Layer* layer : {&floorLayer, &wallsLayer}) {
        SCOPED_TRACE(utf8(layer->name));
        // Tiled names a grouped layer's CSV after its group and layer joined by an underscore.
        const std::wstring csv = root.file(L"tiled/map_" + std::wstring(layer == &floorLayer ? L"floor" : L"decor_walls") + L".csv");
        const auto rows = readTiledCsv(csv);
        ASSERT_EQ(rows.size(), layer->matrix.height);
        for (uint32_t y = 0; y < rows.size(); ++y) {
            ASSERT_EQ(rows[y].size(), layer->matrix.width);
            for (uint32_t x = 0; x < rows[y].size(); ++x) {
                // Tiled prints -1 for an empty cell and the flip flags in the number; Yarb's empty
                // cell is tile 0 and its tiles are unflipped. Both layers use their tileset's
                // first tile, so their strips start with a transparent tile.
                const int64_t v = rows[y][x];
                // -1 is Yarb's tile 0. Any other value loses its flag bits and moves up one for
                // the transparent tile in front: a printed 0 must read as 1, and a printed
                // 0x80000002 as 3.
                const uint32_t expected = v == -1 ? 0 : (uint32_t(v) & 0x0FFFFFFFu) + 1;
                EXPECT_EQ(layer->matrix.at(x, y).tile, expected) << x << "," << y;
            }
        }
    }
    // The 8 comes from the group; the -4 comes from the layer's own offsety.
    EXPECT_EQ(wallsLayer.pxOffsetX, 8);  // the group's offset is added
    EXPECT_EQ(wallsLayer.pxOffsetY, -4);
    // The embedded ground image is not used in place: a copy beside the map holds a transparent
    // tile plus the 4 tiles, so 5 in all.
    EXPECT_EQ(floorLayer.tileset.path.path, root.file(L"tiled/ground-strip.png"));
    EXPECT_EQ(floorLayer.tileset.tileCount, 5);

    // The atlas became a strip, tile for tile after a transparent one, to go beside the map;
    // reading wrote nothing.
    EXPECT_EQ(filesIn(root.file(L"tiled")), (std::vector<std::wstring>{L"map.tmx", L"map_decor_walls.csv", L"map_floor.csv"}));
    // The atlas's 12 tiles, without margin and spacing, become one row of 16-pixel tiles after a
    // transparent one, 13 in all.
    ASSERT_EQ(wallsLayer.tileset.path.path, root.file(L"tiled/atlas-strip.png"));
    ASSERT_EQ(wallsLayer.tileset.tileCount, 13);
    const Picture& strip = wallsLayer.tileset.image;
    // Corner pixels of tile 0 of the strip are fully transparent.
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(15, 15), wxPoint(15, 0)}) EXPECT_EQ(alphaAt(strip, p.x, p.y), 0);
    // Atlas tile t starts at strip x (t + 1)·16: tile 0 at 16, tile 11 at 192. Its corners must
    // keep that tile's colour at full alpha.
    for (int t = 0; t < 12; ++t) {
        const wxColour c = stripTileColour(t);
        for (const wxPoint& p : {wxPoint(0, 0), wxPoint(15, 15), wxPoint(15, 0)}) {
            const int x = (t + 1) * 16 + p.x;
            EXPECT_EQ(colourAt(strip, x, p.y), c) << t;
            EXPECT_EQ(alphaAt(strip, x, p.y), 255) << t;
        }
    }

    // Objects are sprites of the layer below their group; the tile object stands on its bottom edge.
    ASSERT_EQ(wallsLayer.spriteList.sprites.size(), 2u);
    // Sprites keep file order: the coin first, then the spawn. The untyped note was dropped.
    const Sprite& coin = wallsLayer.spriteList.sprites.front();
    const Sprite& spawn = wallsLayer.spriteList.sprites.back();
    EXPECT_EQ(coin.type->name, L"Coin");
    EXPECT_EQ(coin.pxX, 32);
    // A tile object's y is its bottom edge: 48 minus its height 16 puts the sprite's top at 32.
    EXPECT_EQ(coin.pxY, 32);
    EXPECT_EQ(coin.type->createCode, L"%OBJ% = new Coin(%X%, %Y%);");
    EXPECT_EQ(coin.type->imgPath.path, root.file(L"tiled/atlas-strip.png"));
    // gid 6 with firstgid 1 is atlas tile 5. The transparent tile in front makes it 6.
    EXPECT_EQ(coin.type->tileIndex, 6);  // local tile 5 of the shifted strip
    EXPECT_EQ(spawn.type->name, L"Spawn");
    EXPECT_EQ(spawn.pxX, 8);
    EXPECT_EQ(spawn.pxY, 9);
    // The spawn is a plain rectangle with no tile, so its type has no image.
    EXPECT_TRUE(spawn.type->imgPath.empty());
    // Text, as the code reads it; the object's size, kept for a way back to Tiled.
    EXPECT_EQ(spawn.properties,
              (PropertyMap{{L"facing", L"\"left\""}, {L"yarb.height", L"20"}, {L"yarb.width", L"10"}}));
    // One sprite type per distinct class: Coin and Spawn.
    EXPECT_EQ(map.spriteTypeList.types.size(), 2u);

    // Saving writes it; a second import uses that file.
    editingState().baseDirectory = root.file(L"tiled/");
    ASSERT_TRUE(saveMap(map, root.file(L"tiled/map.yarb")));
    YarbMap again;
    ASSERT_TRUE(readTmx(root.file(L"tiled/map.tmx"), again));
    // The strips the save wrote are found and reused, so this read converts nothing.
    EXPECT_TRUE(again.convertedImages.empty());
    EXPECT_EQ(filesIn(root.file(L"tiled")),
              (std::vector<std::wstring>{L"atlas-strip.png", L"ground-strip.png", L"map.tmx", L"map.yarb",
                                         L"map_decor_walls.csv", L"map_floor.csv"}));
}

// Runs the parametrised test once for each layer data format Tiled writes.
INSTANTIATE_TEST_SUITE_P(Formats, TiledWrittenMapTest,
                         ::testing::Values("csv", "tiles", "base64", "zlib", "gzip", "zstd"));

}  // namespace
