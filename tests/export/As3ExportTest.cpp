/*
 * Tests export of a level to ActionScript 3 for Flixel: the base class file, the map class in its
 * base-class and standalone forms, and the state code from generateLayerCode. Results are compared
 * with golden files or with lines spelled out. The fixture builds a temporary tree with a tileset
 * image and a two-layer level holding sprites, properties, custom code and custom values; tests
 * then vary the document and read back the written bytes. Refusals return false or an empty string
 * and are logged, and the captured log is checked as part of each result.
 */
#include <gtest/gtest.h>

#include "export/As3Export.h"
#include "export/GeneratedText.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Reads the expected bytes of a named file from the test data's export folder.
std::string golden(const char* name)
{
    return readFileBytes(wxString(TEST_DATA_DIR "/export/").ToStdWstring() + wxString(name).ToStdWstring());
}

// Runs generated text through the same encoding the exports write with, so state code can be
// compared with golden bytes.
std::string encoded(const std::wstring& text)
{
    std::string bytes;
    encodeGeneratedText(text, bytes);
    return bytes;
}

// root/as3 holds the classes, root/as3/csv the layer files, root/gfx the tileset.
class As3ExportTest : public StateTest {
protected:
    TempDir root;
    std::wstring as3Dir() const { return root.file(L"as3/"); }

    void SetUp() override
    {
        StateTest::SetUp();
        wxFileName::Mkdir(root.file(L"as3/csv"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(root.file(L"gfx"));
        // A 64 by 16 strip; the assertion at the end of buildLevelOne expects the first layer's
        // tileset to yield 4 tiles from it.
        writeStripPng(root.file(L"gfx/tiles.png"), 64, 16);
        buildLevelOne();
    }

    // Every entry of the generated listing: two layers (one with sprites, one without), sprites
    // with properties, custom code and custom values, a main layer, offsets and scroll factors.
    void buildLevelOne()
    {
        YarbMap& d = doc();
        // The map name "level one" appears in generated file names as LevelOne, as the CSV embed
        // test shows.
        d.map.name = L"level one";
        d.map.updateNames();
        d.map.baseTileset.set(root.file(L"gfx/tiles.png"));
        d.map.bgColor = {0, 128, 10};
        d.importExport.package = L"game.maps";
        d.importExport.csvDirPath.set(root.file(L"as3/csv"));
        d.importExport.as3DirPath.set(root.file(L"as3"));

        SpriteType* enemy = d.spriteTypeList.addType();
        enemy->name = L"Enemy";
        enemy->createCode = L"%OBJ% = new Enemy(%X%, %Y%);";
        SpriteType* coin = d.spriteTypeList.addType();
        coin->name = L"Coin";
        // Coin's code lacks the closing semicolon that Enemy's has, so the goldens cover both
        // forms.
        coin->createCode = L"%OBJ% = new Coin(%X%, %Y%)";

        Layer* back = d.layerList.addLayer();
        back->rename(L"far back");
        back->pxOffsetX = -64;
        back->scrollFactorX = 50;
        Sprite* s = back->addSprite(enemy, 16, 32);
        // What a Tiled object said of itself (name, size) is the editor's, never the game's.
        s->properties = {{L"health", L"3"}, {L"nick", L"\"bob\""}, {L"empty", L""}, {L"", L"x"},
                         {L"yarb.name", L"guard"}, {L"yarb.width", L"32"}, {L"yarb.height", L"8"}};
        // A sprite at a negative x, on the same layer as the properties above.
        back->addSprite(coin, -8, 40);

        Layer* front = d.layerList.addLayer();
        front->rename(L"front");
        front->pxOffsetY = 8;
        front->scrollFactorX = 33;
        front->firstCollidable = 3;
        front->firstVisible = 2;
        // front is the main layer; the standalone test clears isMain on every layer to cover a map
        // with none.
        front->isMain = true;

        d.customCode = L"\t\t\ttrace(param);\n\t\t\treturn param;";
        // The empty value under "z" stays in the document but is left out of every export.
        d.customValues = {{L"gravity", L"9.8"}, {L"title", L"\"Level One\""}, {L"z", L""}};
        // Layers are added in order, so front() is far back; the count shows it took the base
        // tileset set above.
        ASSERT_EQ(d.layerList.front()->tileset.tileCount, 4);
    }
};

TEST_F(As3ExportTest, BaseClassAsListed)
{
    // A golden-file comparison: any change to the base class text must be matched in MapBase.as
    // under the test data.
    ASSERT_TRUE(exportAS3BaseClass(doc(), as3Dir() + L"MapBase.as", defaultFlixelPackage));
    EXPECT_EQ(readFileBytes(as3Dir() + L"MapBase.as"), golden("MapBase.as"));
    EXPECT_TRUE(log.records.empty());
}

TEST_F(As3ExportTest, MapClassWithBaseClass)
{
    // After export minPxX reads -64, so the export writes its recomputed bounds back into the
    // document.
    doc().layerList.minPxX = 12345;  // stale bounds are recomputed before they are written
    ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"MapLevelOne.as", defaultFlixelPackage));
    EXPECT_EQ(readFileBytes(as3Dir() + L"MapLevelOne.as"), golden("MapLevelOne_base.as"));
    EXPECT_EQ(doc().layerList.minPxX, -64);
    EXPECT_TRUE(log.records.empty());
}

