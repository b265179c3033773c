#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

#include "interop/TmxProperties.h"

class Layer;

// A layer's terrains, which cells belong to them and "Let the game auto-tile" as properties of its
// Tiled layer, written only for a layer that uses them:
//   yarb.letGameAutoTile              true or false
//   yarb.terrain.<index>.name         the terrain's name
//   yarb.terrain.<index>.layout       AUTO, ALT or FULL (HaxeFlixel's names)
//   yarb.terrain.<index>.firstTile    the block's first tile
//   yarb.terrain.<index>.edge         filled or empty
//   yarb.terrainCells                 runs "row,column,length,terrain" separated by spaces
void writeTerrainProperties(const Layer& layer, TmxPropertyWriter& properties);

// Reads them into the layer (its grid already sized). What is damaged is left out and said in
// `warnings`: a terrain with a damaged field (its cells keep their tiles), the cells when their
// runs are damaged; the tiles are never touched.
void readTerrainProperties(const TmxPropertyMap& properties, Layer& layer, const wxString& mapPath,
                           std::vector<wxString>& warnings);
