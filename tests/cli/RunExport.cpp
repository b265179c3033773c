#include "RunExport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/AutoPath.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ExportRun runExport(const std::vector<std::string>& args, const std::wstring& cwd, const std::string& path,
                    uint64_t addressSpace)
{
    const std::string program = path.empty() ? std::string(YARB_BINARY_DIR "/yarb-export") : path;
    char outName[] = "/tmp/yarb-cli-out-XXXXXX";
    char errName[] = "/tmp/yarb-cli-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    const std::string dir = toFsPath(cwd);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    ExportRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        dup2(outFd, 1);
        dup2(errFd, 2);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (addressSpace > 0) {
            const struct rlimit limit = {addressSpace, addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.peakKiB = usage.ru_maxrss;
    }
    close(outFd);
    close(errFd);
    run.out = slurp(outName);
    run.err = slurp(errName);
    unlink(outName);
    unlink(errName);
    return run;
}