// Without a base class the map class declares everything itself, overrides nothing and has a
// sprite function for every layer; no main layer leaves its two empty lines.
TEST_F(As3ExportTest, MapClassWithoutBaseClassCompilesOnItsOwn)
{
    doc().importExport.useBaseClass = false;
    for (auto& l : doc().layerList.layers) l->isMain = false;
    // The standalone form is given a different package argument from the other tests.
    ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"MapLevelOne.as", L"org.flixel"));
    const std::string out = readFileBytes(as3Dir() + L"MapLevelOne.as");
    EXPECT_EQ(out, golden("MapLevelOne_nobase.as"));

    // The mended lines, spelled out.
    EXPECT_NE(out.find("\t\tpublic var boundsMaxY:int;\r\n\r\n"
                       "\t\tpublic var bgColor:uint = 0xff000000;\r\n\r\n"
                       "\t\tpublic var customValues:Object = new Object;\t\t//Name-value map;\r\n\r\n"
                       "\t\t\r\n"),
              std::string::npos);
    // The front layer has no sprites, so its sprite function has an empty body, and customFunction
    // follows it.
    EXPECT_NE(out.find("\t\t}\r\n\r\n\t\tpublic function addSpritesToLayerFront(onAddCallback:Function = null):void "
                       "{ }\r\n\r\n\t\tpublic function customFunction(param:* = null):* {\r\n"),
              std::string::npos);
    // Far back has sprites, so its function opens a body.
    EXPECT_NE(out.find("\r\n\t\tpublic function addSpritesToLayerFarBack(onAddCallback:Function = null):void {\r\n"),
              std::string::npos);
    EXPECT_EQ(out.find("override"), std::string::npos);
}

TEST_F(As3ExportTest, EmptyCustomValueIsLeftOutInBothModes)
{
    // The same file is written in base and standalone mode in turn, overwritten on each pass.
    for (bool base : {true, false}) {
        doc().importExport.useBaseClass = base;
        ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"Map.as", defaultFlixelPackage));
        const std::string out = readFileBytes(as3Dir() + L"Map.as");
        EXPECT_NE(out.find("\t\tprivate function _setCustomValues():void {\r\n"
                           "\t\t\tcustomValues[\"gravity\"] = 9.8;\r\n"
                           "\t\t\tcustomValues[\"title\"] = \"Level One\";\r\n"
                           "\t\t}\r\n"),
                  std::string::npos);
        EXPECT_EQ(out.find("\"z\""), std::string::npos);
    }
    EXPECT_EQ(doc().customValues.count(L"z"), 1u);  // the document keeps the entry
}

TEST_F(As3ExportTest, StateCodeInBothModes)
{
    // State code goes through encoded() because the golden files hold bytes.
    EXPECT_EQ(encoded(generateLayerCode(doc())), golden("StateCode_base.txt"));
    doc().importExport.useBaseClass = false;
    EXPECT_EQ(encoded(generateLayerCode(doc())), golden("StateCode_nobase.txt"));

    // With no sprite types and no sprites, the state code still writes its braces and an empty
    // comment block.
    doc().spriteTypeList.types.clear();
    for (auto& l : doc().layerList.layers) l->spriteList.sprites.clear();
    const std::wstring code = generateLayerCode(doc());
    EXPECT_NE(code.find(L"\t\t{\n\t\t\t/*\n\t\t\t*/\n\t\t}\n"), std::wstring::npos);
    EXPECT_TRUE(log.records.empty());
}

