#pragma once
#include <optional>
#include <string>
#include <vector>

// The command line of yarb-export.
struct ExportOptions {
    std::wstring mapPath;
    std::optional<std::wstring> csvDir;
    std::optional<std::wstring> as3Dir;
    std::optional<std::wstring> stateCode;  // "-" for standard output
    std::optional<std::wstring> saveAs;
    std::optional<std::wstring> tmx;  // a Tiled map to write
    std::optional<std::wstring> flixelPackage;
    // The HaxeFlixel export settings for this run instead of the map's.
    std::optional<std::wstring> haxeDir;
    std::optional<std::wstring> haxePackage;
    std::optional<std::wstring> haxeGameDir;
    bool haxeEmbed = false;
    std::optional<std::wstring> haxeStateCode;  // "-" for standard output
    bool csvOnly = false;
    bool verbose = false;  // diagnostics to standard error too
    bool strict = false;   // warnings fail the run too
    bool help = false;
    bool version = false;

    // Export runs unless only other actions were asked for; a folder or --csv-only asks for it too.
    bool runExport() const
    {
        return (!stateCode && !haxeStateCode && !saveAs && !tmx) || csvOnly || csvDir || as3Dir || haxeDir;
    }

    // Reads the arguments (without the program name). On a usage error returns false and says why.
    bool parse(const std::vector<std::wstring>& args, std::wstring& error);
};

// The text printed by --help.
std::wstring exportUsage();
