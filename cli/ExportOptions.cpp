/*
 * Turns the argument list of yarb-export into ExportOptions fields in one left-to-right pass, and
 * supplies the --help text. A flag sets its bool, a value option copies the next argument into its
 * optional, and the single argument that is not an option becomes the map path. parse stops at the
 * first usage error and puts the message in `error`; fields set before that point stay set. The
 * caller checks help and version itself, since parse only records them.
 */
#include "cli/ExportOptions.h"

#include <wx/intl.h>
#include <wx/string.h>

bool ExportOptions::parse(const std::vector<std::wstring>& args, std::wstring& error)
{
    // Once "--" is seen, every later argument is taken as the map, even one starting with "-", so
    // a map file named "-x.yarb" can be given.
    bool optionsEnded = false;
    bool haveMap = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        // Requiring more than one character lets a lone "-" through as a map path: "yarb-export -"
        // sets mapPath to "-".
        if (!optionsEnded && a.size() > 1 && a[0] == L'-') {
            // The "--" marker is consumed here and never stored as the map.
            if (a == L"--") {
                optionsEnded = true;
                continue;
            }
            if (a == L"--help") {
                help = true;
                continue;
            }
            if (a == L"--version") {
                version = true;
                continue;
            }
            if (a == L"--csv-only") {
                csvOnly = true;
                continue;
            }
            if (a == L"--verbose") {
                verbose = true;
                continue;
            }
            if (a == L"--strict") {
                strict = true;
                continue;
            }
            if (a == L"--haxe-embed") {
                haxeEmbed = true;
                continue;
            }
            // Each value option points target at its field. A repeated option overwrites the
            // earlier value: "--csv-dir a --csv-dir b" leaves csvDir as "b".
            std::optional<std::wstring>* target = nullptr;
            if (a == L"--csv-dir") target = &csvDir;
            else if (a == L"--as3-dir") target = &as3Dir;
            else if (a == L"--state-code") target = &stateCode;
            else if (a == L"--save-as") target = &saveAs;
            else if (a == L"--tmx") target = &tmx;
            else if (a == L"--flixel-package") target = &flixelPackage;
            else if (a == L"--haxe-dir") target = &haxeDir;
            else if (a == L"--haxe-package") target = &haxePackage;
            else if (a == L"--haxe-game-dir") target = &haxeGameDir;
            else if (a == L"--haxe-state-code") target = &haxeStateCode;
            // Any other argument starting with "-" before "--", short forms such as "-h" included,
            // ends the parse as unknown.
            if (!target) {
                error = wxString::Format(_("unknown option %s"), a).ToStdWstring();
                return false;
            }
            // A value option given as the last argument has no value to take. The next argument is
            // taken as it stands, even when it starts with "-", so "--state-code -" stores "-",
            // which means standard output.
            if (i + 1 >= args.size()) {
                error = wxString::Format(_("option %s needs a value"), a).ToStdWstring();
                return false;
            }
            *target = args[++i];
            continue;
        }
        // A second non-option argument is refused, and the message names both paths.
        if (haveMap) {
            error = wxString::Format(_("only one map file can be given (%s and %s)"), mapPath, a).ToStdWstring();
            return false;
        }
        mapPath = a;
        haveMap = true;
    }
    // Only --help or --version lets the parse succeed without a map.
    if (!haveMap && !help && !version) {
        error = _("no map file given").ToStdWstring();
        return false;
    }
    // Combinations are not checked here: for example, --csv-only together with --state-code is
    // accepted, and runExport decides what runs.
    return true;
}

// The whole text goes through _() as one string, so a translation must supply the full block; the
// columns are aligned for a fixed-width terminal.
std::wstring exportUsage()
{
    return _("Usage: yarb-export MAP.yarb [--csv-dir DIR] [--as3-dir DIR] [--csv-only] [--state-code FILE|-]\n"
             "                   [--haxe-dir DIR] [--haxe-package P] [--haxe-game-dir DIR] [--haxe-embed]\n"
             "                   [--haxe-state-code FILE|-] [--save-as OUT.yarb] [--tmx OUT.tmx]\n"
             "                   [--flixel-package NAME] [--strict] [--verbose]\n"
             "\n"
             "Loads a Yarb map and then, in this order, exports it for the game, writes the\n"
             "FlxState code, saves it and writes it as a Tiled map, with the same checks and\n"
             "messages as the editor. MAP can also be a Tiled map (MAP.tmx), read as the editor's\n"
             "\"Open Tiled map\" reads it.\n"
             "\n"
             "  --csv-dir DIR          folder of the layer CSV files for this run instead of the map's;\n"
             "                         created with its parents when it does not exist\n"
             "  --as3-dir DIR          folder of the ActionScript classes for this run instead of the map's;\n"
             "                         created with its parents when it does not exist\n"
             "  --csv-only             export only the layer CSV files (\"Export all, but only CSVs\")\n"
             "  --state-code FILE|-    write the FlxState code to FILE, or to standard output with -\n"
             "  --haxe-dir DIR         folder of the HaxeFlixel classes for this run instead of the map's;\n"
             "                         created with its parents when it does not exist\n"
             "  --haxe-package P       package of the HaxeFlixel classes for this run instead of the map's\n"
             "  --haxe-game-dir DIR    the game's folder (the one holding Project.xml) for this run; it\n"
             "                         must exist. By default the map's, or the nearest folder at or\n"
             "                         above the Haxe folder that holds a Project.xml\n"
             "  --haxe-embed           write the tile data into the HaxeFlixel classes for this run\n"
             "                         instead of reading the CSV files as assets\n"
             "  --haxe-state-code FILE|-\n"
             "                         write the HaxeFlixel state code (a create() override) to FILE,\n"
             "                         or to standard output with -\n"
             "  --save-as OUT.yarb     save the map as OUT.yarb, its paths relative to OUT's folder\n"
             "  --tmx OUT.tmx          write the map as a Tiled map (TMX), its paths relative to OUT's folder\n"
             "  --flixel-package NAME  Flixel package of the generated code; by default org.flixel when a\n"
             "                         file named org_flixel is in the working directory, otherwise\n"
             "                         com.adamatomic.flixel\n"
             "  --strict               exit with status 1 when a warning was reported too\n"
             "  --verbose              also write the diagnostics of loading and saving to standard error\n"
             "  --help                 show this text\n"
             "  --version              show the program's version\n"
             "  --                     end of the options: the next argument is the map\n"
             "\n"
             "Without --state-code, --haxe-state-code, --save-as or --tmx the map is exported (\"Export\n"
             "all\": the ActionScript classes when the map has an AS3 folder, the HaxeFlixel classes when\n"
             "it has a Haxe folder); --csv-dir, --as3-dir, --haxe-dir or --csv-only export it as well.\n"
             "The settings given for this run are not kept in the map (--save-as saves the map's own).\n"
             "Relative paths are taken from the working directory. Messages go to standard error\n"
             "(\"error: \", \"warning: \", \"info: \"); no log file is written.\n"
             "\n"
             "Exit status:\n"
             "  0  everything asked for was done; warnings do not change it (see --strict)\n"
             "  1  an error was reported: a map could not be read, an export was refused or an\n"
             "     output could not be written whole; with --strict, a warning as well\n"
             "  2  usage error\n")
        .ToStdWstring();
}
