// The HaxeFlixel export: Haxe's name rules, the game folder and asset ids, Project.xml, what stops
// the export before it writes, and what "Export all" writes for each language. That the code
// compiles and loads is the test in tests/haxe.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "export/HaxeExport.h"
#include "export/NameRules.h"
#include "model/YarbMap.h"
#include "support/StateFixture.h"
#include "support/TerrainShape.h"
#include "support/TestFiles.h"

namespace {

// Bound once to the rules that haxeRules returns and used by all the name tests in the file.
const LanguageRules& haxe = haxeRules();

TEST(HaxeNameRulesTest, IdentifiersTypesAndPackages)
{
    for (const LanguageRules* rules : {&haxe, &actionScriptRules()}) {
        // Both languages must keep their reserved words and used type names in sorted order.
        EXPECT_TRUE(std::is_sorted(rules->reservedWords.begin(), rules->reservedWords.end()));
        EXPECT_TRUE(std::is_sorted(rules->typesInUse.begin(), rules->typesInUse.end()));
    }
    // Each name is checked twice: as an identifier and as a type name. Only type names must start
    // in upper case in Haxe, so _x2 and mapBase pass as identifiers but fail as types.
    const struct {
        std::wstring name;
        NameProblem identifier, type;
    } names[] = {
        {L"MapLevelOne", NameProblem::none, NameProblem::none},
        {L"_x2", NameProblem::none, NameProblem::typeCase},
        {L"mapBase", NameProblem::none, NameProblem::typeCase},
        {L"$Money", NameProblem::characters, NameProblem::characters},  // $ is ActionScript's, not Haxe's
        {L"2nd", NameProblem::leadingDigit, NameProblem::leadingDigit},
        {L"dynamic", NameProblem::reserved, NameProblem::reserved},
        {L"inline", NameProblem::reserved, NameProblem::reserved},
        {L"Map", NameProblem::none, NameProblem::typeInUse},
        {L"FlxTilemap", NameProblem::none, NameProblem::typeInUse},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(wxString(c.name).utf8_string());
        EXPECT_EQ(identifierProblem(haxe, c.name), c.identifier);
        EXPECT_EQ(typeNameProblem(haxe, c.name), c.type);
    }
    EXPECT_EQ(typeNameProblem(actionScriptRules(), L"mapBase"), NameProblem::none);  // only Haxe cares for case

    // Receives the part of the package that failed.
    std::wstring part;
    EXPECT_EQ(packageProblem(haxe, L"game.levels_2"), NameProblem::none);
    // Every package part must start in lower case, so "Levels" fails and is handed back in part.
    EXPECT_EQ(packageProblem(haxe, L"game.Levels", &part), NameProblem::packageCase);
    EXPECT_EQ(part, L"Levels");
    EXPECT_EQ(packageProblem(haxe, L"game.macro", &part), NameProblem::reserved);
    // The Haxe wording leaves out $, unlike the ActionScript text "start it with a letter, _ or
    // $".
    EXPECT_EQ(describeProblem(haxe, NameProblem::leadingDigit, L""), "start it with a letter or _");
    EXPECT_EQ(describeProblem(haxe, NameProblem::typeInUse, L"Map"), "the generated code uses the type Map");
}

TEST(HaxeNameRulesTest, StringLiterals)
{
    const struct {
        std::wstring text, literal;
    } cases[] = {
        {L"a\"b\\c", L"\"a\\\"b\\\\c\""},
        {L"two\nlines\r\t", L"\"two\\nlines\\r\\t\""},
        {L"$x ${y}", L"\"$x ${y}\""},  // double quotes do not interpolate
        {L"\u20acuro \u00e4", L"\"\u20acuro \u00e4\""},  // the file is UTF-8
        {L"\x01", L"\"\\u0001\""},
        {std::wstring(1, wchar_t(0x1F600)), L"\"\\u{1f600}\""},
        {std::wstring(1, wchar_t(0xD800)), L"\"\\u{fffd}\""},
    };
    for (const auto& c : cases) EXPECT_EQ(haxeStringLiteral(c.text), c.literal);
}

// A small game folder: Project.xml declares the folder "assets", a 32 x 16 strip of two 16-pixel
// tiles, a 3 x 2 map, CSV files into assets/data and Haxe classes into source under the package
// game.levels. No AS3 folder is set, so exportAll writes only Haxe and CSV.
class HaxeExportTest : public StateTest {
protected:
    TempDir game;
    void SetUp() override
    {
        StateTest::SetUp();
        // "other" serves as the AS3 folder in the tests that export both languages.
        for (const wchar_t* f : {L"assets/data", L"assets/gfx", L"source", L"other"})
            wxFileName::Mkdir(game.file(f), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        writeFileBytes(game.file(L"Project.xml"), "<project><assets path=\"assets\"/></project>");
        writeStripPng(game.file(L"assets/gfx/tiles.png"), 32, 16);
        doc().map.name = L"level one";
        doc().map.updateNames();
        doc().map.baseTileset.set(game.file(L"assets/gfx/tiles.png"));
        // A 3 x 2 map gives the 3 columns and 2 rows of the embedded array that
        // SpritesValuesAndEmbeddedTiles expects.
        doc().map.baseWidth = 3;
        doc().map.baseHeight = 2;
        doc().layerList.addLayer()->rename(L"back");
        doc().layerList.addLayer()->rename(L"front");
        doc().importExport.csvDirPath.set(game.file(L"assets/data"));
        doc().importExport.haxeDirPath.set(game.file(L"source"));
        doc().importExport.haxePackage = L"game.levels";
    }
    // The package game.levels puts the class in source/game/levels.
    std::string mapClass() { return readFileBytes(game.file(L"source/game/levels/MapLevelOne.hx")); }
    // The layer "back", 4 x 3 cells on a strip of 64 tiles, with the terrain "ground" (AUTO from
    // tile 3) for the game to auto-tile.
    Layer& terrainLayer()
    {
        // The strip grows to 64 tiles, room for a terrain block that starts at tile 3.
        writeStripPng(game.file(L"assets/gfx/tiles.png"), 64 * 16, 16);
        Layer& back = *doc().layerList.front();
        back.tileset.loadFrom(game.file(L"assets/gfx/tiles.png"));
        back.resize(0, 0, 4, 3);
        // AUTO's block starts at tile 3, not at the strip's start, which is why the export writes
        // mappings.
        back.terrains = {Terrain{L"ground", TerrainLayout::flixelAuto, 3}};
        back.letGameAutoTile = true;
        return back;
    }
};

TEST_F(HaxeExportTest, GameFolderAndAssetIds)
{
    // The search goes upward from the given folder to the first folder that holds Project.xml; the
    // game folder itself also counts.
    EXPECT_EQ(findHaxeGameFolder(game.file(L"source")), game.path());
    EXPECT_EQ(findHaxeGameFolder(game.path()), game.path());
    TempDir lone;
    EXPECT_EQ(findHaxeGameFolder(lone.path()), L"");
    wxFileName::Mkdir(lone.file(L"Project.xml"));  // a folder of that name is no project file
    EXPECT_EQ(findHaxeGameFolder(lone.path()), L"");

    // An asset id is the path relative to the game folder, with ".." resolved on both sides and
    // blanks kept. A file outside the game folder gets "".
    EXPECT_EQ(haxeAssetId(game.file(L"assets/gfx/tiles.png"), game.path()), L"assets/gfx/tiles.png");
    EXPECT_EQ(haxeAssetId(game.file(L"source/../assets/a b.txt"), game.file(L"source/..")), L"assets/a b.txt");
    EXPECT_EQ(haxeAssetId(game.file(L"../x.png"), game.path()), L"");
    EXPECT_EQ(haxeAssetId(lone.file(L"x.png"), game.path()), L"");
}

TEST_F(HaxeExportTest, ProjectAssetFolders)
{
    // Every assets element with a path counts, also one nested in a section or limited by an if;
    // an assets without a path and other elements do not. The folders come back absolute, with a
    // trailing separator.
    std::vector<std::wstring> folders;
    wxString problem;
    writeFileBytes(game.file(L"p1.xml"),
                   "<?xml version=\"1.0\"?>\n<project><assets path=\"assets/images\" rename=\"img\"/><section>"
                   "<assets path=\"data\" if=\"desktop\"/></section><assets/><classpath path=\"x\"/></project>");
    EXPECT_TRUE(projectAssetFolders(game.file(L"p1.xml"), folders, problem));
    EXPECT_EQ(folders, (std::vector<std::wstring>{game.file(L"assets/images/"), game.file(L"data/")}));

    folders.clear();
    writeFileBytes(game.file(L"p2.xml"), "<project><assets path=\"assets\"></project>");
    // An unclosed element is a parse error, and its message gives the byte where it was found.
    EXPECT_FALSE(projectAssetFolders(game.file(L"p2.xml"), folders, problem));
    EXPECT_TRUE(problem.Contains("at byte")) << problem;
    EXPECT_FALSE(projectAssetFolders(game.file(L"missing.xml"), folders, problem));
    EXPECT_EQ(problem, "the file cannot be read");
    // Entities of the document's own are not expanded, and nothing outside it is read.
    writeFileBytes(game.file(L"p3.xml"), "<!DOCTYPE p [<!ENTITY e SYSTEM \"/etc/passwd\">]><project>"
                                         "<assets path=\"&e;\"/></project>");
    folders.clear();
    projectAssetFolders(game.file(L"p3.xml"), folders, problem);
    for (const std::wstring& f : folders) EXPECT_EQ(f.find(L"root:"), std::wstring::npos);
}

// The status line counts CSV files and classes and names both folders.
TEST_F(HaxeExportTest, ExportAllWritesTheHaxeClassesWhenTheirFolderIsSet)
{
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_TRUE(log.records.empty()) << wxString(log.records.front().text).utf8_string();
    EXPECT_EQ(filesIn(game.file(L"source/game/levels")), (std::vector<std::wstring>{L"MapBase.hx", L"MapLevelOne.hx"}));
    EXPECT_EQ(filesIn(game.file(L"assets/data")),
              (std::vector<std::wstring>{L"MapCSV_LevelOne_Back.txt", L"MapCSV_LevelOne_Front.txt"}));
    EXPECT_TRUE(filesIn(game.file(L"source")).empty());  // no ActionScript without its folder
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Exported 2 CSV files and 2 classes to " +
                                                      game.file(L"assets/data") + L" and " + game.file(L"source")});
    const std::string code = mapClass();
    EXPECT_NE(code.find("package game.levels;\r\n"), std::string::npos);
    // The layer's CSV is read through its asset id. The arguments give the tile size 16 x 16, no
    // auto-tiling (OFF), starting index 0, and the first visible and first collidable tiles, both
    // 1.
    EXPECT_NE(code.find("\t\tlayerBack.loadMapFromCSV(csvText(\"back\", \"assets/data/MapCSV_LevelOne_Back.txt\"), "
                        "\"assets/gfx/tiles.png\", 16, 16, OFF, 0, 1, 1);\r\n"),
              std::string::npos);

