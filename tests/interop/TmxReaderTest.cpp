// Reading Tiled maps: what other editors' maps become, and what is refused.
#include <gtest/gtest.h>

#include <map>

#include <wx/dir.h>
#include <wx/image.h>

#include "TmxTestSupport.h"
#include "export/LayerCsv.h"
#include "interop/TmxReader.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Gives UTF-8 text for gtest messages, which take narrow strings.
std::string utf8(const std::wstring& s)
{
    return wxString(s).utf8_string();
}

// A map of 3 x 2 cells of 16 pixels with `body` after the ground tileset (4 tiles, gids 1-4).
std::string tmx(const std::string& body)
{
    // The ground tileset declares 4 tiles in a 64 x 16 image, which SetUp writes as ground.png.
    // The background colour carries a leading byte before its three colour bytes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" "
           "tileheight=\"16\" infinite=\"0\" backgroundcolor=\"#80102030\">\n"
           " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
           "columns=\"4\"><image source=\"ground.png\" width=\"64\" height=\"16\"/></tileset>\n" +
           body + "</map>\n";
}

// Wraps data in one 3 x 2 layer. The attributes default to CSV encoding; callers pass "" for
// <tile> elements or base64 attributes instead.
std::string layer(const std::string& data, const std::string& attributes = "encoding=\"csv\"",
                  const std::string& name = "ground")
{
    return " <layer id=\"1\" name=\"" + name + "\" width=\"3\" height=\"2\"><data " + attributes + ">" + data +
           "</data></layer>\n";
}

// Base64 of the given bytes, which are compressed for zlib, gzip or zstd, in a layer that names
// that compression.
std::string base64Layer(const std::string& compression, const std::string& bytes)
{
    return layer(base64(bytes), "encoding=\"base64\" compression=\"" + compression + "\"");
}

// Packs each gid as four little-endian bytes, the layout of binary layer data. gid 258 becomes 02
// 01 00 00.
std::string gidBytes(const std::vector<uint32_t>& gids)
{
    std::string b;
    for (uint32_t g : gids)
        for (int i = 0; i < 4; ++i) b += char(g >> (8 * i) & 0xFF);
    return b;
}

// Replaces only the first match. from must occur in text: with npos as the position, replace
// throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Each test gets a fresh folder holding a 64 x 16 ground.png, written before it runs.
class TmxReaderTest : public StateTest {
protected:
    TempDir dir;
    // Every map is written here, so the path appears in the expected messages.
    std::wstring mapPath() const { return dir.file(L"map.tmx"); }

    void SetUp() override
    {
        StateTest::SetUp();
        writeStripPng(dir.file(L"ground.png"), 64, 16);
    }
};

// One refused map: a label for SCOPED_TRACE, the file text, and a piece the single error must
// contain.
struct BadMap {
    const char* what;
    std::string text;
    std::wstring error;  // part of the one error reported
};

