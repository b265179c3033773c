// Writes the game project that the ActionScript compile test exports into: tileset and sprite
// images, the output folders and two maps that use every part of the generated code.
//   make_test_maps ROOT  ->  ROOT/levelone.yarb (package levels, base class)
//                            ROOT/castle.yarb   (top-level package, no base class)
#include <cstdio>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "model/EditingState.h"

namespace {

std::wstring root;

std::wstring at(const std::wstring& rel)
{
    return root + rel;
}

void folder(const std::wstring& rel)
{
    wxFileName::Mkdir(at(rel), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

void png(const std::wstring& rel, int w, int h)
{
    wxImage img(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) img.SetRGB(x, y, (x * 37) & 0xFF, (y * 53) & 0xFF, (x / h * 70) & 0xFF);
    img.SaveFile(at(rel), wxBITMAP_TYPE_PNG);
}

SpriteType* spriteType(YarbMap& doc, const wchar_t* name, const std::wstring& code, const std::wstring& image)
{
    SpriteType* t = doc.spriteTypeList.addType();
    t->name = name;
    t->createCode = code;
    t->loadFrom(0, at(image));
    return t;
}

bool save(YarbMap& doc, const std::wstring& rel)
{
    editingState().baseDirectory = root;
    doc.layerList.updateBounds();
    return doc.saveTo(at(rel));
}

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
    SpriteType* coin = spriteType(doc, L"Coin", L"%OBJ% = new Coin(%X%, %Y%); %OBJ%.scrollFactor.x = 0.5",
                                  L"gfx/coin.png");

    Layer* back = doc.layerList.addLayer();
    back->rename(L"far back");
    back->pxOffsetX = -64;
    back->scrollFactorX = 50;
    back->scrollFactorY = 33;
    back->addSprite(enemy, 16, 32)->properties = {
        {L"health", L"3"}, {L"label", L"\"big\""}, {L"speed", L"1.5"}, {L"unused", L""}};
    back->addSprite(coin, -8, 40);

    Layer* middle = doc.layerList.addLayer();
    middle->rename(L"middle");
    middle->isMain = true;
    middle->firstCollidable = 3;
    middle->firstVisible = 2;
    middle->matrix.at(2, 3).tile = 3;

    Layer* front = doc.layerList.addLayer();
    front->rename(L"front  row");
    front->pxOffsetY = 8;
    front->tileset.loadFrom(at(L"gfx/props.png"));
    front->addSprite(coin, 100, 20)->properties = {{L"value", L"10"}};

    doc.customCode = L"\t\t\tvar count:int = 0;\n\t\t\tfor each (var l:FlxTilemap in allLayers)\n\t\t\t\tcount++;\n"
                     L"\t\t\treturn count;";
    doc.customValues = {{L"gravity", L"9.8"},
                        {L"title", L"\"Level One\""},
                        {L"spawn", L"new FlxPoint(16, 32)"},
                        {L"z", L""}};
    return save(doc, L"levelone.yarb");
}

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
    SpriteType* door = spriteType(doc, L"Door", L"%OBJ% = new Door(%X%, %Y%)", L"gfx/coin.png");

    doc.layerList.addLayer()->rename(L"far clouds");
    Layer* walls = doc.layerList.addLayer();
    walls->rename(L"walls");
    walls->addSprite(bat, 48, 16);
    walls->addSprite(door, 0, 64)->properties = {{L"target", L"\"levelTwo\""}, {L"", L"ignored"}};
    Layer* sky = doc.layerList.addLayer();
    sky->rename(L"sky");
    sky->scrollFactorX = 0;
    sky->scrollFactorY = 0;

    doc.customCode = L"\t\t\treturn param;";
    doc.customValues = {{L"music", L"\"castle.mp3\""}, {L"empty", L""}};
    return save(doc, L"castle.yarb");
}

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    if (argc != 2 || !wx.IsOk()) {
        std::fputs("usage: make_test_maps ROOT\n", stderr);
        return 2;
    }
    wxLog::SetLogLevel(wxLOG_Message);  // errors and warnings show, debug records do not
    wxInitAllImageHandlers();
    resetEditingState();
    root = wxFileName::DirName(wxString::FromUTF8(argv[1])).GetFullPath().ToStdWstring();
    for (const wchar_t* f : {L"gfx", L"src/levels", L"src/gfx", L"src/maps/csv", L"data/csv"}) folder(f);
    png(L"gfx/tiles.png", 64, 16);
    png(L"gfx/props.png", 80, 16);
    png(L"src/gfx/castle.png", 48, 8);
    png(L"gfx/enemy.png", 32, 16);
    png(L"gfx/coin.png", 8, 8);
    return levelOne() && castle() ? 0 : 1;
}
