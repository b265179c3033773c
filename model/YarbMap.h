#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "model/AutoPath.h"
#include "model/ConvertedImages.h"
#include "model/DocumentChange.h"
#include "model/LayerList.h"
#include "model/SpriteType.h"

struct Color8 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    bool operator==(const Color8& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct MapSettings {
    std::wstring name = L"New map";
    int32_t baseWidth = 20;
    int32_t baseHeight = 10;
    AutoPath baseTileset;
    uint32_t screenPxWidth = 320;
    uint32_t screenPxHeight = 240;
    Color8 bgColor;
    std::wstring identifierName = L"NewMap";

    // Recomputes identifierName from name.
    void updateNames();
};

struct ImportExport {
    AutoPath csvDirPath;
    AutoPath as3DirPath;
    std::wstring package;
    bool useBaseClass = true;
    std::wstring baseClassName = L"MapBase";
    std::wstring csvFilenameFormat;
    std::wstring as3FilenameFormat;
    // HaxeFlixel classes: written by "Export all" when the Haxe folder is set. The game folder
    // (the one holding the game's Project.xml) is found from the Haxe folder when empty.
    AutoPath haxeDirPath;
    std::wstring haxePackage;
    AutoPath haxeGameDirPath;
    bool haxeEmbedTileData = false;

    // Every Haxe setting is at its default: the map file keeps the first version of this class.
    bool haxeAtDefaults() const
    {
        return haxeDirPath.empty() && haxePackage.empty() && haxeGameDirPath.empty() && !haxeEmbedTileData;
    }
};

// The document.
class YarbMap {
public:
    MapSettings map;
    LayerList layerList{this};
    ImportExport importExport;
    SpriteTypeList spriteTypeList;
    std::wstring customCode;
    std::map<std::wstring, std::wstring> customValues;
    uint32_t uidCounter = 1;
    // Tileset strips converted from a Tiled map, kept here until they are written (not saved in
    // the map file).
    ConvertedImages convertedImages;
    // Where the changes made to this map are announced; the document that owns the map listens.
    DocumentChangeSink changes;

    YarbMap();
    YarbMap(const YarbMap&) = delete;
    YarbMap& operator=(const YarbMap&) = delete;
};

// File name of a layer's CSV export: "MapCSV_<map>_<layer>.txt".
std::wstring layerCsvFileName(const YarbMap& doc, const Layer& layer);