// Each bad map must make readTmx return false with exactly one error holding the case's text, no
// warnings, and no new file in the folder.
TEST_F(TmxReaderTest, BadMapsAreRefusedWithOneClearErrorAndLeaveNothingBehind)
{
    const std::string good = tmx(layer("1,2,3,\n4,1,2"));
    const std::string zlib = zlibCompress(gidBytes({1, 2, 3, 4, 1, 2}), false);
    std::string corrupt = zlib;
    // XORs bytes 4 to 9, damaging the compressed body while keeping its length.
    for (size_t i = 4; i < 10; ++i) corrupt[i] = char(corrupt[i] ^ 0x5A);
    // A tileset file that is never written, so the reference cannot be read.
    const std::string tsx = " <tileset firstgid=\"5\" source=\"missing.tsx\"/>\n";
    // A second tileset at firstgid 5, so gids 5 to 8 are "other" and a layer mixing 1-4 with 5-8
    // needs two tilesets.
    const std::string other =
        " <tileset firstgid=\"5\" name=\"other\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
        "columns=\"4\"><image source=\"ground.png\" width=\"64\" height=\"16\"/></tileset>\n";
    // Worked numbers: firstgid 2 makes ground cover gids 2 to 5, so gid 1 lies in none. A 10000 x
    // 8000 layer has 80000000 cells, which is 12891136 over 67108864. The data cases check the
    // length 3 x 2 = 6 for CSV, <tile> elements, raw base64 and zlib.
    const std::vector<BadMap> cases{
        {"truncated XML", good.substr(0, good.size() / 2), L"is not valid XML: "},
        {"not a map", "<tileset name=\"x\"/>", L"is not a Tiled map."},
        {"isometric", replaced(good, "orthogonal", "isometric"), L"is isometric: only orthogonal maps can be opened."},
        {"infinite", replaced(good, "infinite=\"0\"", "infinite=\"1\""),
         L"is infinite: only maps of a fixed size can be opened."},
        {"bad size", replaced(good, "width=\"3\"", "width=\"x\""),
         L"has width=\"x\", which is not a whole number from 0 to 2147483647."},
        {"gid beyond the tilesets", tmx(layer("1,2,3,4,5,2")), L"uses tile 5, which is in none of the map's tilesets."},
        {"gid below the first tileset", replaced(good, "firstgid=\"1\"", "firstgid=\"2\""),
         L"uses tile 1, which is in none of the map's tilesets."},
        {"data longer than the layer", tmx(layer("1,2,3,4,1,2,3")), L"holds more than the 3 x 2 = 6 tiles it should."},
        {"data shorter than the layer", tmx(layer("1,2,3,4,1")), L"holds only 5 tiles where 3 x 2 = 6 are expected."},
        {"trailing comma", tmx(layer("1,2,3,4,1,2,")), L"a value is missing between two commas or after the last one"},
        {"not a number", tmx(layer("1,2,x,4,1,2")), L"\"x\" is not a tile number"},
        {"tile elements too few", tmx(layer("<tile gid=\"1\"/><tile/>", "")), L"holds only 2 tiles"},
        {"uncompressed base64 too long", tmx(layer(base64(gidBytes({1, 2, 3, 4, 1, 2, 3})), "encoding=\"base64\"")),
         L"holds more than the 3 x 2 = 6 tiles it should."},
        {"damaged base64", tmx(layer("AAAA*AAA", "encoding=\"base64\"")), L"the base64 text is damaged"},
        {"corrupt zlib stream", tmx(base64Layer("zlib", corrupt)), L"the zlib stream is damaged: "},
        {"truncated zlib stream", tmx(base64Layer("zlib", zlib.substr(0, zlib.size() - 6))),
         L"the zlib stream is damaged: the stream ends too early"},
        {"gzip data that is zlib", tmx(base64Layer("gzip", zlib)), L"the gzip stream is damaged: "},
        {"zlib stream too long",
         tmx(base64Layer("zlib", zlibCompress(gidBytes(std::vector<uint32_t>(100000, 1)), false))),
         L"holds more than the 3 x 2 = 6 tiles it should."},
        {"corrupt zstd stream", tmx(base64Layer("zstd", "\x28\xb5\x2f\xfd garbage")), L"the zstd stream is damaged: "},
        {"unknown compression", tmx(base64Layer("lzma", "abcd")), L"the compression \"lzma\" is unknown"},
        {"two tilesets in a layer", tmx(other + layer("1,2,3,5,6,7")),
         L"uses tiles of two tilesets (ground and other): a Yarb layer has one tileset."},
        {"missing TSX", tmx(tsx + layer("1,2,3,5,6,7")),
         L"The tileset file " + dir.file(L"missing.tsx") + L" cannot be read."},
        {"tiles that are not square",
         tmx(" <tileset firstgid=\"5\" name=\"flat\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"8\" "
             "columns=\"4\"><image source=\"ground.png\" width=\"64\" height=\"16\"/></tileset>\n" +
             layer("5,5,5,5,5,5")),
         L"The tileset flat has tiles of 16 x 8 pixels: Yarb's tiles are square."},
        {"image collection",
         tmx(" <tileset firstgid=\"5\" name=\"things\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" "
             "columns=\"0\"><tile id=\"0\"><image source=\"ground.png\"/></tile></tileset>\n" +
             layer("5,0,0,0,0,0")),
         L"The tileset things is a collection of separate images"},
        {"atlas whose image is missing",
         tmx(" <tileset firstgid=\"5\" name=\"atlas\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"8\" "
             "columns=\"4\"><image source=\"atlas.png\" width=\"64\" height=\"32\"/></tileset>\n" +
             layer("5,5,5,5,5,5")),
         L"The image " + dir.file(L"atlas.png") + L" of the tileset atlas cannot be read"},
        {"layer beyond any game map", replaced(replaced(good, "width=\"3\" height=\"2\"", "width=\"10000\" height=\"8000\""),
                                               "width=\"3\" height=\"2\"><data", "width=\"10000\" height=\"8000\"><data"),
         L"Layer \"ground\" of the Tiled map " + mapPath() + L", of 10000 x 8000 cells, is too large: the map's layers "
                                                            L"would hold 80000000 cells, 12891136 more than the 67108864 "
                                                            L"one map may hold."},
        {"bad object gid", tmx(layer("1,2,3,4,1,2") + " <objectgroup id=\"2\"><object id=\"1\" type=\"A\" gid=\"9\" "
                                                      "x=\"0\" y=\"0\"/></objectgroup>\n"),
         L"uses tile 9, which is in none of the map's tilesets."},
        // Text that XML does not allow, as a byte or as a reference; a NUL would end the text unseen.
        {"control byte in a layer name", tmx(layer("1,2,3,4,1,2", "encoding=\"csv\"", "gro\x01und")),
         L"cannot be opened.\nThe file is damaged: the attribute name of <map/layer> holds a control character, which "
         L"XML does not allow"},
        {"NUL reference in an object class",
         tmx(" <objectgroup id=\"2\"><object id=\"1\" type=\"Bat&#0;/../x\" x=\"0\" y=\"0\"/></objectgroup>\n"),
         L"The file is damaged: the attribute type of <map/objectgroup/object> holds a control character"},
        {"NUL byte in a property text",
         tmx(" <properties><property name=\"p\">a\nb" + std::string(1, '\0') + "c</property></properties>\n"),
         L"The file is damaged: the text of <map/properties/property> holds a control character"},
        {"reference in a tileset file", tmx(" <tileset firstgid=\"5\" source=\"bad.tsx\"/>\n" + layer("5,5,5,5,5,5")),
         L"The tileset file " + dir.file(L"bad.tsx") +
             L" cannot be used.\nThe file is damaged: the attribute source "
             L"of <tileset/image> holds a control character"},
    };
    // bad.tsx's image source holds a &#x00; reference. It is written once before the loop, so it
    // is present for every case.
    writeFileBytes(dir.file(L"bad.tsx"),
                   "<tileset name=\"bad\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                   "columns=\"4\"><image source=\"ground.png&#x00;.x\"/></tileset>");
    for (const BadMap& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same map.tmx.
        writeFileBytes(mapPath(), c.text);
        // Clears the log so each case's error count starts at zero.
        log.clear();
        YarbMap doc;
        EXPECT_FALSE(readTmx(mapPath(), doc));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.error), std::wstring::npos) << utf8(log.errors()[0]);
        EXPECT_TRUE(log.warnings().empty());
        // Only the three files the test itself wrote may be there; a refused read leaves no
        // converted strip behind.
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::wstring>{L"bad.tsx", L"ground.png", L"map.tmx"}));
    }

    log.clear();
    YarbMap doc;
    // A missing file gives exactly one error, the one for opening the path.
    EXPECT_FALSE(readTmx(dir.file(L"nothing.tmx"), doc));
    EXPECT_EQ(log.errors(),
              (std::vector<std::wstring>{L"Error opening path " + dir.file(L"nothing.tmx") + L" to read a Tiled map from."}));
}

