// Reading and writing map files: the layout, every field, older versions.
#include <gtest/gtest.h>

#include "persistence/MapFileFixture.h"
#include "persistence/XmlArchive.h"
#include "persistence/YarbMapFile.h"

namespace {

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // Each search resumes just past the inserted text, so a replacement that contains the searched
    // text is not matched again; for "a\nb\n" with "\n" to "\r\n", the first hit is at 1, the
    // string becomes "a\r\nb\n", and the next search starts at 3 and finds the "\n" at 4.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

}  // namespace

TEST_F(MapFileTest, NewDocumentIsWrittenInTheFileLayoutAndReadsBackEqual)
{
    YarbMap fresh;
    const std::wstring path = dir.file(L"new.yarb");
    ASSERT_TRUE(saveMap(fresh, path));
    EXPECT_EQ(readFileBytes(path), fixtureBytes(L"new-document.yarb"));

    // These fields are changed before reading so that the load has to overwrite each of them
    // rather than keep what the open document held.
    doc().map.name = L"Changed";
    doc().customCode = L"x";
    doc().uidCounter = 9;
    ASSERT_TRUE(loadMap(doc(), path));
    expectSameDocument(doc(), fresh);
    // The counter of the saved fresh document comes back as 1, not as the 9 set just before the
    // load.
    EXPECT_EQ(doc().uidCounter, 1u);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(MapFileTest, EveryFieldOfACurrentFileIsReadAndWrittenBackByteForByte)
{
    // The image files the fixture names are created first, so every image loads and the log stays
    // empty.
    writeImages();
    const std::wstring path = copyFixture(L"current.yarb");
    ASSERT_TRUE(loadMap(doc(), path));
    // The message after << is only evaluated when the expectation fails, so front() is only
    // reached when there is at least one record.
    EXPECT_TRUE(log.records.empty()) << log.records.front().text;
    const YarbMap& m = doc();

    ASSERT_EQ(m.spriteTypeList.types.size(), 2u);
    const SpriteType& enemy = m.spriteTypeList.types.front();
    const SpriteType& coin = m.spriteTypeList.types.back();
    EXPECT_EQ(enemy.name, L"Enemy");
    // Quotes, ampersands and angle brackets in code text must come back unescaped after the XML
    // round trip.
    EXPECT_EQ(enemy.createCode, L"new Enemy(x, y, \"big\" & <fast>)");
    EXPECT_EQ(enemy.imgPath.path, dir.file(L"gfx/enemy.png"));
    EXPECT_EQ(enemy.tileIndex, 1);
    EXPECT_EQ(sizeOf(enemy.image), wxSize(16, 16));
    EXPECT_EQ(coin.imgPath.path, dir.file(L"gfx/pièce.png"));
    EXPECT_EQ(coin.tileIndex, -1);
    EXPECT_EQ(sizeOf(coin.image), wxSize(20, 30));
    EXPECT_EQ(m.spriteTypeList.stripWidth, 36);
    EXPECT_EQ(m.spriteTypeList.stripHeight, 32);

    EXPECT_EQ(m.map.name, L"Level one");
    EXPECT_EQ(m.map.identifierName, L"LevelOne");
    EXPECT_EQ(m.map.baseWidth, 3);
    EXPECT_EQ(m.map.baseHeight, 2);
    EXPECT_EQ(m.map.baseTileset.path, dir.file(L"gfx/tiles.png"));
    EXPECT_EQ(m.map.bgColor.r, 12);
    EXPECT_EQ(m.map.bgColor.g, 34);
    EXPECT_EQ(m.map.bgColor.b, 0);
    EXPECT_EQ(m.map.screenPxWidth, 640u);
    EXPECT_EQ(m.map.screenPxHeight, 480u);

    ASSERT_EQ(m.layerList.size(), 2u);
    EXPECT_EQ(m.layerList.owner, &doc());
    const Layer& ground = *m.layerList.layers.front();
    EXPECT_EQ(ground.name, L"Ground floor");
    EXPECT_EQ(ground.identifierName, L"GroundFloor");
    EXPECT_EQ(ground.constantName, L"GROUND_FLOOR");
    EXPECT_EQ(ground.firstVisible, 1u);
    EXPECT_EQ(ground.firstCollidable, 3u);
    EXPECT_EQ(ground.tileset.path.path, dir.file(L"gfx/tiles.png"));
    EXPECT_EQ(ground.tileset.tileCount, 4);
    // Six cells for a 3 x 2 matrix. The first field is the tile number, and the last cell's tile
    // of 4294967295 is the largest unsigned 32-bit value, read back unchanged.
    const std::vector<TileInfo> cells = {{0, -1, 0, false}, {1, -1, 0, true}, {2, 5, 3, false},
                                         {3, -1, 3, false}, {14, -1, 0, false}, {2, 0, 4294967295u, false}};
    EXPECT_EQ(ground.matrix.array, cells);
    EXPECT_EQ(ground.matrix.width, 3u);
    EXPECT_EQ(ground.matrix.height, 2u);
    EXPECT_EQ(ground.pxOffsetX, -16);
    EXPECT_EQ(ground.pxOffsetY, 8);
    EXPECT_TRUE(ground.isMain);
    EXPECT_FALSE(ground.hidden);
    ASSERT_EQ(ground.spriteList.sprites.size(), 3u);
    auto sprite = ground.spriteList.sprites.begin();
    EXPECT_EQ(sprite->type, &enemy);
    EXPECT_EQ(sprite->properties, (PropertyMap{{L"health", L"3"}, {L"name", L"\"Bob\""}}));
    EXPECT_EQ(sprite->pxX, 10);
    EXPECT_EQ(sprite->pxY, 20);
    EXPECT_EQ((++sprite)->type, &coin);
    EXPECT_EQ((++sprite)->type, &enemy);
    EXPECT_EQ(sprite->pxX, -5);

    const Layer& sky = *m.layerList.layers.back();
    // The expected identifier drops the spaces and capitalizes é as É, but keeps ☁ and the emoji
    // as they are.
    EXPECT_EQ(sky.name, L"Sky ☁ é 😀");
    EXPECT_EQ(sky.identifierName, L"Sky☁É😀");
    EXPECT_TRUE(sky.hidden);
    EXPECT_EQ(sky.firstVisible, 0u);
    EXPECT_EQ(sky.firstCollidable, 100u);
    EXPECT_EQ(sky.scrollFactorX, 50);
    EXPECT_EQ(sky.scrollFactorY, 25);
    EXPECT_EQ(sky.pxOffsetY, -32);
    // These match the smallest offsets among the layers: -16 is the ground's pxOffsetX and -32 is
    // the sky's pxOffsetY, which is lower than the ground's 8.
    EXPECT_EQ(m.layerList.minPxX, -16);
    EXPECT_EQ(m.layerList.minPxY, -32);

    EXPECT_EQ(m.importExport.csvDirPath.path, dir.file(L"csv"));
    // dir.path() ends with a separator, so dropping its last character lets directoryOf return the
    // parent folder; the stored path therefore points outside the map's own folder.
    EXPECT_EQ(m.importExport.as3DirPath.path, directoryOf(dir.path().substr(0, dir.path().size() - 1)) + L"src/maps");
    EXPECT_EQ(m.importExport.package, L"com.game.maps");
    EXPECT_FALSE(m.importExport.useBaseClass);
    EXPECT_EQ(m.importExport.csvFilenameFormat, L"%s.csv");
    EXPECT_EQ(m.customCode, L"var a:int = 1;\nif (a < 2) trace(\"x\");");
    // The stored value keeps its quotes, with single quotes inside double ones.
    EXPECT_EQ(m.customValues, (PropertyMap{{L"title", L"\"The 'first' level\""}}));
    EXPECT_EQ(m.uidCounter, 42u);

    // Written again, the file comes out as it was.
    const std::wstring again = dir.file(L"again.yarb");
    // Saving the loaded document must reproduce the fixture exactly, which shows that no field is
    // lost or reformatted.
    ASSERT_TRUE(saveMap(doc(), again));
    EXPECT_EQ(readFileBytes(again), fixtureBytes(L"current.yarb"));
}

TEST_F(MapFileTest, HaxeSettingsMakeTheSecondVersionOfTheExportSettingsAndOnlyThey)
{
    writeImages();
    const std::wstring path = copyFixture(L"haxe.yarb");
    ASSERT_TRUE(loadMap(doc(), path));
    EXPECT_TRUE(log.records.empty()) << log.records.front().text;
    const ImportExport& ie = doc().importExport;
    // This is the parent of the test folder, found the same way as the AS3 path in the previous
    // test.
    const std::wstring parent = directoryOf(dir.path().substr(0, dir.path().size() - 1));
    EXPECT_EQ(ie.haxeDirPath.path, parent + L"game/source");
    EXPECT_EQ(ie.haxePackage, L"levels.forest");
    EXPECT_EQ(ie.haxeGameDirPath.path, parent + L"game");
    EXPECT_TRUE(ie.haxeEmbedTileData);
    EXPECT_EQ(ie.package, L"com.game.maps");  // the first version's fields read as before

    const std::wstring again = dir.file(L"again.yarb");
    ASSERT_TRUE(saveMap(doc(), again));
    // With Haxe fields set, the output matches the Haxe fixture, which holds the second version of
    // the export settings.
    EXPECT_EQ(readFileBytes(again), fixtureBytes(L"haxe.yarb"));

    // Back at their defaults, the map is written in the first version again, byte for byte.
    doc().importExport.haxeDirPath.set(L"");
    doc().importExport.haxePackage.clear();
    doc().importExport.haxeGameDirPath.set(L"");
    doc().importExport.haxeEmbedTileData = false;
    ASSERT_TRUE(saveMap(doc(), again));
    EXPECT_EQ(readFileBytes(again), fixtureBytes(L"current.yarb"));
}

TEST_F(MapFileTest, DocumentBuiltInCodeRoundTripsThroughAFolderWithAnAccentedName)
{
    writeImages();
    YarbMap& m = doc();
    m.map.name = L"Tricky <&> \"names\" 'here'";
    m.map.baseWidth = 4;
    m.map.baseHeight = 3;
    m.map.bgColor = Color8{0, 128, 255};
    // The largest unsigned 32-bit value checks that the screen width is not truncated or written
    // as a negative number.
    m.map.screenPxWidth = 4294967295u;
    SpriteType* a = m.spriteTypeList.addType();
    a->name = L"Ghost é";
    // "&amp;" is literal text here, so reading must not turn it into a single ampersand.
    a->createCode = L"line one\nline\ttwo &amp; 😀";
    ASSERT_TRUE(a->loadFrom(2, dir.file(L"gfx/enemy.png")));
    SpriteType* b = m.spriteTypeList.addType();  // no image and an empty path
    b->name = L"Marker";
    Layer* top = m.layerList.addLayer();
    top->rename(L"top  layer");
    top->matrix.at(3, 2) = TileInfo{9, 2, 7, true};
    // This is INT32_MIN, written as a subtraction because the literal 2147483648 does not fit an
    // int.
    top->pxOffsetX = -2147483647 - 1;
    // The properties include an empty key and value and a value made only of XML special
    // characters.
    top->addSprite(a, 1, 2)->properties = {{L"speed", L"2.5"}, {L"", L""}, {L"q", L"<\"'&>"}};
    top->addSprite(b, -1, -2);
    top->addSprite(a, 3, 4);
    Layer* bottom = m.layerList.addLayer();
    ASSERT_TRUE(bottom->tileset.loadFrom(dir.file(L"gfx/tiles.png")));
    bottom->addSprite(b, 0, 0);
    m.importExport.csvDirPath.set(dir.file(L"données"));
    m.customCode = L"  leading and trailing  ";
    m.customValues = {{L"a b", L"\"x\""}, {L"ü", L""}};
    m.uidCounter = 77;

    YarbMap copy;  // what the document held when saved
    const std::wstring folder = dir.file(L"cartes é");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const std::wstring path = folder + L"/niveau 1 ☁.yarb";
    ASSERT_TRUE(saveMap(m, path));
    // The copy is read straight from the saved file to serve as the reference. The log is then
    // cleared so that only the messages from loadMap below are checked.
    ASSERT_TRUE(xmlarchive::serialization::loadXML("YarbMap", path, copy));
    log.clear();

    // Reading into the open document keeps its address and the owner of its layer list.
    ASSERT_TRUE(loadMap(m, path));
    expectSameDocument(m, copy);
    EXPECT_EQ(m.layerList.owner, &m);
    EXPECT_EQ(m.layerList.front()->matrix.at(3, 2), (TileInfo{9, 2, 7, true}));
    // After the load, sprites must point into the document's own type list, not into the list that
    // was replaced.
    EXPECT_EQ(m.layerList.front()->spriteList.sprites.front().type, &m.spriteTypeList.types.front());
    EXPECT_EQ(m.spriteTypeList.types.front().tileIndex, 2);
    EXPECT_EQ(m.spriteTypeList.types.front().createCode, L"line one\nline\ttwo &amp; 😀");
    EXPECT_TRUE(m.spriteTypeList.types.back().imgPath.empty());
    // A type without an image is valid; the layer without one reports it, as any image that
    // cannot be read.
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading tileset at path: "});
}

TEST_F(MapFileTest, FirstVersionFileReadsByTheOldRules)
{
    writeImages();
    // The old version has no custom code, and the expected result is an empty string, so the load
    // must not keep this value.
    doc().customCode = L"kept?";
    ASSERT_TRUE(loadMap(doc(), copyFixture(L"v0.yarb")));
    const YarbMap& m = doc();
    EXPECT_TRUE(m.spriteTypeList.types.empty());
    EXPECT_EQ(m.map.name, L"old  map");
    EXPECT_EQ(m.map.identifierName, L"OldMap");
    EXPECT_EQ(m.map.bgColor.r, 10);
    EXPECT_EQ(m.map.bgColor.g, 20);
    EXPECT_EQ(m.map.bgColor.b, 30);
    // The first version stores no screen size, so these are the values a new document has.
    EXPECT_EQ(m.map.screenPxWidth, 320u);  // a new document's values
    EXPECT_EQ(m.map.screenPxHeight, 240u);
    ASSERT_EQ(m.layerList.size(), 2u);
    const Layer& back = *m.layerList.layers.front();
    EXPECT_EQ(back.name, L"Back");
    EXPECT_EQ(back.firstVisible, 0u);
    EXPECT_EQ(back.firstCollidable, 2u);
    EXPECT_EQ(back.matrix.width, 2u);
    // First-version cells carry only a tile number. The other fields read as -1, 0 and false, the
    // same values current files give plain cells.
    EXPECT_EQ(back.matrix.array, (std::vector<TileInfo>{{1, -1, 0, false}, {2, -1, 0, false}, {3, -1, 0, false}, {0, -1, 0, false}}));
    EXPECT_EQ(back.scrollFactorX, 100);
    EXPECT_EQ(back.scrollFactorY, 100);
    EXPECT_EQ(back.pxOffsetX, 4);
    EXPECT_EQ(back.pxOffsetY, -8);
    EXPECT_TRUE(back.isMain);
    EXPECT_EQ(back.tileset.tileCount, 8);
    const Layer& front = *m.layerList.layers.back();
    EXPECT_TRUE(front.hidden);
    EXPECT_EQ(front.matrix.array[2].tile, 4294967295u);
    EXPECT_TRUE(front.spriteList.sprites.empty());
    EXPECT_EQ(m.layerList.pxWidth, 16 * 3 + 1);
    EXPECT_EQ(m.importExport.csvDirPath.path, dir.file(L"csv"));
    EXPECT_TRUE(m.importExport.as3DirPath.empty());
    EXPECT_TRUE(m.importExport.useBaseClass);
    EXPECT_EQ(m.importExport.baseClassName, L"MapBase");
    EXPECT_EQ(m.customCode, L"");
    EXPECT_EQ(m.uidCounter, 0u);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(MapFileTest, SecondVersionFileReadsLayersThroughPointersWithScrollFactors)
{
    writeImages();
    ASSERT_TRUE(loadMap(doc(), copyFixture(L"v1.yarb")));
    const YarbMap& m = doc();
    ASSERT_EQ(m.spriteTypeList.types.size(), 1u);
    EXPECT_EQ(m.spriteTypeList.types.front().name, L"Player");
    EXPECT_EQ(m.spriteTypeList.types.front().imgPath.path, dir.file(L"player.png"));
    EXPECT_EQ(m.map.bgColor.b, 3);
    EXPECT_EQ(m.map.screenPxWidth, 400u);
    ASSERT_EQ(m.layerList.size(), 1u);
    const Layer& l = *m.layerList.front();
    EXPECT_EQ(l.matrix.array, (std::vector<TileInfo>{{3, -1, 0, false}, {1, -1, 0, false}}));
    EXPECT_EQ(l.scrollFactorX, 80);
    EXPECT_EQ(l.scrollFactorY, 90);
    EXPECT_EQ(m.importExport.package, L"com.old");
    EXPECT_EQ(m.importExport.baseClassName, L"OldBase");
    EXPECT_EQ(m.importExport.as3FilenameFormat, L"a");
    EXPECT_TRUE(m.customValues.empty());
    EXPECT_EQ(m.uidCounter, 0u);
    EXPECT_TRUE(log.records.empty());
}

// Third-version custom values are stored unquoted. Reading wraps each one in double quotes, so the
// number 3 becomes "\"3\"" as well.
TEST_F(MapFileTest, ThirdVersionFileQuotesCustomValuesAndReadsOldCellsAndSprites)
{
    writeImages();
    ASSERT_TRUE(loadMap(doc(), copyFixture(L"v2.yarb")));
    const YarbMap& m = doc();
    EXPECT_EQ(m.customCode, L"// old code");
    EXPECT_EQ(m.customValues, (PropertyMap{{L"greeting", L"\"abc\""}, {L"lives", L"\"3\""}}));
    EXPECT_EQ(m.uidCounter, 0u);
    const Layer& l = *m.layerList.front();
    EXPECT_EQ(l.matrix.array, (std::vector<TileInfo>{{2, -1, 0, true}, {3, -1, 0, false}}));
    ASSERT_EQ(l.spriteList.sprites.size(), 2u);
    for (const Sprite& s : l.spriteList.sprites) {
        EXPECT_EQ(s.type, &m.spriteTypeList.types.front());
        EXPECT_TRUE(s.properties.empty());
    }
    EXPECT_EQ(l.spriteList.sprites.back().pxY, 8);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(MapFileTest, WindowsLineEndsReadLikeUnixOnes)
{
    writeImages();
    // Every "\n" in the fixture becomes "\r\n". The same fixture, read as it is, is the reference
    // the result is compared with.
    const std::string crlf = replaceAll(fixtureBytes(L"current.yarb"), "\n", "\r\n");
    writeFileBytes(dir.file(L"windows.yarb"), crlf);
    YarbMap unix;
    ASSERT_TRUE(xmlarchive::serialization::loadXML("YarbMap", copyFixture(L"current.yarb"), unix));
    ASSERT_TRUE(loadMap(doc(), dir.file(L"windows.yarb")));
    expectSameDocument(doc(), unix);
    // The multi-line custom code must come back with "\n" alone, so the carriage returns are
    // removed while reading.
    EXPECT_EQ(doc().customCode, L"var a:int = 1;\nif (a < 2) trace(\"x\");");
}

TEST_F(MapFileTest, NumbersFollowTheArchiveRules)
{
    writeImages();
    const std::string base = fixtureBytes(L"current.yarb");
    // "-1" in an unsigned field reads as its two's complement, as the recovery advice relies on.
    writeFileBytes(dir.file(L"minus.yarb"), replaceAll(base, "<firstVisible>0</firstVisible>", "<firstVisible>-1</firstVisible>"));
    ASSERT_TRUE(loadMap(doc(), dir.file(L"minus.yarb")));
    // The sky is the last layer; -1 read into its unsigned field wraps to 4294967295.
    EXPECT_EQ(doc().layerList.layers.back()->firstVisible, 4294967295u);

    // 4294967295 does not fit a signed field.
    const std::wstring bad = dir.file(L"overflow.yarb");
    // The ground's pxOffsetX of -16 becomes 4294967295, one more than twice INT32_MAX, so it
    // cannot be stored in the signed field.
    writeFileBytes(bad, replaceAll(base, "<pxOffsetX>-16</pxOffsetX>", "<pxOffsetX>4294967295</pxOffsetX>"));
    log.clear();
    EXPECT_FALSE(loadMap(doc(), bad));
    EXPECT_EQ(log.errors(), valueErrors(bad, L"pxOffsetX"));
    // The failed load leaves the document as the previous successful load left it, so the sky's
    // wrapped value is still there.
    EXPECT_EQ(doc().layerList.layers.back()->firstVisible, 4294967295u);  // unchanged
    EXPECT_EQ(diagnostics(), "");
}

// No writeImages() call here, so none of the four images named by the fixture exists.
TEST_F(MapFileTest, MissingImagesAreReportedAndTheirPathsKept)
{
    const std::wstring path = copyFixture(L"current.yarb");
    ASSERT_TRUE(loadMap(doc(), path));
    // One message per image: two sprite types, two tilesets.
    EXPECT_EQ(log.errors(), (std::vector<std::wstring>{L"Error loading sprite image at path: " + dir.file(L"gfx/enemy.png"),
                                                       L"Error loading sprite image at path: " + dir.file(L"gfx/pièce.png"),
                                                       L"Error loading tileset at path: " + dir.file(L"gfx/tiles.png"),
                                                       L"Error loading tileset at path: " + dir.file(L"gfx/sky.png")}));
    const SpriteType& enemy = doc().spriteTypeList.types.front();
    EXPECT_EQ(enemy.imgPath.path, dir.file(L"gfx/enemy.png"));
    EXPECT_EQ(enemy.tileIndex, 1);
    EXPECT_FALSE(enemy.image.isOk());
    const Layer& ground = *doc().layerList.front();
    EXPECT_EQ(ground.tileset.path.path, dir.file(L"gfx/tiles.png"));
    // The tileset path is kept, but with no readable image the tile count is 0 instead of the 4
    // seen when the image loads.
    EXPECT_EQ(ground.tileset.tileCount, 0);
    // Cell tile numbers are kept even though they lie beyond the empty tileset's count.
    EXPECT_EQ(ground.matrix.array[4].tile, 14u);

    // Saving again loses nothing.
    ASSERT_TRUE(saveMap(doc(), dir.file(L"resaved.yarb")));
    // The missing images' paths and the cells are written back unchanged, so the resaved file
    // equals the fixture.
    EXPECT_EQ(readFileBytes(dir.file(L"resaved.yarb")), fixtureBytes(L"current.yarb"));
}
