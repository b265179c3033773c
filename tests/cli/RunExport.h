#pragma once
#include <string>
#include <vector>

// What one run of build/yarb-export did.
struct ExportRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs yarb-export (build/yarb-export, or `program`) with `args` in the folder `cwd`, without a
// display.
ExportRun runExport(const std::vector<std::string>& args, const std::wstring& cwd, const std::string& program = "");
