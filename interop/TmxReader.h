#pragma once
#include <string>

class YarbMap;

// Reads the Tiled map (TMX) at `path` into `doc`, a new document: orthogonal maps of a fixed
// size, their tile layers (layer groups flattened), object groups (as sprites of the layer below
// them), embedded and external (TSX) tilesets, and the properties a Yarb-written map keeps the rest
// of its document in. A tileset that is no one-row strip of square tiles is cut into a strip that
// stays in `doc` (YarbMap::convertedImages) under a path of its own beside the map, to be written
// when something needs it on disk: reading writes no file.
// Every message goes to the log. Returns false when the map is refused: `doc` is then only
// partly filled and must be dropped.
bool readTmx(const std::wstring& path, YarbMap& doc);
