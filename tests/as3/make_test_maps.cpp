// Writes the game project that the ActionScript compile test exports into: tileset and sprite
// images, the output folders and two maps that use every part of the generated code.
//   make_test_maps ROOT  ->  ROOT/levelone.yarb (package levels, base class)
//                            ROOT/castle.yarb   (top-level package, no base class)
//                            ROOT/hostile.yarb  (odd but valid names, quotes in keys and paths)
//                            ROOT/stranger.tmx  (another editor's Tiled map)
#include <cstdio>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "persistence/YarbMapFile.h"
#include "support/GameFolder.h"

using namespace gameFolder;

namespace {

// The layer bounds are brought up to date before each save.
bool save(YarbMap& doc, const std::wstring& rel)
{
    doc.layerList.updateBounds();
    return saveMap(doc, at(rel));
}

// A map in package levels with a base class, 12 by 6 tiles. It has three layers: a scrolled and
// offset back layer with sprites, a main middle layer with one tile, and a front layer with its
// own tileset and a doubled blank in its name.
bool levelOne()
{
    YarbMap doc;
    doc.map.name = L"level one";
    doc.map.updateNames();
    doc.map.baseWidth = 12;
    doc.map.baseHeight = 6;
    doc.map.baseTileset.set(at(L"gfx/tiles.png"));
    doc.map.bgColor = {0, 128, 10};
    doc.importExport.package = L"levels";
    doc.importExport.useBaseClass = true;
    doc.importExport.as3DirPath.set(at(L"src/levels"));
    doc.importExport.csvDirPath.set(at(L"data/csv"));

    SpriteType* enemy = spriteType(doc, L"Enemy", L"%OBJ% = new Enemy(%X%, %Y%);", L"gfx/enemy.png");
    // The coin's creation code adds a second statement after the constructor and has no closing
    // semicolon.
    SpriteType* coin = spriteType(doc, L"Coin", L"%OBJ% = new Coin(%X%, %Y%); %OBJ%.scrollFactor.x = 0.5",
                                  L"gfx/coin.png");

    Layer* back = doc.layerList.addLayer();
    back->rename(L"far back");
    back->pxOffsetX = -64;
    back->scrollFactorX = 50;
    back->scrollFactorY = 33;
    // The properties cover a whole number, a quoted string, a decimal and an empty value.
    back->addSprite(enemy, 16, 32)->properties = {
        {L"health", L"3"}, {L"label", L"\"big\""}, {L"speed", L"1.5"}, {L"unused", L""}};
    back->addSprite(coin, -8, 40);

    Layer* middle = doc.layerList.addLayer();
    middle->rename(L"middle");
    middle->isMain = true;
    middle->firstCollidable = 3;
    middle->firstVisible = 2;
    // The main layer's only nonzero tile.
    middle->matrix.at(2, 3).tile = 3;

    Layer* front = doc.layerList.addLayer();
    // Two blanks inside the name.
    front->rename(L"front  row");
    front->pxOffsetY = 8;
    front->tileset.loadFrom(at(L"gfx/props.png"));
    front->addSprite(coin, 100, 20)->properties = {{L"value", L"10"}};

    // Custom code with tabs and line breaks. Of the custom values, one is quoted, one is an
    // expression and one is empty.
    doc.customCode = L"\t\t\tvar count:int = 0;\n\t\t\tfor each (var l:FlxTilemap in allLayers)\n\t\t\t\tcount++;\n"
                     L"\t\t\treturn count;";
    doc.customValues = {{L"gravity", L"9.8"},
                        {L"title", L"\"Level One\""},
                        {L"spawn", L"new FlxPoint(16, 32)"},
                        {L"z", L""}};
    return save(doc, L"levelone.yarb");
}

// A map in the top-level package (empty) without a base class, 8 by 5 tiles, exporting into src
// and src/maps/csv.
bool castle()
{
    YarbMap doc;
    doc.map.name = L"castle keep";
    doc.map.updateNames();
    doc.map.baseWidth = 8;
    doc.map.baseHeight = 5;
    doc.map.baseTileset.set(at(L"src/gfx/castle.png"));
    doc.importExport.package = L"";
    doc.importExport.useBaseClass = false;
    doc.importExport.as3DirPath.set(at(L"src"));
    doc.importExport.csvDirPath.set(at(L"src/maps/csv"));

    SpriteType* bat = spriteType(doc, L"Bat", L"%OBJ% = new Bat(%X%, %Y%);", L"gfx/enemy.png");
    // The door's creation code has no closing semicolon.
    SpriteType* door = spriteType(doc, L"Door", L"%OBJ% = new Door(%X%, %Y%)", L"gfx/coin.png");

    doc.layerList.addLayer()->rename(L"far clouds");
    Layer* walls = doc.layerList.addLayer();
    walls->rename(L"walls");
    walls->addSprite(bat, 48, 16);
    // A property with an empty name beside a normal one.
    walls->addSprite(door, 0, 64)->properties = {{L"target", L"\"levelTwo\""}, {L"", L"ignored"}};
    Layer* sky = doc.layerList.addLayer();
    sky->rename(L"sky");
    sky->scrollFactorX = 0;
    // Scroll factors of 0 on both axes.
    sky->scrollFactorY = 0;

    doc.customCode = L"\t\t\treturn param;";
    doc.customValues = {{L"music", L"\"castle.mp3\""}, {L"empty", L""}};
    return save(doc, L"castle.yarb");
}

// Names a stranger's map may hold that still make code: a leading digit after a prefix, $ and _,
// quotes, backslashes and line breaks in keys and paths, characters past 8 bits.
bool hostile()
{
    YarbMap doc;
    doc.map.name = L"2nd level";
    doc.map.updateNames();
    doc.map.baseWidth = 6;
    doc.map.baseHeight = 4;
    // A quote, a backslash and a slash in the tileset path; main makes the matching folder and
    // writes the picture there.
    doc.map.baseTileset.set(at(L"gfx/we\"ird\\/tiles.png"));
    doc.importExport.package = L"";
    doc.importExport.useBaseClass = true;
    // A base class name with $ and _ that still makes a class name.
    doc.importExport.baseClassName = L"$Base_2";
    doc.importExport.as3DirPath.set(at(L"src"));
    doc.importExport.csvDirPath.set(at(L"src/we\"ird\\csv"));

    // A sprite type name with quotes, a blank and parentheses.
    SpriteType* boss = spriteType(doc, L"Enemy \"boss\" (v2)", L"%OBJ% = new Bat(%X%, %Y%);", L"gfx/enemy.png");
    Layer* row = doc.layerList.addLayer();
    row->rename(L"1st row");
    row->addSprite(boss, 4, 8)->properties = {
        {L"a\"] = 1; evil(); obj[\"b", L"1"}, {L"two\nlines", L"\"x\""}, {L"back\\slash", L"2"}};
    doc.layerList.addLayer()->rename(L"$money  layer_2");
    // One key with a quote and a backslash, and one with a character past 8 bits (U+20AC).
    doc.customValues = {{L"k\"ey\\", L"3"}, {L"\u20acuro", L"4"}};
    return save(doc, L"hostile.yarb");
}

// A Tiled map of another editor: objects of a class that is no class name, properties of every type.
bool stranger()
{
    // Written byte for byte: a 3 by 2 map of 16-pixel tiles with one map property, a four-tile
    // strip of 64 by 16, a CSV layer of six cells and an object group. Its first object has a type
    // holding quotes and statement text, plus string, multi-line, int, float, bool and color
    // properties.
    const char* text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"16\" "
        "tileheight=\"16\" infinite=\"0\">\n"
        " <properties><property name=\"yarb.export.useBaseClass\" type=\"bool\" value=\"false\"/></properties>\n"
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"4\">"
        "<image source=\"gfx/tiles.png\" width=\"64\" height=\"16\"/></tileset>\n"
        " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2,3,4,1,2</data></layer>\n"
        " <objectgroup id=\"2\" name=\"things\">\n"
        "  <object id=\"1\" type=\"a&quot;] = 1; evil(); obj[&quot;b\" x=\"16\" y=\"0\"><properties>\n"
        "   <property name=\"say &quot;hi&quot;\" value=\"a&quot;; evil(); &quot;\"/>\n"
        "   <property name=\"lines\">one\ntwo\\</property>\n"
        "   <property name=\"hp\" type=\"int\" value=\"12\"/>\n"
        "   <property name=\"speed\" type=\"float\" value=\"1.5\"/>\n"
        "   <property name=\"on\" type=\"bool\" value=\"true\"/>\n"
        "   <property name=\"tint\" type=\"color\" value=\"#ff102030\"/>\n"
        "  </properties></object>\n"
        "  <object id=\"2\" type=\"Bat\" x=\"0\" y=\"16\"/>\n"
        " </objectgroup>\n"
        "</map>\n";
    return writeText(L"stranger.tmx", text);
}

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    // Exits with 2 for a wrong argument count or a failed wx start. Otherwise the exit is 0 only
    // when all four maps are written.
    if (argc != 2 || !wx.IsOk()) {
        std::fputs("usage: make_test_maps ROOT\n", stderr);
        return 2;
    }
    wxLog::SetLogLevel(wxLOG_Message);  // errors and warnings show, debug records do not
    // Every image handler is added so that the PNG pictures can be written.
    wxInitAllImageHandlers();
    setRoot(argv[1]);
    // All folders are made before any picture or map is written, including the two with a quote
    // and a backslash that the hostile map names.
    for (const wchar_t* f :
         {L"gfx", L"src/levels", L"src/gfx", L"src/maps/csv", L"data/csv", L"gfx/we\"ird\\", L"src/we\"ird\\csv"})
        folder(f);
    // Each picture gets a width and a height. tiles.png at 64 by 16 holds four 16-pixel tiles,
    // which is what the stranger map's tileset declares.
    png(L"gfx/tiles.png", 64, 16);
    png(L"gfx/we\"ird\\/tiles.png", 32, 16);
    png(L"gfx/props.png", 80, 16);
    png(L"src/gfx/castle.png", 48, 8);
    png(L"gfx/enemy.png", 32, 16);
    png(L"gfx/coin.png", 8, 8);
    // && stops at the first map that fails, so the maps after it are not written.
    return levelOne() && castle() && hostile() && stranger() ? 0 : 1;
}
