#pragma once
#include <string>

class YarbMap;

// "Export all" (csvOnly false) and "Export all, but only CSVs" (csvOnly true) of the
// Import/Export tab: checks the output folders held by the document, then writes the ActionScript
// base class (when the document uses one) and map class when the AS3 folder is set, the HaxeFlixel
// classes when the Haxe folder is set (with neither set, the AS3 folder is asked for as ever), and
// every layer's CSV file under their fixed names.
// The files replace the previous ones together once every one is complete: after any failure all
// previous files stay as they were. The full export first writes the tileset strips converted
// from a Tiled map, which the classes embed; the CSV-only export needs none.
// The classes import the Flixel classes from `flixelPackage`. Refused folders and failed files are
// reported through the log; true when every file was written.
bool exportAll(YarbMap& doc, bool csvOnly, const std::wstring& flixelPackage);

// A folder is valid for export when the path is not empty and names an existing directory.
bool isValidExportFolder(const std::wstring& path);

// Where the export puts the class files: "<baseClassName>.as" and "Map<identifierName>.as" in the AS3 folder.
std::wstring baseClassFilePath(const YarbMap& doc);
std::wstring mapClassFilePath(const YarbMap& doc);

// "org.flixel" when a file named org_flixel is in `folder`, else "com.adamatomic.flixel".
std::wstring flixelPackageFor(const std::wstring& folder);
