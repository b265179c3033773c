#pragma once
#include <string>

class OutputBatch;
class YarbMap;

// The HaxeFlixel classes of a map: "<base class>.hx" and "Map<identifierName>.hx" in the package's
// folder under the Haxe folder (doc.importExport.haxeDirPath). Asset ids (CSV files, tileset and
// sprite images) are paths relative to the game folder. Names are checked before any file is
// written; problems are reported through the log. With a batch, the files replace the previous
// ones when the batch commits. True when every file was written.
bool exportHaxeClasses(YarbMap& doc, OutputBatch* batch = nullptr);

// The code a game's FlxState needs in Haxe: a create() override that builds the map and adds it
// to the state. Empty, with a message in the log, when the map cannot give one.
std::wstring generateHaxeStateCode(const YarbMap& doc);