    // Both languages from one export; an empty package writes into the Haxe folder itself.
    log.clear();
    // With an AS3 folder set as well, one export writes both languages: 2 .as and 2 .hx, reported
    // in one status line as 4 classes.
    doc().importExport.as3DirPath.set(game.file(L"other"));
    // An empty package gives "package;" and puts the files straight into the Haxe folder.
    doc().importExport.haxePackage = L"";
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(filesIn(game.file(L"other")), (std::vector<std::wstring>{L"MapBase.as", L"MapLevelOne.as"}));
    EXPECT_EQ(filesIn(game.file(L"source")), (std::vector<std::wstring>{L"MapBase.hx", L"MapLevelOne.hx"}));
    EXPECT_NE(readFileBytes(game.file(L"source/MapBase.hx")).find("\r\npackage;\r\n"), std::string::npos);
    EXPECT_EQ(log.statuses.size(), 1u);
    EXPECT_NE(log.statuses[0].find(L"4 classes"), std::wstring::npos);
}

TEST_F(HaxeExportTest, RefusalsWriteNothing)
{
    TempDir lone;
    // Each file outside the game folder follows on its own "* " line.
    const std::wstring outsideGame = L"Nothing was exported: the game cannot load files outside its folder " + game.path() + L":\n* ";
    const struct {
        const char* what;
        std::function<void(YarbMap&)> change;
        std::wstring warning;
    } cases[] = {
        {"the Haxe folder is missing",
         [&](YarbMap& d) { d.importExport.haxeDirPath.set(game.file(L"nowhere")); },
         L"You must select a VALID output directory to generate the Haxe code.\n\"" + game.file(L"nowhere") +
             L"\" is not valid"},
        {"no Project.xml at or above the Haxe folder",
         [&](YarbMap& d) { d.importExport.haxeDirPath.set(lone.path()); },
         L"Neither the Haxe folder " + lone.path() +
             L" nor a folder above it holds the game's Project.xml: choose the game folder."},
        {"the game folder given is missing",
         [&](YarbMap& d) { d.importExport.haxeGameDirPath.set(game.file(L"gone")); },
         L"You must select a VALID game folder for the Haxe code.\n\"" + game.file(L"gone") + L"\" is not valid"},
        {"a tileset outside the game folder",
         [&](YarbMap& d) {
             writeStripPng(lone.file(L"t.png"), 16, 16);
             // Both layers share one tileset, and the message names it once.
             for (auto& l : d.layerList.layers) l->tileset.loadFrom(lone.file(L"t.png"));
         },
         outsideGame + lone.file(L"t.png")},
        {"CSV files outside the game folder",
         [&](YarbMap& d) { d.importExport.csvDirPath.set(lone.path()); },
         outsideGame + lone.file(L"MapCSV_LevelOne_Back.txt") + L"\n* " + lone.file(L"MapCSV_LevelOne_Front.txt")},
        {"a lowercase package part and a layer with $",
         [](YarbMap& d) {
             // With no AS3 folder set only Haxe rules apply: the upper-case part fails, and so
             // does $, which ActionScript would allow.
             d.importExport.haxePackage = L"game.Levels";
             d.layerList.front()->rename(L"$back");
         },
         L"Nothing was exported. Rename these and export again:\n"
         L"Haxe package \"game.Levels\" cannot become a package name: start every part with a lower-case letter.\n"
         L"Layer \"$back\" cannot become a class member: use letters, digits and _ only."},
        {"a base class Haxe refuses, checked even where ActionScript uses none",
         [](YarbMap& d) {
             // useBaseClass is off, yet the Haxe checks still cover the base class name; Map is a
             // type the generated code uses.
             d.importExport.useBaseClass = false;
             d.importExport.baseClassName = L"Map";
         },
         L"Nothing was exported. Rename these and export again:\n"
         L"Base class \"Map\" cannot become a class name: the generated code uses the type Map."},
        {"a name neither language takes, said once",
         [&](YarbMap& d) {
             // With both folders set, x-y fails in both languages and the message gives one line
             // for each, ActionScript first.
             d.importExport.as3DirPath.set(game.file(L"other"));
             d.layerList.front()->rename(L"x-y");
         },
         L"Nothing was exported. Rename these and export again:\n"
         L"Layer \"x-y\" cannot become a class member: use letters, digits, _ and $ only.\n"
         L"Layer \"x-y\" cannot become a class member: use letters, digits and _ only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetMap();
        SetUp();
        log.clear();
        c.change(doc());
        EXPECT_FALSE(exportAll(doc(), false, defaultFlixelPackage));
        EXPECT_EQ(log.warnings(), std::vector<std::wstring>{c.warning});
        EXPECT_TRUE(filesIn(game.file(L"assets/data")).empty());
        EXPECT_TRUE(filesIn(game.file(L"source")).empty());
        EXPECT_TRUE(filesIn(game.file(L"other")).empty());
        // Lone may keep the t.png that a case made, but nothing the export wrote.
        EXPECT_TRUE(filesIn(lone.path()).empty() || filesIn(lone.path()) == std::vector<std::wstring>{L"t.png"});
    }
}

// Files in the game folder but in none of its asset folders: the game will not find them, which
// one warning says; the export still writes.
TEST_F(HaxeExportTest, FilesOutsideTheAssetFoldersGiveOneWarning)
{
    // Only assets/gfx is declared, so the tileset is found but the CSV files in assets/data are
    // not.
    writeFileBytes(game.file(L"Project.xml"), "<project><assets path=\"assets/gfx\"/></project>");
    EXPECT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_EQ(log.warnings(),
              std::vector<std::wstring>{L"These files are in no asset folder of the game's " + game.path() +
                                        L"Project.xml, so the game will not find them:\n* " +
                                        game.file(L"assets/data/MapCSV_LevelOne_Back.txt") + L"\n* " +
                                        game.file(L"assets/data/MapCSV_LevelOne_Front.txt")});
    // The warning does not stop the export: both classes are written.
    EXPECT_EQ(filesIn(game.file(L"source/game/levels")).size(), 2u);

    // With the tile data in the code, the CSV files are not the game's concern.
    log.clear();
    doc().importExport.haxeEmbedTileData = true;
    EXPECT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_TRUE(log.warnings().empty());

    log.clear();
    // An unreadable Project.xml gives one warning and the export goes on; rfind at position 0
    // tests only the message's start.
    writeFileBytes(game.file(L"Project.xml"), "<project>");
    EXPECT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.warnings()[0].rfind(L"The game's " + game.path() + L"Project.xml could not be read (", 0), 0u);
}

