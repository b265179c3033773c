// Builds examples/example.yarb from the images in examples/gfx with the program's own model
// and map-file code. Run from the repository root: build/examples/make_example
#include <cstdio>
#include <cstring>

#include <wx/init.h>

#include "history/DocumentEdits.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "persistence/YarbMapFile.h"

namespace {

// Paints rows of characters into a layer: each character is looked up in `key`
// (a tile number per character, position in the string); '.' leaves the cell alone.
void paintRows(Layer& layer, int top, std::initializer_list<const char*> rows, const char* key)
{
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x] && x < static_cast<int>(layer.matrix.width); ++x) {
            const char* hit = row[x] == '.' ? nullptr : std::strchr(key, row[x]);
            if (hit) layer.matrix.at(x, y).tile = static_cast<uint32_t>(hit - key);
        }
        ++y;
    }
}

// Paints rows of characters with the terrain brush: each '#' joins terrain 0 of the layer, which
// gives it and its neighbours the tiles of the terrain's layout.
void paintTerrain(documentEdits::Target st, Layer& layer, int top, std::initializer_list<const char*> rows)
{
    documentEdits::TerrainStroke stroke(st);
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x] && x < static_cast<int>(layer.matrix.width); ++x)
            if (row[x] == '#') stroke.paint(layer, 0, x, y, true);
        ++y;
    }
    stroke.finish();
}

// The folder of the example map, which its image paths are relative to.
std::wstring exampleFolder()
{
    return workingDirectory() + L"examples/";
}

Layer& addLayer(YarbMap& doc, const wchar_t* name, const wchar_t* tileset, int32_t scroll)
{
    doc.map.baseTileset = AutoPath(tileset, exampleFolder());
    Layer& layer = *doc.layerList.addLayer();
    layer.rename(name);
    layer.scrollFactorX = scroll;
    layer.scrollFactorY = 100;
    return layer;
}

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx(argc, argv);
    initTextLocale();
    YarbMap doc;
    doc.map.name = L"Example";
    doc.map.updateNames();
    doc.map.baseWidth = 40;
    doc.map.baseHeight = 15;
    doc.map.bgColor = {129, 212, 250};
    // "Export all" writes both languages into the example's game folder (Project.xml): the CSV
    // files as its assets, the ActionScript classes and the HaxeFlixel classes in package levels.
    doc.importExport.package = L"levels";
    doc.importExport.csvDirPath = AutoPath(L"data", exampleFolder());
    doc.importExport.as3DirPath = AutoPath(L"as3/levels", exampleFolder());
    doc.importExport.haxeDirPath = AutoPath(L"source", exampleFolder());
    doc.importExport.haxePackage = L"levels";

    // List order is top first: floating rocks painted with the terrain brush, the ground, then
    // the hills and the sky behind it. The rocks' layer comes first, so it is the one the editor
    // opens on.
    Layer& rocks = addLayer(doc, L"Rocks", L"gfx/tiles_terrain.png", 100);
    rocks.firstVisible = 1;
    rocks.firstCollidable = 1;
    Terrain rock;
    rock.name = L"Rock";
    rock.firstTile = 1;  // the 16 tiles of the AUTO layout follow the empty tile 0
    rocks.terrains.push_back(rock);
    UndoHistory history;
    DocumentChoices choices;
    paintTerrain({doc, history, choices}, rocks, 1, {
        "........................................",
        "...####...............#######...........",
        "..######.............##########.........",
        "...###................###..#####........",
        "......................##.....##.........",
    });

    Layer& ground = addLayer(doc, L"Ground", L"gfx/tiles_ground.png", 100);
    ground.isMain = true;
    ground.firstVisible = 1;
    ground.firstCollidable = 1;
    // key: index = tile number ( 1 grass, 2 dirt, 3 stone, 4 brick, 5 water, 6 plank, 7 ladder )
    const char* groundKey = " gdsbwpl";
    paintRows(ground, 5, {
        ".....................................s..",
        ".....................................s..",
        "..............pppppp.................s..",
        "..................l..................s..",
        "......bbb.........l.........pppp.....s..",
        "......bbb.........l..................s..",
        "gggggggggggggggggggggggwwwwwwggggggggggg",
        "dddddddddddddddddddddddddddddddddddddddd",
        "ddddddddsssdddddddddddddddddddddddssdddd",
        "dddddddddddddddddddddddddddddddddddddddd",
    }, groundKey);

    Layer& hills = addLayer(doc, L"Hills", L"gfx/tiles_sky.png", 50);
    hills.firstCollidable = 100;  // scenery only
    // key: 1 sky, 2 cloud, 3 hill top, 4 hill side, 5 mountain
    const char* skyKey = " sctim";
    paintRows(hills, 8, {
        "...ttt.............tttt..........ttt....",
        "..tiiit...........tiiiit........tiiit...",
        ".tiiiiit.........tiiiiiit......tiiiiit..",
        "tiiiiiiit.......tiiiiiiiit....tiiiiiiit.",
    }, skyKey);

    Layer& sky = addLayer(doc, L"Sky", L"gfx/tiles_sky.png", 25);
    sky.firstCollidable = 100;
    for (TileInfo& c : sky.matrix.array) c.tile = 1;
    paintRows(sky, 1, {
        "....c..........c............c...........",
        "...........c..........c...........c.....",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "..mm......m.........mmm........m.....mm.",
    }, skyKey);

    doc.map.baseTileset = AutoPath(L"gfx/tiles_ground.png", exampleFolder());  // for the layers the user adds

    SpriteType& player = *doc.spriteTypeList.addType();
    player.name = L"Player";
    player.createCode = L"%OBJ% = new Player(%X%, %Y%);";
    SpriteType& coin = *doc.spriteTypeList.addType();
    coin.name = L"Coin";
    coin.createCode = L"%OBJ% = new Coin(%X%, %Y%);";
    if (!player.loadFrom(-1, exampleFolder() + L"gfx/player.png") ||
        !coin.loadFrom(-1, exampleFolder() + L"gfx/coin.png"))
        return 1;
    doc.spriteTypeList.updateStripSize();

    ground.addSprite(&player, 2 * 16, 10 * 16);
    for (int x : {15, 16, 17, 18}) ground.addSprite(&coin, x * 16, 6 * 16);
    for (int x : {29, 30}) ground.addSprite(&coin, x * 16, 8 * 16);
    ground.addSprite(&coin, 7 * 16, 8 * 16);

    doc.layerList.updateBounds();
    // A fresh file, without the backup a save over the old one would leave.
    std::remove("examples/example.yarb");
    std::remove("examples/example.yarb.bak");
    const bool saved = saveMap(doc, L"examples/example.yarb");
    std::printf("%s\n", saved ? "examples/example.yarb written" : "saving failed");
    return saved ? 0 : 1;
}
