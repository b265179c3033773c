// Builds a small HaxeFlixel game project and exports maps into it with "Export all", for the
// test game in tests/haxe/game to compile and run against the stubs in tests/haxe/stubs.
//   make_haxe_maps ROOT TILED_FIXTURES
//     ROOT/Project.xml              declares the asset folder "assets"
//     ROOT/assets/...               images, the layer CSV files, a Tiled map
//     ROOT/source/levels/           "level one" (package levels), the layer data read from CSV
//     ROOT/source/embedded/         the same map with its tile data in the code
//     ROOT/source/CastleBase.hx ... "castle keep" (top-level package, another base class name,
//                                   the game folder given)
//     ROOT/source/tiled/            a map read from a Tiled file (converted strips, tile objects)
//     ROOT/source/ghost/            a map whose CSV asset is then removed
//     ROOT/source/terrains/         a map of terrain layers the game auto-tiles (AUTO, ALT, FULL)
//     ROOT/source/painted/          the same map with the tiles as painted
//     ROOT/source/Play*.hx          a FlxState per map made of its state code
#include <cstdio>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "export/HaxeExport.h"
#include "interop/TmxReader.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "support/GameFolder.h"
#include "support/TerrainShape.h"

using namespace gameFolder;

namespace {

// The state code inside a FlxState subclass, as its first comment says.
bool wrapStateCode(const YarbMap& doc, const std::wstring& cls)
{
    const std::wstring code = generateHaxeStateCode(doc);
    if (code.empty()) return false;
    const std::string text = "package;\n\nclass " + wxString(cls).ToStdString() + " extends flixel.FlxState {\n" +
                             wxString(code).ToStdString(wxConvUTF8) + "}\n";
    return writeText(L"source/" + cls + L".hx", text);
}

bool exportMap(YarbMap& doc, const std::wstring& stateClass)
{
    doc.importExport.csvDirPath.set(at(L"assets/data"));
    doc.importExport.haxeDirPath.set(at(L"source"));
    return exportAll(doc, false, defaultFlixelPackage) && wrapStateCode(doc, stateClass);
}

// Three tile layers with parallax and offsets, a hidden one, first visible and collidable tiles
// other than 1, sprites with and without creation code and image, per-sprite and custom values.
bool levelOne(bool embed)
{
    YarbMap doc;
    doc.map.name = L"level one";
    doc.map.updateNames();
    doc.map.baseWidth = 12;
    doc.map.baseHeight = 6;
    doc.map.baseTileset.set(at(L"assets/gfx/tiles.png"));
    doc.map.bgColor = {0, 128, 10};
    doc.importExport.haxePackage = embed ? L"embedded" : L"levels";
    doc.importExport.haxeEmbedTileData = embed;

    SpriteType* enemy = spriteType(doc, L"Enemy", L"%OBJ% = new Enemy(%X%, %Y%);", L"assets/gfx/enemy.png");
    SpriteType* coin = spriteType(doc, L"Coin", L"%OBJ% = new Coin(%X%, %Y%); %OBJ%.scrollFactor.set(0.5, 1) ",
                                  L"assets/gfx/coin.png");
    SpriteType* gem = spriteType(doc, L"Gem", L"", L"assets/gfx/coin.png");
    SpriteType* marker = spriteType(doc, L"Marker", L"", L"");

    Layer* back = doc.layerList.addLayer();
    back->rename(L"far back");
    back->pxOffsetX = -64;
    back->scrollFactorX = 50;
    back->scrollFactorY = 33;
    back->matrix.at(0, 0).tile = 1;
    back->matrix.at(11, 5).tile = 3;
    back->addSprite(enemy, 16, 32)->properties = {
        {L"health", L"3"}, {L"label", L"\"big \\\"one\\\"\""}, {L"speed", L"1.5"}, {L"unused", L""}};
    back->addSprite(coin, -8, 40);

    Layer* middle = doc.layerList.addLayer();
    middle->rename(L"middle");
    middle->isMain = true;
    middle->firstVisible = 2;
    middle->firstCollidable = 3;
    middle->matrix.at(2, 3).tile = 3;
    middle->matrix.at(3, 3).tile = 2;
    middle->matrix.at(4, 3).tile = 1;

    Layer* fog = doc.layerList.addLayer();
    fog->rename(L"fog");
    fog->hidden = true;
    fog->pxOffsetY = -16;
    fog->resize(0, 0, 4, 3);
    fog->matrix.at(3, 2).tile = 2;

    Layer* front = doc.layerList.addLayer();
    front->rename(L"front  row");
    front->pxOffsetY = 8;
    front->tileset.loadFrom(at(L"assets/gfx/props.png"));
    front->resize(0, 0, 20, 8);
    front->matrix.at(19, 7).tile = 4;
    front->addSprite(gem, 100, 20)->properties = {{L"ID", L"10"}, {L"yarb.name", L"left out"}};
    front->addSprite(marker, 48, 64);

    doc.customCode = L"\t\tvar count = 0;\n\t\tfor (l in allLayers)\n\t\t\tcount++;\n\t\treturn count;";
    doc.customValues = {{L"gravity", L"9.8"},
                        {L"title", L"\"Level \\\"One\\\"\""},
                        {L"spawn", L"new flixel.math.FlxPoint(16, 32)"},
                        {L"z", L""}};
    return exportMap(doc, embed ? L"PlayEmbedded" : L"PlayLevelOne");
}

// The top-level package, a base class of another name, the game folder given, no sprites, no
// custom code, and both languages written by the same export.
bool castle()
{
    YarbMap doc;
    doc.map.name = L"castle keep";
    doc.map.updateNames();
    doc.map.baseWidth = 8;
    doc.map.baseHeight = 5;
    doc.map.baseTileset.set(at(L"assets/gfx/castle.png"));
    doc.map.bgColor = {255, 255, 255};
    doc.importExport.baseClassName = L"CastleBase";
    doc.importExport.haxeGameDirPath.set(root);
    doc.importExport.as3DirPath.set(at(L"as3"));
    doc.layerList.addLayer()->rename(L"walls");
    Layer* sky = doc.layerList.addLayer();
    sky->rename(L"sky");
    sky->scrollFactorX = 0;
    sky->scrollFactorY = 0;
    sky->matrix.at(7, 4).tile = 5;
    return exportMap(doc, L"PlayCastle");
}

bool tiled(const std::wstring& fixtures)
{
    for (const wchar_t* f : {L"atlas.tmx", L"terrain.tsx", L"terrain.png", L"props.png", L"water.png", L"coin.png",
                             L"key.png"})
        if (!wxCopyFile(fixtures + L"/atlas/" + f, at(L"assets/tiled/") + f)) return false;
    YarbMap doc;
    if (!readTmx(at(L"assets/tiled/atlas.tmx"), doc)) return false;
    doc.importExport.haxePackage = L"tiled";
    return exportMap(doc, L"PlayTiled");
}

bool ghost()
{
    YarbMap doc;
    doc.map.name = L"ghost";
    doc.map.updateNames();
    doc.map.baseTileset.set(at(L"assets/gfx/tiles.png"));
    doc.importExport.haxePackage = L"ghost";
    doc.layerList.addLayer()->rename(L"lost layer");
    if (!exportMap(doc, L"PlayGhost")) return false;
    return wxRemoveFile(at(L"assets/data/MapCSV_Ghost_LostLayer.txt"));
}

// Terrain layers of each layout, their blocks at the strip's start and further along, and a layer
// the game cannot auto-tile (a tile painted with the pencil), exported for the game to auto-tile
// and as painted: the game must show the same.
bool terrains(bool autoTile)
{
    YarbMap doc;
    doc.map.name = L"terrains";
    doc.map.updateNames();
    doc.map.baseWidth = 9;
    doc.map.baseHeight = 7;
    doc.map.baseTileset.set(at(L"assets/gfx/terrain.png"));
    doc.importExport.haxePackage = autoTile ? L"terrains" : L"painted";
    doc.importExport.haxeEmbedTileData = !autoTile;
    const struct {
        const wchar_t* name;
        TerrainLayout layout;
        uint32_t firstTile;
        std::vector<std::string> shape;
    } layers[] = {
        {L"grass", TerrainLayout::flixelAuto, 1,
         {"#........", "..####...", "..#..#..#", "..####..#", "......###", "#........", "##......#"}},
        // Tile 0 is never drawn as painted, so this block at the strip's start has no lone cell; the
        // middle of the cross has every corner open, and the last one in the game's order counts.
        {L"cave", TerrainLayout::flixelAlt, 0,
         {"####.....", "####..#..", "##.#.###.", "####..#..", ".........", "..#####..", "..##.##.."}},
        {L"water", TerrainLayout::blob47, 17,
         {"#########", "#.......#", "#.#####.#", "#.#.#.#.#", "#.#####.#", "#.......#", "####.####"}},
        {L"mixed", TerrainLayout::flixelAuto, 1, {"", ".###", ".###"}},
    };
    Layer* layer = nullptr;
    for (const auto& l : layers) {
        layer = doc.layerList.addLayer();
        layer->rename(l.name);
        layer->terrains = {Terrain{l.name, l.layout, l.firstTile}};
        layer->letGameAutoTile = autoTile;
        paintTerrainShape(*layer, 0, l.shape);
    }
    layer->matrix.at(0, 0).tile = 30;
    return exportMap(doc, autoTile ? L"PlayTerrains" : L"PlayPainted");
}

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    if (argc != 3 || !wx.IsOk()) {
        std::fputs("usage: make_haxe_maps ROOT TILED_FIXTURES\n", stderr);
        return 2;
    }
    wxLog::SetLogLevel(wxLOG_Message);  // errors and warnings show, debug records do not
    wxInitAllImageHandlers();
    setRoot(argv[1]);
    const std::wstring fixtures = wxString::FromUTF8(argv[2]).ToStdWstring();
    for (const wchar_t* f : {L"assets/gfx", L"assets/data", L"assets/tiled", L"source", L"as3"}) folder(f);
    if (!writeText(L"Project.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project>\n"
                                   "\t<app title=\"Yarb test\" main=\"Main\" />\n"
                                   "\t<classpath name=\"source\" />\n\t<assets path=\"assets\" />\n</project>\n"))
        return 1;
    png(L"assets/gfx/tiles.png", 64, 16);
    png(L"assets/gfx/props.png", 40, 8);
    png(L"assets/gfx/castle.png", 48, 8);
    png(L"assets/gfx/enemy.png", 32, 16);
    png(L"assets/gfx/coin.png", 8, 8);
    png(L"assets/gfx/terrain.png", 512, 8);
    return levelOne(false) && levelOne(true) && castle() && tiled(fixtures) && ghost() && terrains(true) &&
                   terrains(false)
               ? 0
               : 1;
}