TEST_F(HaxeExportTest, SpritesValuesAndEmbeddedTiles)
{
    // %OBJ%, %X% and %Y% in the create code are replaced by obj and the sprite's position.
    SpriteType* coin = doc().spriteTypeList.addType();
    coin->name = L"Coin";
    coin->createCode = L"%OBJ% = new Coin(%X%, %Y%);";
    SpriteType* stranger = doc().spriteTypeList.addType();
    stranger->name = L"a b";
    // The null argument does not reach the Haxe code, which is new FlxSprite(1, 2).
    stranger->createCode = L"%OBJ% = new FlxSprite(null, %X%, %Y%);";  // what a Tiled class that is no class name gets
    SpriteType* gem = doc().spriteTypeList.addType();
    gem->name = L"Gem";
    // A type with a graphic becomes an FlxSprite that loads it through its asset id.
    gem->loadFrom(0, game.file(L"assets/gfx/tiles.png"));
    Layer& back = *doc().layerList.front();
    // Only one property reaches the code: its key becomes an escaped string literal, while its
    // value is written as it stands. The empty value and the yarb. key give no line.
    back.addSprite(coin, 16, -8)->properties = {{L"say \"hi\"", L"\"hi\""}, {L"empty", L""}, {L"yarb.name", L"x"}};
    back.addSprite(stranger, 1, 2);
    back.addSprite(gem, 3, 4);
    // at(2, 1) is column 2 of row 1, the 7 ending the second row of the embedded array below.
    back.matrix.at(2, 1).tile = 7;
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    std::string code = mapClass();
    const char* expected =
        "\toverride public function addSpritesToLayerBack(?onAdd:FlxSprite->Void):Void {\r\n"
        "\t\tvar obj:FlxSprite = null;\r\n"
        "\t\tobj = new Coin(16, -8);\r\n"
        "\t\tobj.x += obj.offset.x;\r\n"
        "\t\tobj.y += obj.offset.y;\r\n"
        "\t\tReflect.setProperty(obj, \"say \\\"hi\\\"\", \"hi\");\r\n"
        "\t\taddSprite(obj, onAdd);\r\n"
        "\t\tobj = new FlxSprite(1, 2);\r\n"
        "\t\tobj.x += obj.offset.x;\r\n"
        "\t\tobj.y += obj.offset.y;\r\n"
        "\t\taddSprite(obj, onAdd);\r\n"
        "\t\tobj = new FlxSprite(3, 4, \"assets/gfx/tiles.png\");\r\n";
    EXPECT_NE(code.find(expected), std::string::npos) << code;
    EXPECT_EQ(code.find("addSpritesToLayerFront"), std::string::npos);  // the base's empty one stays
    EXPECT_EQ(code.find("customFunction"), std::string::npos);         // no custom code: the base's returns null

    doc().importExport.haxeEmbedTileData = true;
    // The custom code becomes the body of an overriding customFunction.
    doc().customCode = L"\t\treturn param;";
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    code = mapClass();
    EXPECT_NE(code.find("\t\tlayerBack.loadMapFromArray([\r\n\t\t\t0,0,0,\r\n\t\t\t0,0,7\r\n\t\t], 3, 2, "
                        "\"assets/gfx/tiles.png\", 16, 16, OFF, 0, 1, 1);\r\n"),
              std::string::npos)
        << code;
    // With the data embedded, no file is read at run time, and the class never mentions Assets.
    EXPECT_EQ(code.find("Assets"), std::string::npos);
    EXPECT_NE(code.find("\toverride public function customFunction(?param:Dynamic):Dynamic {\r\n\t\treturn param;\r\n\t}"),
              std::string::npos);
}