// A foreign map with a group, parallax, offsets, an image layer and an object group below every
// tile layer. The read must succeed, turning these into layer fields and warning about what it
// drops.
TEST_F(TmxReaderTest, AnotherEditorsMapGetsWorkableDefaults)
{
    writeFileBytes(mapPath(),
                   tmx(" <objectgroup id=\"1\" name=\"early\"><object id=\"1\" type=\"Bat\" x=\"3.6\" y=\"-2.4\"/>"
                       "</objectgroup>\n"
                       " <group id=\"2\" name=\"g\" visible=\"0\" parallaxx=\"0.5\" offsetx=\"10\">\n"
                       "  <layer id=\"3\" name=\"\" width=\"3\" height=\"2\" parallaxx=\"0.5\" parallaxy=\"2\" "
                       "offsetx=\"-3\"><data encoding=\"csv\">0,0,0,0,0,0</data></layer>\n"
                       " </group>\n"
                       " <imagelayer id=\"4\" name=\"backdrop\"><image source=\"ground.png\"/></imagelayer>\n"
                       " <layer id=\"5\" name=\"top\" width=\"3\" height=\"2\"><data encoding=\"csv\">"
                       "1,2,3,4,0,0</data></layer>\n"));
    YarbMap doc;
    ASSERT_TRUE(readTmx(mapPath(), doc));
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(log.warnings().size(), 2u);  // the flattened group and the image layer
    // The second warning is the image layer's, which is left out, since only two layers come in.
    EXPECT_NE(log.warnings()[1].find(L"The image layer \"backdrop\""), std::wstring::npos);

    EXPECT_EQ(doc.map.name, L"map");
    EXPECT_EQ(doc.map.baseWidth, 3);
    EXPECT_EQ(doc.map.baseHeight, 2);
    // The map tileset is the converted copy ground-strip.png, not ground.png.
    EXPECT_EQ(doc.map.baseTileset.path, dir.file(L"ground-strip.png"));
    // "#80102030" keeps only its last three bytes as the colour.
    EXPECT_EQ(doc.map.bgColor, (Color8{0x10, 0x20, 0x30}));
    ASSERT_EQ(doc.layerList.size(), 2u);
    const Layer& top = *doc.layerList.layers.front();
    const Layer& unnamed = *doc.layerList.layers.back();
    EXPECT_EQ(top.name, L"top");
    // top's data is 1,2,3,4,0,0, so cell (2,0) holds gid 3, local tile 2, read as 3; a gid 0 stays
    // 0.
    EXPECT_EQ(top.matrix.at(2, 0).tile, 3u);  // one higher: the tileset's first tile is in use
    EXPECT_EQ(top.matrix.at(0, 1).tile, 4u);
    EXPECT_EQ(top.matrix.at(1, 1).tile, 0u);
    // The empty layer gets a name, the map's tileset so it can be painted, and its group's settings.
    EXPECT_EQ(unnamed.name, L"Layer 1");
    EXPECT_EQ(unnamed.tileset.path.path, dir.file(L"ground-strip.png"));
    // The 4 tiles of ground plus the transparent tile in front give 5.
    EXPECT_EQ(unnamed.tileset.tileCount, 5);
    EXPECT_TRUE(unnamed.hidden);
    // The group's offsetx 10 plus the layer's own -3 gives 7.
    EXPECT_EQ(unnamed.pxOffsetX, 7);
    // Parallax factors multiply and are kept in percent: 0.5 × 0.5 = 0.25 gives 25, and the
    // layer's 2 alone gives 200.
    EXPECT_EQ(unnamed.scrollFactorX, 25);
    EXPECT_EQ(unnamed.scrollFactorY, 200);
    // The strip's tile 0 is the added transparent one, so drawing starts at tile 1.
    EXPECT_EQ(unnamed.firstVisible, 1u);
    EXPECT_FALSE(unnamed.isMain);
    // Objects below every tile layer go to the first one.
    ASSERT_EQ(unnamed.spriteList.sprites.size(), 1u);
    // x 3.6 rounds to 4 and y -2.4 to -2.
    EXPECT_EQ(unnamed.spriteList.sprites.front().pxX, 4);
    EXPECT_EQ(unnamed.spriteList.sprites.front().pxY, -2);
    EXPECT_EQ(unnamed.spriteList.sprites.front().type, &doc.spriteTypeList.types.front());
    EXPECT_EQ(doc.spriteTypeList.types.front().createCode, L"%OBJ% = new Bat(%X%, %Y%);");
    EXPECT_EQ(doc.uidCounter, 1u);
}

