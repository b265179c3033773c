#pragma once
#include <string>

class OutputBatch;
class YarbMap;

// Where the classic Flixel keeps its classes; later versions use "org.flixel".
constexpr wchar_t defaultFlixelPackage[] = L"com.adamatomic.flixel";

// The ActionScript 3 classes of a map, importing the Flixel classes from `flixelPackage`
// ("org.flixel"). With a batch, the file replaces the previous one when the batch commits.
bool exportAS3BaseClass(const YarbMap& doc, const std::wstring& path, const std::wstring& flixelPackage,
                        OutputBatch* batch = nullptr);
bool exportAS3MapClass(YarbMap& doc, const std::wstring& path, const std::wstring& flixelPackage,
                       OutputBatch* batch = nullptr);

// The code a game's FlxState needs to create the map and add its layers and sprites.
std::wstring generateLayerCode(const YarbMap& doc);
