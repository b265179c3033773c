#pragma once
#include <string>

class YarbMap;

// A document that uses every field a map file keeps (apart from per-cell patterns, fill ids and
// empty flags): six layers of three tile sizes, shared and missing tilesets, hidden and shifted
// layers, parallax, terrains and their cells, sprites with properties, two sprite types of one name,
// custom code and values and export settings with the HaxeFlixel ones. Images go to root/gfx, export
// folders are root/out/csv, root/out/as3 and root/out/haxe/source (game folder root/out/haxe).
void buildRichMap(YarbMap& doc, const std::wstring& root);