// A map with only an object group gets one layer, named after the group and of the map's 3 x 2
// size, to hold its sprites.
TEST_F(TmxReaderTest, ObjectsWithoutTileLayersGetALayerOfTheirOwn)
{
    writeFileBytes(mapPath(), tmx(" <objectgroup id=\"1\" name=\"things\"><object id=\"1\" class=\"Door\" x=\"5\" "
                                  "y=\"6\"/></objectgroup>\n"));
    YarbMap doc;
    ASSERT_TRUE(readTmx(mapPath(), doc));
    ASSERT_EQ(doc.layerList.size(), 1u);
    const Layer& things = *doc.layerList.front();
    EXPECT_EQ(things.name, L"things");
    EXPECT_EQ(things.matrix.width, 3u);
    EXPECT_EQ(things.matrix.height, 2u);
    ASSERT_EQ(things.spriteList.sprites.size(), 1u);
    EXPECT_EQ(things.spriteList.sprites.front().type->name, L"Door");  // the 1.9 "class" attribute
}

// A tileset whose image is missing: the read still succeeds with one error and two warnings. The
// layer keeps the original path, and gid 7 (local tile 2) stays 2, since no transparent tile can
// be put in front.
TEST_F(TmxReaderTest, StripWithAMissingImageKeepsItsPathAndTiles)
{
    writeFileBytes(mapPath(),
                   tmx(" <tileset firstgid=\"5\" name=\"gone\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"3\" "
                       "columns=\"3\"><image source=\"gone.png\" width=\"24\" height=\"8\"/></tileset>\n" +
                       layer("5,6,7,0,7,6")));
    YarbMap doc;
    ASSERT_TRUE(readTmx(mapPath(), doc));
    EXPECT_EQ(log.errors(), (std::vector<std::wstring>{L"Error loading tileset at path: " + dir.file(L"gone.png")}));
    // Without pixels there is no strip to put a transparent tile in front of.
    EXPECT_EQ(log.warnings(),
              (std::vector<std::wstring>{L"Layer \"ground\" of the Tiled map " + mapPath() +
                                             L" has tiles of 8 pixels on a grid of 16 x 16 pixels: in Yarb its "
                                             L"tiles lie 8 pixels apart.",
                                         L"The tileset gone of the Tiled map " + mapPath() +
                                         L" is used from its first tile, but its image " + dir.file(L"gone.png") +
                                         L" cannot be read: the cells of that tile come in as tile 0, which Yarb "
                                         L"does not draw."}));
    const Layer& l = *doc.layerList.front();
    EXPECT_EQ(l.tileset.path.path, dir.file(L"gone.png"));
    EXPECT_EQ(l.matrix.at(2, 0).tile, 2u);
    EXPECT_EQ(l.matrix.at(1, 1).tile, 2u);
}

