#pragma once
#include <string>
#include <vector>

// The editor's command line, read in main() before the toolkit starts, so --help and --version
// work without a display.
struct CommandLine {
    std::wstring mapPath;  // empty: start on a new map
    bool help = false;
    bool version = false;
    bool debugConsole = false;  // diagnostics to the debug console in this run

    // Reads the arguments (without the program name). The first argument that is no option is
    // the map; any further ones are ignored. On a usage error returns false and says why.
    bool parse(const std::vector<std::wstring>& args, std::wstring& error);
};

// The text printed by yarb --help.
std::wstring editorUsage();