// A layer the game auto-tiles is loaded from 0/1 data in the mode of its terrain's layout, the
// block reached through the mappings when it does not start the strip; its CSV file stays painted.
TEST_F(HaxeExportTest, GameAutoTiledLayer)
{
    Layer& back = terrainLayer();
    // The painted shape gives the 0/1 rows below. Entry i of the mappings, from 1 to 16, is tile 3
    // + i (entry 1 is 4, entry 16 is 19), and entry 0 keeps 0 for an empty cell. AUTO is followed
    // by starting index 1.
    paintTerrainShape(back, 0, {"##..", "#...", "...."});
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    EXPECT_TRUE(log.records.empty());
    std::string code = mapClass();
    EXPECT_NE(code.find("\t\tlayerBack = new FlxTilemap();\r\n"
                        "\t\tlayerBack.setCustomTileMappings([0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
                        "19]);\r\n"
                        "\t\tlayerBack.loadMapFromArray([\r\n\t\t\t1,1,0,0,\r\n\t\t\t1,0,0,0,\r\n\t\t\t0,0,0,0\r\n"
                        "\t\t], 4, 3, \"assets/gfx/tiles.png\", 16, 16, AUTO, 1, 1, 1);\r\n"),
              std::string::npos)
        << code;
    // The map's edge counts as filled: the corner is surrounded (frame 15), its neighbours have N
    // and W (frame 9), all from tile 3.
    EXPECT_EQ(readFileBytes(game.file(L"assets/data/MapCSV_LevelOne_Back.txt")),
              "18,12,0,0\r\n12,0,0,0\r\n0,0,0,0\r\n");

    // A block at the strip's start needs no mappings.
    back.terrains[0].firstTile = 0;
    back.terrains[0].layout = TerrainLayout::blob47;
    // The terrain cells are reset so the earlier painting does not carry into the new shape.
    back.terrainCells = TerrainCells();
    paintTerrainShape(back, 0, {"####", "####", "####"});
    ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
    code = mapClass();
    EXPECT_EQ(code.find("setCustomTileMappings"), std::string::npos);
    EXPECT_NE(code.find("], 4, 3, \"assets/gfx/tiles.png\", 16, 16, FULL, 1, 1, 1);\r\n"), std::string::npos) << code;
    EXPECT_TRUE(log.records.empty());
}

