/*
 * Runs the export program as a child process for the tests and collects what it did. start forks,
 * drops privileges and applies the requested limits in the child, sends its standard output and
 * error to fresh temporary files and execs the program. finish waits for that child, records its
 * exit status and peak memory, reads both files back and removes them. Started carries the pid and
 * file names from one to the other, so each start needs exactly one finish. runExportsTogether
 * starts every run before waiting on any, so the runs overlap.
 */
#include "RunExport.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/AutoPath.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One started run: its process and the files that catch what it prints.
struct Started {
    pid_t pid = -1;
    // mkstemp replaces the trailing six X's in place, so each Started gets its own unique file
    // name.
    std::string outName = "/tmp/yarb-cli-out-XXXXXX";
    std::string errName = "/tmp/yarb-cli-err-XXXXXX";
};

Started start(const std::vector<std::string>& args, const std::wstring& cwd, const std::string& path,
              const RunLimits& limits)
{
    const std::string program = path.empty() ? std::string(YARB_BINARY_DIR "/yarb-export") : path;
    Started s;
    const int outFd = mkstemp(&s.outName[0]);
    const int errFd = mkstemp(&s.errName[0]);
    const std::string dir = toFsPath(cwd);

    // argv[0] is the program path and the list must end with nullptr for execv; the const_casts
    // only satisfy execv's signature.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    s.pid = fork();
    if (s.pid == 0) {
        // Groups are dropped before the gid and the gid before the uid, since after setuid the
        // child could no longer change them; 125, 126 and 127 tell apart a setup failure, a bad
        // folder and a failed exec.
        if (limits.unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (limits.fileSize > 0) {
            // A write past the limit fails with EFBIG instead of ending the program.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{limits.fileSize, limits.fileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        dup2(outFd, 1);
        dup2(errFd, 2);
        // With neither variable set the program has no display to connect to.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (limits.addressSpace > 0) {
            const struct rlimit limit = {limits.addressSpace, limits.addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips flushing stdio buffers copied from the test
        // process.
        _exit(127);
    }
    // The child holds its own copies, so the parent's descriptors are no longer needed.
    close(outFd);
    close(errFd);
    return s;
}

ExportRun finish(const Started& s)
{
    ExportRun run;
    int status = 0;
    struct rusage usage {};
    // A failed fork leaves pid at -1 and skips the wait; a run ended by a signal keeps status -1.
    if (s.pid > 0 && wait4(s.pid, &status, 0, &usage) == s.pid) {
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.peakKiB = usage.ru_maxrss;
    }
    run.out = slurp(s.outName);
    run.err = slurp(s.errName);
    unlink(s.outName.c_str());
    unlink(s.errName.c_str());
    return run;
}

}  // namespace

ExportRun runExport(const std::vector<std::string>& args, const std::wstring& cwd, const std::string& path,
                    const RunLimits& limits)
{
    return finish(start(args, cwd, path, limits));
}

std::vector<ExportRun> runExportsTogether(const std::vector<std::vector<std::string>>& argLists,
                                          const std::wstring& cwd)
{
    std::vector<Started> started;
    // Empty path and default limits: the build binary, unlimited; nothing is awaited until all are
    // started.
    for (const auto& args : argLists) started.push_back(start(args, cwd, "", {}));
    std::vector<ExportRun> runs;
    for (const Started& s : started) runs.push_back(finish(s));
    return runs;
}
