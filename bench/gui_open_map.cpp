// Starting the editor on a map of 4 layers of 1000 x 1000 cells (16-pixel tiles) until its canvas
// shows the map on the screen, against `yarb-export --csv-only` of the same file, in turns; both
// run as programs. Target: the editor within 2 times yarb-export by the wall clock (ratio).
// The canvas counts as drawn when a square of it shows the colour of the map's tiles (every tile
// of the strip has it). Needs a display of its own, without a window manager:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_gui_open_map
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "model/LayerList.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "persistence/YarbMapFile.h"

extern char** environ;

namespace {

constexpr int mapCells = 1000, layerCount = 4, tileSize = 16, tileCount = 16;
constexpr unsigned char tileRed = 201, tileGreen = 13, tileBlue = 77;  // no theme has it
// Inside the canvas wherever the editor window is placed on the left of a 1600 x 1200 screen.
constexpr int probeX = 60, probeY = 240, probeSize = 48;

std::string folder;  // scratch folder of the run, ending with '/'
std::string mapPath;
Display* display = nullptr;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double processorSeconds(const rusage& usage)
{
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

void makeMap()
{
    char tmpl[] = "/tmp/yarb-bench-open-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    folder = std::string(tmpl) + "/";
    wxFileName::Mkdir(folder + "csv");
    wxFileName::Mkdir(folder + "home/.config", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    wxImage strip(tileSize * tileCount, tileSize);
    strip.SetRGB(wxRect(0, 0, strip.GetWidth(), strip.GetHeight()), tileRed, tileGreen, tileBlue);
    const std::string stripPath = folder + "tiles.png";
    if (!strip.SaveFile(stripPath, wxBITMAP_TYPE_PNG)) std::abort();

    YarbMap doc;
    doc.map.name = L"Open";
    doc.map.updateNames();
    doc.map.baseWidth = mapCells;
    doc.map.baseHeight = mapCells;
    doc.map.baseTileset.path = wxString(stripPath).ToStdWstring();
    doc.importExport.csvDirPath.path = wxString(folder + "csv").ToStdWstring();
    std::mt19937 rng(42);
    for (int l = 0; l < layerCount; ++l) {
        Layer* layer = doc.layerList.addLayer();
        for (TileInfo& cell : layer->matrix.array) cell.tile = 1 + rng() % (tileCount - 1);
    }
    mapPath = folder + "open.yarb";
    if (!saveMap(doc, wxString(mapPath).ToStdWstring())) std::abort();
}

pid_t start(const std::string& exe, std::vector<std::string> args)
{
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The editor's settings file goes to the scratch folder, not to the user's.
    const std::string home = "HOME=" + folder + "home", config = "XDG_CONFIG_HOME=" + folder + "home/.config";
    std::vector<std::string> env{home, config};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("HOME=", 0) != 0 && std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Whether the probe square of the screen shows nothing but the tiles' colour.
bool canvasDrawn()
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), probeX, probeY, probeSize, probeSize, AllPlanes,
                              ZPixmap);
    if (!image) return false;
    bool drawn = true;
    for (int y = 0; y < probeSize && drawn; ++y)
        for (int x = 0; x < probeSize && drawn; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            drawn = ((pixel >> 16) & 0xff) == tileRed && ((pixel >> 8) & 0xff) == tileGreen &&
                    (pixel & 0xff) == tileBlue;
        }
    XDestroyImage(image);
    return drawn;
}

void BM_StartUpAgainstExport(benchmark::State& state)
{
    double exportWall = 0, exportCpu = 0, openWall = 0, openCpu = 0;
    double exportBest = 1e9, openBest = 1e9;
    for (auto _ : state) {
        auto t0 = Clock::now();
        pid_t pid = start(YARB_EXPORT_EXECUTABLE, {mapPath, "--csv-only"});
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double exportTime = seconds(Clock::now() - t0);
        exportWall += exportTime;
        exportBest = std::min(exportBest, exportTime);
        exportCpu += processorSeconds(usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("yarb-export failed");
            break;
        }

        t0 = Clock::now();
        pid = start(YARB_EXECUTABLE, {mapPath});
        bool drawn = false;
        while (!(drawn = canvasDrawn()) && seconds(Clock::now() - t0) < 60 && waitpid(pid, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double openTime = seconds(Clock::now() - t0);
        openWall += openTime;
        openBest = std::min(openBest, openTime);
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        openCpu += processorSeconds(usage);
        if (!drawn) {
            state.SkipWithError("the editor never showed the map");
            break;
        }
    }
    const double n = double(state.iterations());
    state.counters["export_s"] = exportWall / n;
    state.counters["editor_s"] = openWall / n;
    state.counters["export_cpu_s"] = exportCpu / n;
    state.counters["editor_cpu_s"] = openCpu / n;
    state.counters["ratio"] = openWall / exportWall;
    state.counters["ratio_best"] = openBest / exportBest;  // steadier on a busy machine
    state.counters["cpu_ratio"] = openCpu / exportCpu;
    state.SetLabel("target: ratio <= 2");
}
BENCHMARK(BM_StartUpAgainstExport)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    ::benchmark::Initialize(&argc, argv);
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "This benchmark needs a display (run it under xvfb-run).\n");
        return 1;
    }
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    makeMap();
    ::benchmark::RunSpecifiedBenchmarks();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    XCloseDisplay(display);
    return 0;
}
