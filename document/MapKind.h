#pragma once
#include <wx/string.h>

// The kinds of files the editor opens as maps, told by the file's name.
enum class MapKind { none, yarb, tiled };

// A Yarb map (".yarb", or its ".yarb.bak" backup), a Tiled map (".tmx") or neither, whatever the case of the letters.
MapKind mapKindOf(const wxString& path);
