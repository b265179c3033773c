#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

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

// Where the Haxe classes go and the game folder their asset ids are relative to.
struct HaxeTarget {
    std::wstring gameFolder;   // absolute, ending with a separator
    std::wstring classFolder;  // the Haxe folder and the package's subfolders, ending with a separator
};

// Everything the Haxe export checks before it writes, except the names: the game folder (the one
// given, else the nearest folder at or above the Haxe folder holding Project.xml), and that every
// file the code names lies inside it. A file in no asset folder of Project.xml gives one warning.
// Reports what stops the export and returns false then.
bool prepareHaxeExport(const YarbMap& doc, HaxeTarget& target);
// Writes the classes for a prepared target (creating the package's folders).
bool writeHaxeClasses(YarbMap& doc, const HaxeTarget& target, OutputBatch* batch = nullptr);

// The nearest folder at or above `folder` holding a file Project.xml, ending with a separator;
// empty when there is none.
std::wstring findHaxeGameFolder(const std::wstring& folder);
// The asset id of `file` in a game: its path relative to `gameFolder`, with forward slashes;
// empty when the file lies outside the folder.
std::wstring haxeAssetId(const std::wstring& file, const std::wstring& gameFolder);
// The folders a Project.xml declares as assets (<assets path="..."/>, at any depth), made
// absolute against the file's folder and ending with a separator. False, with the reason in
// `problem`, when the file cannot be read as XML.
bool projectAssetFolders(const std::wstring& projectXml, std::vector<std::wstring>& folders, wxString& problem);

// The class files: "<baseClassName>.hx" and "Map<identifierName>.hx" in the package's folder.
std::wstring haxeBaseClassFilePath(const YarbMap& doc);
std::wstring haxeMapClassFilePath(const YarbMap& doc);