// trans="ff00ff" turns that colour transparent, and the strip gets a transparent tile in front.
// keyed-strip.png is already taken, so the strip is named keyed-strip-2.png and the existing file
// is left alone.
TEST_F(TmxReaderTest, ColourKeyedTilesetBecomesATransparentStripUnderAFreeName)
{
    writeAtlasPng(dir.file(L"keyed.png"), 3, 1, 16, 0, 0);
    wxImage img(dir.file(L"keyed.png"));
    // Paints x 16 to 23, the left half of atlas tile 1, in the key colour; x 24 to 31 keep their
    // colour.
    img.SetRGB(wxRect(16, 0, 8, 16), 255, 0, 255);  // half of tile 1 in the key colour
    ASSERT_TRUE(img.SaveFile(dir.file(L"keyed.png"), wxBITMAP_TYPE_PNG));
    writeFileBytes(dir.file(L"keyed-strip.png"), "someone else's file");
    writeFileBytes(mapPath(),
                   tmx(" <tileset firstgid=\"5\" name=\"keyed\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"3\" "
                       "columns=\"3\"><image source=\"keyed.png\" trans=\"ff00ff\" width=\"48\" height=\"16\"/>"
                       "</tileset>\n" +
                       layer("5,6,7,0,0,0")));
    YarbMap doc;
    ASSERT_TRUE(readTmx(mapPath(), doc));
    EXPECT_TRUE(log.records.empty()) << utf8(log.records.front().text);
    EXPECT_EQ(readFileBytes(dir.file(L"keyed-strip.png")), "someone else's file");
    const TileSet& ts = doc.layerList.front()->tileset;
    EXPECT_EQ(ts.path.path, dir.file(L"keyed-strip-2.png"));
    // Three atlas tiles plus the transparent one give 4.
    ASSERT_EQ(ts.tileCount, 4);  // after a transparent tile
    ASSERT_TRUE(ts.image.hasAlpha());
    // x 3 is in the strip's transparent tile 0.
    EXPECT_EQ(alphaAt(ts.image, 3, 3), 0);
    // Atlas tile 1 sits at strip x 32 to 47. x 33 falls in its keyed half, x 41 in its unkeyed
    // half, and x 19 in atlas tile 0, which has no key colour.
    EXPECT_EQ(alphaAt(ts.image, 33, 3), 0);
    EXPECT_EQ(alphaAt(ts.image, 41, 3), 255);
    EXPECT_EQ(alphaAt(ts.image, 19, 3), 255);
}

}  // namespace

