/*
 * Builds a test document for the interop tests by first writing six strip images under root/gfx,
 * then setting map-wide, custom and export fields, then adding four sprite types and six layers.
 * Layers come from a local helper that loads the tileset when given a path and fills every cell
 * with a repeating tile pattern. The images must be written before any loadFrom call, since those
 * calls read them from disk. Bounds are updated only once the last layer is in.
 */
#include "RichMap.h"

#include <memory>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "model/YarbMap.h"
#include "support/TerrainShape.h"
#include "support/TestFiles.h"

namespace {

// Appends a w x h layer to doc and returns it. If the tileset fails to load, the test is marked
// failed, but the layer is still added.
Layer* addLayer(YarbMap& doc, const std::wstring& name, uint32_t w, uint32_t h, const std::wstring& tileset)
{
    auto layer = std::make_unique<Layer>(w, h);
    layer->name = name;
    if (!tileset.empty()) {
        EXPECT_TRUE(layer->tileset.loadFrom(tileset));
    }
    // Clamping the count to at least 1 keeps the modulo below from dividing by zero when the
    // tileset has no tiles.
    const uint32_t count = layer->tileset.tileCount > 0 ? uint32_t(layer->tileset.tileCount) : 1;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) layer->matrix.at(x, y).tile = tileset.empty() ? 0 : (x + 2 * y) % count;
    layer->updateNames();
    doc.layerList.layers.push_back(std::move(layer));
    return doc.layerList.layers.back().get();
}

}  // namespace

void buildRichMap(YarbMap& doc, const std::wstring& root)
{
    // wxPATH_MKDIR_FULL also creates missing parents, such as out/ for out/csv.
    for (const wchar_t* d : {L"gfx", L"maps", L"out/csv", L"out/as3"})
        wxFileName::Mkdir(root + d, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    writeStripPng(root + L"gfx/ground.png", 64, 16);
    writeStripPng(root + L"gfx/sky.png", 96, 16);
    writeStripPng(root + L"gfx/terrain.png", 64 * 16, 16);
    writeStripPng(root + L"gfx/big.png", 64, 32);
    writeStripPng(root + L"gfx/hero.png", 48, 16);
    writeStripPng(root + L"gfx/coin.png", 10, 12);

    doc.map.name = L"Level one";
    doc.map.updateNames();
    doc.map.baseWidth = 12;
    doc.map.baseHeight = 8;
    doc.map.baseTileset.set(root + L"gfx/ground.png");
    doc.map.screenPxWidth = 400;
    doc.map.screenPxHeight = 300;
    doc.map.bgColor = Color8{12, 34, 56};
    doc.customCode = L"var a:int = 1;\nvar b:String = \"<&>\";";
    doc.customValues = {{L"speed", L"3"}, {L"title", L"\"Hi <&> 'there'\""}};
    doc.uidCounter = 7;
    ImportExport& ie = doc.importExport;
    ie.csvDirPath.set(root + L"out/csv");
    ie.as3DirPath.set(root + L"out/as3");
    ie.package = L"game.levels";
    ie.useBaseClass = false;
    ie.baseClassName = L"LevelBase";
    ie.csvFilenameFormat = L"csv format";
    ie.as3FilenameFormat = L"as3 format";
    ie.haxeDirPath.set(root + L"out/haxe/source");
    ie.haxePackage = L"levels.forest";
    ie.haxeGameDirPath.set(root + L"out/haxe");
    ie.haxeEmbedTileData = true;

    SpriteType* hero = doc.spriteTypeList.addType();
    hero->name = L"Hero";
    hero->createCode = L"%OBJ% = new Hero(%X%, %Y%);";
    // Hero uses tile index 2 of its strip. Coin uses -1, the index the fixture tests expect for an
    // image taken whole.
    EXPECT_TRUE(hero->loadFrom(2, root + L"gfx/hero.png"));
    SpriteType* coin = doc.spriteTypeList.addType();
    coin->name = L"Coin";
    coin->createCode = L"%OBJ% = new Coin(%X%, %Y%);";
    EXPECT_TRUE(coin->loadFrom(-1, root + L"gfx/coin.png"));
    // Neither bigCoin nor door is given an image.
    SpriteType* bigCoin = doc.spriteTypeList.addType();  // a second type of the same name
    bigCoin->name = L"Coin";
    bigCoin->createCode = L"%OBJ% = new BigCoin(%X%, %Y%);";
    SpriteType* door = doc.spriteTypeList.addType();
    door->name = L"Door";
    doc.spriteTypeList.updateStripSize();

    Layer* front = addLayer(doc, L"front deco", 10, 6, root + L"gfx/ground.png");
    front->hidden = true;
    front->pxOffsetX = -40;
    front->pxOffsetY = 8;
    front->scrollFactorX = 50;
    front->scrollFactorY = 25;
    front->firstVisible = 0;
    front->firstCollidable = 3;
    // addSprite returns the new sprite, so its properties can be set in the same statement.
    front->addSprite(bigCoin, 5, 6)->properties[L"value"] = L"10";
    Layer* main = addLayer(doc, L"Main", 12, 8, root + L"gfx/ground.png");
    main->isMain = true;
    // Names and sizes that Tiled objects had come back as they went.
    main->addSprite(hero, 16, 32)->properties = {{L"health", L"3"}, {L"name", L"Bob & \"Al\""},
                                                 {L"yarb.name", L"player one"}};
    // The two coins share one type. Only the first carries a size of its own.
    main->addSprite(coin, 48, 64)->properties = {{L"yarb.width", L"20"}, {L"yarb.height", L"24"}};
    main->addSprite(coin, 60, 64);
    main->addSprite(door, -8, 100)->properties = {{L"yarb.name", L"exit"}, {L"yarb.width", L"32"},
                                                  {L"yarb.height", L"48"}};
    // Terrains of every layout and edge on a strip of their own, one with a name Tiled must keep.
    Layer* cover = addLayer(doc, L"ground cover", 12, 8, root + L"gfx/terrain.png");
    cover->terrains = {Terrain{L"grass", TerrainLayout::flixelAuto, 1},
                      Terrain{L"deep & \"wet\"", TerrainLayout::blob47, 2, TerrainEdge::empty},
                      Terrain{L"rock", TerrainLayout::flixelAlt, 0}};
    paintTerrainShape(*cover, 0, {"###", "#.#", "###"});
    paintTerrainShape(*cover, 1, {"", "", "", "", "##.##", ".####"}, 6);
    cover->letGameAutoTile = true;
    Layer* sky = addLayer(doc, L"sky", 20, 4, root + L"gfx/sky.png");
    sky->scrollFactorX = 33;
    sky->scrollFactorY = 150;
    addLayer(doc, L"big", 3, 2, root + L"gfx/big.png");
    // An empty tileset path skips loading, so this layer keeps an unloaded tileset and all-zero
    // cells.
    addLayer(doc, L"empty", 2, 2, L"");
    // Called after the last push_back, because layers are appended to the vector directly.
    doc.layerList.updateBounds();
}
