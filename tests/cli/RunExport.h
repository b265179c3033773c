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

// Limits a run works under.
struct RunLimits {
    uint64_t fileSize = 0;      // bytes a file may grow to (RLIMIT_FSIZE, as on a full disk); 0: no limit
    bool unprivileged = false;  // a test running as root runs the program as "nobody"
    uint64_t addressSpace = 0;  // bytes the program may map; 0: no limit
};

// Runs yarb-export (build/yarb-export, or `program`) with `args` in the folder `cwd`, without a
// display.
ExportRun runExport(const std::vector<std::string>& args, const std::wstring& cwd, const std::string& program = "",
                    const RunLimits& limits = {});
// Starts one run per argument list at once in the folder `cwd` and waits for all of them.
std::vector<ExportRun> runExportsTogether(const std::vector<std::vector<std::string>>& argLists,
                                          const std::wstring& cwd);