namespace {

// The objects of another editor's map become sprites whose code is safe: text properties are
// string literals, numbers and booleans literals of their own, a class is creation code only
// when it is a class name. Layer names stay apart.
TEST_F(TmxReaderTest, ObjectsOfAnotherEditorBecomeCodeThatDoesWhatTheMapSays)
{
    // Object 1 has a class and property names and values holding quotes and code. Object 2 shares
    // that class, and object 3's dotted class is a valid class name.
    const std::string objects =
        " <objectgroup id=\"2\" name=\"things\">\n"
        "  <object id=\"1\" type=\"a&quot;] = 1; evil(); obj[&quot;b\" x=\"0\" y=\"0\"><properties>\n"
        "   <property name=\"say &quot;hi&quot;\" value=\"a&quot;; evil(); &quot;\"/>\n"
        "   <property name=\"lines\">one\ntwo\\</property>\n"
        "   <property name=\"hp\" type=\"int\" value=\"+12\"/>\n"
        "   <property name=\"speed\" type=\"float\" value=\"1.5\"/>\n"
        "   <property name=\"bad\" type=\"int\" value=\"1; evil()\"/>\n"
        "   <property name=\"on\" type=\"bool\" value=\"true\"/>\n"
        "   <property name=\"off\" type=\"bool\" value=\"0\"/>\n"
        "   <property name=\"tint\" type=\"color\" value=\"#ff102030\"/>\n"
        "  </properties></object>\n"
        "  <object id=\"2\" type=\"a&quot;] = 1; evil(); obj[&quot;b\" x=\"1\" y=\"1\"/>\n"
        "  <object id=\"3\" type=\"game.enemies.Bat\" x=\"2\" y=\"2\"/>\n"
        " </objectgroup>\n";
    // Three layers: the tiled one, an empty "ground", and "Ground" on top.
    writeFileBytes(mapPath(), tmx(layer("1,2,3,4,1,2") + objects + layer("0,0,0,0,0,0") +
                                  layer("0,0,0,0,0,0", "encoding=\"csv\"", "Ground")));
    YarbMap doc;
    ASSERT_TRUE(readTmx(mapPath(), doc));
    // Two objects use the bad class, yet it warns only once.
    EXPECT_EQ(log.warnings(),
              std::vector<std::wstring>{L"The object class \"a\"] = 1; evil(); obj[\"b\" of the Tiled map " +
                                        mapPath() + L" is no class name: its sprites are made as FlxSprite."});
    std::vector<std::wstring> names;
    for (const auto& l : doc.layerList.layers) names.push_back(l->name);
    // "ground" would be layerGround as well.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Ground", L"ground 2", L"ground 3"}));

    // Objects 1 and 2 share one type; game.enemies.Bat is the other.
    ASSERT_EQ(doc.spriteTypeList.types.size(), 2u);
    // A class that is no class name is created as FlxSprite at the object's position, so nothing
    // of its text reaches the code.
    EXPECT_EQ(doc.spriteTypeList.types.front().createCode, L"%OBJ% = new FlxSprite(null, %X%, %Y%);");
    EXPECT_EQ(doc.spriteTypeList.types.back().createCode, L"%OBJ% = new game.enemies.Bat(%X%, %Y%);");
    // The objects go to the bottom layer, the tile layer just below their group.
    const Layer& bottom = *doc.layerList.layers.back();
    ASSERT_EQ(bottom.spriteList.sprites.size(), 3u);
    EXPECT_EQ(bottom.spriteList.sprites.front().properties, (PropertyMap{{L"say \"hi\"", L"\"a\\\"; evil(); \\\"\""},
                                                                         {L"lines", L"\"one\\ntwo\\\\\""},
                                                                         {L"hp", L"12"},
                                                                         {L"speed", L"1.5"},
                                                                         {L"bad", L"\"1; evil()\""},
                                                                         {L"on", L"true"},
                                                                         {L"off", L"false"},
                                                                         {L"tint", L"\"#ff102030\""}}));
}

// Tile 0 is the tile Yarb never draws: another editor's first tile moves up by one, with a
// transparent tile in front of the strip; a map Yarb wrote keeps its numbers.
TEST_F(TmxReaderTest, FirstTileOfAnotherEditorsTilesetIsNotTheEmptyTile)
{
    // A foreign map shifts every tile up one: 0,1,1,2,0,3 prints as itself, and the tileset gets 4
    // + 1 tiles. With yarb.name present the gids just drop by one (1→0, 2→1, 3→2) and the tileset
    // keeps 4 tiles.
    const std::string data = layer("0,1,1,2,0,3");
    const std::string yarbMark = " <properties><property name=\"yarb.name\" value=\"level\"/></properties>\n";
    for (const auto& [body, csv, count] : {std::tuple{data, "0,1,1\r\n2,0,3\r\n", 5},
                                          std::tuple{yarbMark + data, "0,0,0\r\n1,0,2\r\n", 4}}) {
        SCOPED_TRACE(csv);
        log.clear();
        writeFileBytes(mapPath(), tmx(body));
        YarbMap doc;
        ASSERT_TRUE(readTmx(mapPath(), doc));
        EXPECT_TRUE(log.records.empty()) << utf8(log.records.front().text);
        const Layer& l = *doc.layerList.front();
        ASSERT_TRUE(exportLayerCsv(l, dir.file(L"out.csv")));
        EXPECT_EQ(readFileBytes(dir.file(L"out.csv")), csv);
        EXPECT_EQ(l.tileset.tileCount, count);
        // Pixel (8,8) lies in tile 0: transparent in the shifted strip, the opaque ground tile in
        // the unshifted one.
        EXPECT_EQ(alphaAt(l.tileset.image, 8, 8), count == 5 ? 0 : 255);
    }
}

// A map Yarb wrote keeps the values its user typed: they are code.
TEST_F(TmxReaderTest, MapWrittenByYarbKeepsItsPropertyValues)
{
    // yarb.name marks a map Yarb wrote, so the property value below comes in as code, not as a
    // quoted string.
    writeFileBytes(mapPath(), tmx(" <properties><property name=\"yarb.name\" value=\"level\"/></properties>\n" +
                                  layer("1,2,3,4,1,2") +
                                  " <objectgroup id=\"2\"><object id=\"1\" type=\"Bat\" x=\"0\" y=\"0\"><properties>"
                                  "<property name=\"target\" value=\"new FlxPoint(1, 2)\"/></properties></object>"
                                  "</objectgroup>\n"));
    YarbMap doc;
    ASSERT_TRUE(readTmx(mapPath(), doc));
    EXPECT_EQ(doc.layerList.front()->spriteList.sprites.front().properties,
              (PropertyMap{{L"target", L"new FlxPoint(1, 2)"}}));
}

// Terrain properties a hand or another program damaged: what is damaged is left out with a warning
// naming the property and its value; tiles and the rest stay.
TEST_F(TmxReaderTest, DamagedTerrainPropertiesAreLeftOutAlone)
{
    const auto property = [](const std::string& name, const std::string& value) {
        return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
    };
    // A consistent terrain set for the one layer; each case overrides at most one property. The
    // runs "0,0,2,0 1,1,2,1" give "00." in row 0 and ".11" in row 1.
    const std::map<std::string, std::string> good = {
        {"yarb.letGameAutoTile", "true"},      {"yarb.terrain.0.name", "ground"},
        {"yarb.terrain.0.layout", "AUTO"},     {"yarb.terrain.0.firstTile", "1"},
        {"yarb.terrain.0.edge", "filled"},     {"yarb.terrain.1.name", "water"},
        {"yarb.terrain.1.layout", "FULL"},     {"yarb.terrain.1.firstTile", "2"},
        {"yarb.terrain.1.edge", "empty"},      {"yarb.terrainCells", "0,0,2,0 1,1,2,1"},
    };
    // The terrains the good properties must yield, in their numbered order.
    const Terrain ground{L"ground", TerrainLayout::flixelAuto, 1}, water{L"water", TerrainLayout::blob47, 2,
                                                                          TerrainEdge::empty};
    const std::wstring in = L" of the layer \"ground\" of the Tiled map " + mapPath() + L" is \"";
    const std::wstring leftOut = L": the terrain is left out and its cells keep their tiles.";
    const struct {
        const char* what;
        std::string name, value;
        std::vector<Terrain> terrains;
        std::string cells;  // the rows of terrain numbers, '.' for none
        std::wstring warning;
    } cases[] = {
        {"nothing damaged", "", "", {ground, water}, "00./.11", L""},
        {"an unknown layout", "yarb.terrain.0.layout", "BLOB", {water}, ".../.00",
         L"The property yarb.terrain.0.layout" + in + L"BLOB\", which is not AUTO, ALT or FULL" + leftOut},
        {"a negative first tile", "yarb.terrain.1.firstTile", "-2", {ground}, "00./...",
         L"The property yarb.terrain.1.firstTile" + in + L"-2\", which is not a tile number from 0 to 4294967295" +
             leftOut},
        {"an unknown edge", "yarb.terrain.1.edge", "none", {ground}, "00./...",
         L"The property yarb.terrain.1.edge" + in + L"none\", which is not filled or empty" + leftOut},
        {"a run past the layer's end", "yarb.terrainCells", "0,0,2,0 1,2,2,1", {ground, water}, ".../...",
         L"The property yarb.terrainCells" + in +
             L"1,2,2,1\", which is not a run \"row,column,length,terrain\" of the layer's cells after the one before "
             L"it: its cells keep their tiles and belong to no terrain."},
        {"a run of a terrain not there", "yarb.terrainCells", "0,0,1,2", {ground, water}, ".../...",
         L"The property yarb.terrainCells" + in +
             L"0,0,1,2\", which is not a run \"row,column,length,terrain\" of the layer's cells after the one before "
             L"it: its cells keep their tiles and belong to no terrain."},
        {"a run that is no number", "yarb.terrainCells", "0,0,x,0", {ground, water}, ".../...",
         L"The property yarb.terrainCells" + in +
             L"0,0,x,0\", which is not a run \"row,column,length,terrain\" of the layer's cells after the one before "
             L"it: its cells keep their tiles and belong to no terrain."},
        {"a setting neither true nor false", "yarb.letGameAutoTile", "yes", {ground, water}, "00./.11",
         L"The property yarb.letGameAutoTile" + in + L"yes\", which is not true or false: the layer is exported as "
                                                      L"painted."},
    };
    // Each case writes the properties into the layer just before its data and reads the map again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> props = good;
        if (!c.name.empty()) props[c.name] = c.value;
        std::string text;
        for (const auto& [name, value] : props) text += property(name, value);
        writeFileBytes(mapPath(), tmx(replaced(layer("1,2,3,4,1,2"), "<data", "<properties>" + text + "</properties><data")));
        log.clear();
        YarbMap doc;
        ASSERT_TRUE(readTmx(mapPath(), doc));
        // Exactly the case's warning, or none in the undamaged case.
        EXPECT_EQ(log.warnings(), c.warning.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.warning});
        const Layer& l = *doc.layerList.front();
        EXPECT_EQ(l.terrains, c.terrains);
        // The good set has it true; only the "yes" case leaves it false.
        EXPECT_EQ(l.letGameAutoTile, c.name != "yarb.letGameAutoTile");
        std::string cells;
        // Draws terrainCells as text: negatives as '.', rows joined by '/'.
        for (uint32_t y = 0; y < 2; ++y) {
            if (y) cells += '/';
            for (uint32_t x = 0; x < 3; ++x) cells += l.terrainCells.at(x, y) < 0 ? '.' : char('0' + l.terrainCells.at(x, y));
        }
        EXPECT_EQ(cells, c.cells);
        // Cell (2,1) holds gid 2 and reads as 2 in this foreign map, whatever happened to the
        // terrain.
        EXPECT_EQ(l.matrix.at(2, 1).tile, 2u);  // the tiles as they were
    }
}

}  // namespace
