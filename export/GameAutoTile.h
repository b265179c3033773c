#pragma once
#include <string>

#include <wx/string.h>

#include "model/Terrain.h"

class Layer;

// A layer whose tiles the game's own auto-tiling picks: the Haxe export then writes only which
// cells belong to its terrain. That is right only when HaxeFlixel's rules give exactly the
// painted tiles: one terrain, the map's edge counted as filled, tiles 1 and up visible and solid
// (auto-tiling forces both), and no cell the rules would drop or change.

// Whether the game may auto-tile `layer`; when not, `reason` says why (one sentence part).
bool gameAutoTiles(const Layer& layer, wxString* reason = nullptr);

// HaxeFlixel's auto-tile mode for a layout: AUTO, ALT or FULL.
const wchar_t* flixelAutoTileMode(TerrainLayout layout);