// Names and paths stand in the class as string literals: they end no string and start no code.
TEST_F(As3ExportTest, KeysAndEmbeddedPathsAreEscapedStringLiterals)
{
    // A folder name holding a double quote and a backslash, both of which need escaping inside an
    // ActionScript string.
    wxFileName::Mkdir(root.file(L"gfx/we\"ird\\"));
    writeStripPng(root.file(L"gfx/we\"ird\\/tiles.png"), 64, 16);
    Layer& back = *doc().layerList.front();
    back.tileset.loadFrom(root.file(L"gfx/we\"ird\\/tiles.png"));
    // One key tries to close its string literal and run code, another holds a line break; the
    // output shows them escaped as \" and \n.
    back.spriteList.sprites.front().properties = {{L"a\"] = 1; evil(); obj[\"b", L"2"}, {L"say\nhi", L"\"hi\""}};
    doc().customValues = {{L"k\"ey", L"evil()"}};
    ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"Map.as", defaultFlixelPackage));
    const std::string out = readFileBytes(as3Dir() + L"Map.as");
    // The embed path is relative to the class folder, with its quote and backslash escaped.
    EXPECT_NE(out.find("\t\t[Embed(source=\"../gfx/we\\\"ird\\\\/tiles.png\")] public var Img_FarBack:Class;\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("\t\t\tobj[\"a\\\"] = 1; evil(); obj[\\\"b\"] = 2;\r\n"
                       "\t\t\tobj[\"say\\nhi\"] = \"hi\";\r\n"),
              std::string::npos);
    // Values are code as the designer typed them.
    EXPECT_NE(out.find("\t\t\tcustomValues[\"k\\\"ey\"] = evil();\r\n"), std::string::npos);
}

TEST_F(As3ExportTest, StateCodeRefusesNamesItCannotUse)
{
    doc().spriteTypeList.types.front().name = L"Enemy */ evil(); /*";
    doc().layerList.front()->rename(L"far-back");
    // Both problems are listed in a single warning and no code at all is produced.
    EXPECT_EQ(generateLayerCode(doc()), L"");
    EXPECT_EQ(log.warnings(),
              std::vector<std::wstring>{
                  L"No state code was made. Rename these first:\n"
                  L"Layer \"far-back\" cannot become a class member: use letters, digits, _ and $ only.\n"
                  L"Sprite type \"Enemy */ evil(); /*\" cannot stand in a comment of the state code: take */ out of "
                  L"it."});
    // Dotted class names are what a sprite type's name usually is.
    log.clear();
    doc().layerList.front()->rename(L"far back");
    doc().spriteTypeList.types.front().name = L"game.enemies.Bat";
    EXPECT_NE(generateLayerCode(doc()).find(L"\t\t\tif(obj is game.enemies.Bat) {\n"), std::wstring::npos);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(As3ExportTest, NothingToExportWithoutLayers)
{
    // With no layers each of the three calls refuses and warns once, and neither file is created.
    doc().layerList.clear();
    EXPECT_FALSE(exportAS3BaseClass(doc(), as3Dir() + L"MapBase.as", defaultFlixelPackage));
    EXPECT_FALSE(exportAS3MapClass(doc(), as3Dir() + L"MapLevelOne.as", defaultFlixelPackage));
    EXPECT_EQ(generateLayerCode(doc()), L"");
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"There are no layers to export.",
                                                         L"There are no layers to export.",
                                                         L"There are no layers to generate code from."}));
    EXPECT_FALSE(wxFileName::FileExists(as3Dir() + L"MapBase.as"));
    EXPECT_FALSE(wxFileName::FileExists(as3Dir() + L"MapLevelOne.as"));
}