// A layer the game's auto-tiling would not give as painted is written as painted, with one warning
// naming the layer and the reason.
TEST_F(HaxeExportTest, LayersTheGameCannotAutoTileStayPainted)
{
    // Each case breaks one condition of game auto-tiling; the export still succeeds, with a single
    // warning.
    const std::wstring painted = L"Layer \"back\" was exported as painted, not for the game to auto-tile: ";
    const struct {
        const char* what;
        std::function<void(Layer&)> change;
        std::wstring reason;
    } cases[] = {
        {"no terrain", [](Layer& l) { l.terrains.clear(); }, L"it has no terrain"},
        {"two terrains",
         [](Layer& l) { l.terrains.push_back(Terrain{L"water", TerrainLayout::flixelAlt, 20}); },
         L"it has 2 terrains and the game auto-tiles one only"},
        {"the map's edge counted as empty",
         [](Layer& l) {
             // The shape is painted again after the edge rule changes.
             l.terrains[0].edge = TerrainEdge::empty;
             paintTerrainShape(l, 0, {});
         },
         L"its terrain \"ground\" counts the map's edge as empty, the game as filled"},
        {"first collidable tile 2", [](Layer& l) { l.firstCollidable = 2; },
         L"its first collidable tile is 2 and its first visible tile 1, and auto-tiling makes both 1"},
        {"first visible tile 0", [](Layer& l) { l.firstVisible = 0; },
         L"its first collidable tile is 1 and its first visible tile 0, and auto-tiling makes both 1"},
        {"pencil tiles beside the terrain",
         [](Layer& l) {
             // The cells are given as at(column, row) and reported from 1: at(2, 0) is row 1,
             // column 3, and comes before at(3, 2) in reading order.
             l.matrix.at(3, 2).tile = 5;
             l.matrix.at(2, 0).tile = 9;
         },
         L"2 cells would change (tiles painted with another tool, or tile 0, which the layer does not draw), the "
         L"first at row 1, column 3"},
        {"a terrain cell painted over",
         [](Layer& l) { l.matrix.at(1, 1).tile = 4; },
         L"1 cell would change (a tile painted with another tool, or tile 0, which the layer does not draw), at row "
         L"2, column 2"},
        {"a lone cell of a block starting at tile 0",
         [](Layer& l) {
             // After every tile is cleared, the block starts at tile 0, and a single cell at row
             // 2, column 3 is painted.
             l.terrains[0].firstTile = 0;
             l.terrainCells = TerrainCells();
             for (TileInfo& cell : l.matrix.array) cell.tile = 0;
             paintTerrainShape(l, 0, {"", "..#"});
         },
         L"1 cell would change (a tile painted with another tool, or tile 0, which the layer does not draw), at row "
         L"2, column 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetMap();
        SetUp();
        log.clear();
        Layer& back = terrainLayer();
        // The base shape for every case, before its change.
        paintTerrainShape(back, 0, {"##..", "##.."});
        c.change(back);
        ASSERT_TRUE(exportAll(doc(), false, defaultFlixelPackage));
        EXPECT_EQ(log.warnings(), std::vector<std::wstring>{painted + c.reason + L"."});
        const std::string code = mapClass();
        // A layer written as painted is loaded from CSV with OFF and starting index 0, followed by
        // its own first visible and first collidable tiles.
        EXPECT_NE(code.find("\t\tlayerBack.loadMapFromCSV(csvText(\"back\", \"assets/data/MapCSV_LevelOne_Back.txt\"), "
                            "\"assets/gfx/tiles.png\", 16, 16, OFF, 0, " +
                            std::to_string(back.firstVisible) + ", " + std::to_string(back.firstCollidable) + ");"),
                  std::string::npos)
            << code;
    }
}

TEST_F(HaxeExportTest, StateCode)
{
    // The sprite types show up, in the order added, as an if / else if chain inside a block
    // comment of onAddSprite.
    doc().spriteTypeList.addType()->name = L"Enemy";
    doc().spriteTypeList.addType()->name = L"Coin";
    // The map class is named with its full package path, game.levels.MapLevelOne.
    EXPECT_EQ(generateHaxeStateCode(doc()),
              L"\t//PUT THE FOLLOWING INSIDE YOUR FlxState CLASS (i.e. under 'class PlayState extends FlxState {')\n"
              L"\tvar _map:game.levels.MapLevelOne;\n"
              L"\n"
              L"\toverride public function create():Void {\n"
              L"\t\tsuper.create();\n"
              L"\t\t//Create the map, then add its layers, sprites, background colour and bounds to the state\n"
              L"\t\t_map = new game.levels.MapLevelOne();\n"
              L"\t\t_map.addToState(this, onAddSprite);\n"
              L"\t}\n"
              L"\n"
              L"\tfunction onAddSprite(obj:flixel.FlxSprite):Void {\n"
              L"\t\t/*\n"
              L"\t\tif (Std.isOfType(obj, Enemy)) {\n"
              L"\t\t}\n"
              L"\t\telse if (Std.isOfType(obj, Coin)) {\n"
              L"\t\t}\n"
              L"\t\t*/\n"
              L"\t}\n");
    EXPECT_TRUE(log.records.empty());

    // An invalid Haxe package gives no code and a warning naming it.
    doc().importExport.haxePackage = L"Game";
    EXPECT_EQ(generateHaxeStateCode(doc()), L"");
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"No state code was made. Rename these first:\nHaxe package "
                                                        L"\"Game\" cannot become a package name: start every part "
                                                        L"with a lower-case letter."});
    log.clear();
    // Without layers there is no code either, and a different warning.
    doc().layerList.clear();
    EXPECT_EQ(generateHaxeStateCode(doc()), L"");
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"There are no layers to generate code from."});
}

}  // namespace
