#pragma once
#include <string>

class YarbMap;

// Writes `doc` as a Tiled map (TMX 1.8, orthogonal, fixed size) to `path`: one embedded tileset
// per tileset image, one CSV tile layer per layer in drawing order, one object group per layer
// with sprites, and `yarb.` properties for everything TMX has no place for, so that reading the
// file back gives the same document. Paths are written relative to the file's folder. The file is
// replaced only once complete. Tileset strips converted from a Tiled map are written first
// (YarbMap::writeConvertedImages). Messages go to the log, and a status line says what was
// written; true when the file was written.
bool writeTmx(YarbMap& doc, const std::wstring& path);