TEST_F(As3ExportTest, OpenAndWriteFailures)
{
    // A path inside a folder that does not exist, so opening fails.
    const std::wstring missing = root.file(L"missing/MapBase.as");
    EXPECT_FALSE(exportAS3BaseClass(doc(), missing, defaultFlixelPackage));
    EXPECT_FALSE(exportAS3MapClass(doc(), missing, defaultFlixelPackage));
    // The system's reason follows, as a failed save gives it.
    EXPECT_EQ(log.errors(),
              (std::vector<std::wstring>{L"Error opening path " + missing + L" to write AS3 base to.\nNo such file or directory",
                                         L"Error opening path " + missing + L" to write AS3 to.\nNo such file or directory"}));
    log.clear();
    // A device is never replaced by a plain file (a full disk: WholeFilesTest).
    EXPECT_FALSE(exportAS3MapClass(doc(), L"/dev/full", defaultFlixelPackage));
    // The message names the path and appends why it was not written.
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error opening path /dev/full to write AS3 to.\nNot a regular file"});
}

TEST_F(As3ExportTest, EightBitCharactersAndReplacement)
{
    // é has an 8-bit form and is written as the single byte 0xe9.
    doc().importExport.package = L"jeu.niveaux\u00e9";
    // The euro sign and the arrow have none and become "?".
    doc().customCode = L"\t\t\ttrace(\"\u20ac \u2192\");";
    const std::wstring path = as3Dir() + L"Map.as";
    ASSERT_TRUE(exportAS3MapClass(doc(), path, defaultFlixelPackage));
    const std::string out = readFileBytes(path);
    EXPECT_NE(out.find("package jeu.niveaux\xe9 {\r\n"), std::string::npos);
    EXPECT_NE(out.find("\t\t\ttrace(\"? ?\");\r\n"), std::string::npos);
    // One warning for the whole file, naming its path, however many characters were replaced.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{
                                  L"Some characters could not be written as 8-bit text and were replaced by \"?\" in " +
                                  path});
}

TEST_F(As3ExportTest, NumberFormsAndCreationCode)
{
    // The percent divided by 100, with six decimals: 33 gives 0.330000 and -250 gives -2.500000.
    EXPECT_EQ(percentFractionText(100), L"1.000000");
    EXPECT_EQ(percentFractionText(50), L"0.500000");
    EXPECT_EQ(percentFractionText(33), L"0.330000");
    EXPECT_EQ(percentFractionText(-250), L"-2.500000");
    EXPECT_EQ(percentFractionText(0), L"0.000000");
    // Two lowercase hex digits, zero-padded: 10 gives 0a.
    EXPECT_EQ(hexByteText(0), L"00");
    EXPECT_EQ(hexByteText(10), L"0a");
    EXPECT_EQ(hexByteText(255), L"ff");
    // The smallest 32-bit integer is printed without overflow.
    EXPECT_EQ(decimalText(-2147483648LL), L"-2147483648");

    // Every occurrence is replaced, X before Y before OBJ.
    SpriteType* t = doc().spriteTypeList.addType();
    t->createCode = L"%OBJ%=new P(%X%,%Y%,%X%);%OBJ%.z=%Y%";
    // layers.back() is front, the layer that had no sprites.
    Layer* front = doc().layerList.layers.back().get();
    front->addSprite(t, 7, -3);
    ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"Map.as", defaultFlixelPackage));
    // Each %X% becomes 7, each %Y% becomes -3 and %OBJ% becomes obj; the written line ends with a
    // semicolon the create code lacked.
    EXPECT_NE(readFileBytes(as3Dir() + L"Map.as").find("\t\t\tobj=new P(7,-3,7);obj.z=-3;\r\n"), std::string::npos);
}

TEST_F(As3ExportTest, CsvFolderInsideOrBesideTheClasses)
{
    // With the CSV folder equal to the class folder, the embed source is the bare file name.
    doc().importExport.csvDirPath.set(root.file(L"as3"));
    ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"Map.as", defaultFlixelPackage));
    const std::string out = readFileBytes(as3Dir() + L"Map.as");
    EXPECT_NE(out.find("[Embed(source=\"MapCSV_LevelOne_Front.txt\", mimeType="), std::string::npos);
    // A folder beside the classes: the embed source climbs out with ../ first.
    doc().importExport.csvDirPath.set(root.file(L"data/csv"));
    ASSERT_TRUE(exportAS3MapClass(doc(), as3Dir() + L"Map.as", defaultFlixelPackage));
    EXPECT_NE(readFileBytes(as3Dir() + L"Map.as").find("[Embed(source=\"../data/csv/MapCSV_LevelOne_Front.txt\""),
              std::string::npos);
}

}  // namespace
