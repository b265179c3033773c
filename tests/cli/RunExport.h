#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What one run of build/yarb-export did.
struct ExportRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
    long peakKiB = 0;  // the most memory it held at once (resident)
};

// Runs yarb-export (build/yarb-export, or `program`) with `args` in the folder `cwd`, without a
// display; with `addressSpace` above 0, the program may map no more bytes than that.
ExportRun runExport(const std::vector<std::string>& args, const std::wstring& cwd, const std::string& program = "",
                    uint64_t addressSpace = 0);
