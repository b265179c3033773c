// Writing and reading a Tiled map of 250 x 250 cells in 4 layers (with 200 sprites), next to
// Tiled's own command-line CSV export of the same file, timed in the same run. The ratios are
// printed at the end; both must stay at or below 1. Needs Debian's `tiled` for the reference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"

extern char** environ;

namespace {

// At 250 x 250 cells and 4 layers, each pass writes or reads 250,000 cells.
constexpr uint32_t side = 250;
constexpr int layerCount = 4;
constexpr int tileCount = 64;

// Makes a temporary folder with a tile strip and a sprite image, builds the document, and writes
// map.tmx once for every benchmark to use. The destructor deletes the folder recursively.
struct Scratch {
    std::string dir;
    std::wstring wdir;
    YarbMap doc;

    Scratch()
    {
        // mkdtemp replaces the six X's in place, so the template must be a writable array.
        char tmpl[] = "/tmp/yarb-bench-tmx-XXXXXX";
        dir = mkdtemp(tmpl);
        // wdir ends in a slash, so file names are appended to it directly.
        wdir = wxString::FromUTF8(dir + "/").ToStdWstring();
        // The strip is one 16-pixel tile per index: 16 * 64 = 1024 pixels wide.
        wxImage strip(16 * tileCount, 16);
        strip.SaveFile(wdir + L"tiles.png", wxBITMAP_TYPE_PNG);
        wxImage sprite(16, 16);
        sprite.SaveFile(wdir + L"sprite.png", wxBITMAP_TYPE_PNG);
        SpriteType* type = doc.spriteTypeList.addType();
        type->name = L"Coin";
        type->loadFrom(-1, wdir + L"sprite.png");
        for (int l = 0; l < layerCount; ++l) {
            auto layer = std::make_unique<Layer>(side, side);
            layer->name = L"layer " + std::to_wstring(l);
            layer->tileset.loadFrom(wdir + L"tiles.png");
            for (uint32_t y = 0; y < side; ++y)
                for (uint32_t x = 0; x < side; ++x) layer->matrix.at(x, y).tile = (x * 7 + y * 13 + l) % tileCount;
            // There are 50 sprites per layer, 200 in all, placed at x = 0..784 on row l * 16, each
            // with a property "n" holding its index.
            for (int s = 0; s < 50; ++s) layer->addSprite(type, s * 16, l * 16)->properties[L"n"] = std::to_wstring(s);
            doc.layerList.layers.push_back(std::move(layer));
        }
        writeTmx(doc, wdir + L"map.tmx");  // the file read by Yarb and by Tiled
        // The csv folder has to exist before Tiled writes into it.
        wxFileName::Mkdir(wdir + L"csv", wxS_DIR_DEFAULT, 0);
    }
    ~Scratch() { wxFileName::Rmdir(wdir, wxPATH_RMDIR_RECURSIVE); }
};

Scratch& scratch()
{
    // Built by the first benchmark that calls it, before that benchmark's timed loop starts, and
    // destroyed at program exit.
    static Scratch s;
    return s;
}

void BM_WriteTmx(benchmark::State& state)
{
    Scratch& s = scratch();
    for (auto _ : state)
        if (!writeTmx(s.doc, s.wdir + L"written.tmx")) state.SkipWithError("writing failed");
}
// Wall time: Tiled's work runs in a child process, whose CPU time this process's CPU clock would
// not count, so all three benchmarks are measured alike.
BENCHMARK(BM_WriteTmx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTmx(benchmark::State& state)
{
    Scratch& s = scratch();
    for (auto _ : state) {
        // A new document each time, so each read starts from an empty map.
        YarbMap doc;
        if (!readTmx(s.wdir + L"map.tmx", doc)) state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(doc.layerList.layers.size());
    }
}
BENCHMARK(BM_ReadTmx)->Unit(benchmark::kMillisecond)->UseRealTime();

// Tiled reads the map and writes one CSV file per layer: the reference for both directions.
void BM_TiledCsvExport(benchmark::State& state)
{
    Scratch& s = scratch();
    // These are narrow-character paths, because posix_spawnp takes char arguments.
    const std::string map = s.dir + "/map.tmx", out = s.dir + "/csv/map.csv";
    char runtime[] = "/tmp/yarb-bench-tiled-XXXXXX";
    mkdtemp(runtime);
    // The offscreen platform lets Tiled start without a display. The runtime folder is private to
    // this run.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    setenv("XDG_CONFIG_HOME", runtime, 1);  // Tiled's settings stay out of the user's
    const char* argv[] = {"tiled", "--export-map", "csv", map.c_str(), out.c_str(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // Stops at the first spawn failure, wait failure, death by signal or non-zero exit, so no
        // further iterations run.
        if (posix_spawnp(&pid, "tiled", nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tiled --export-map csv failed (is Debian's tiled installed?)");
            break;
        }
    }
    // Removed after the loop, whether it finished or broke off.
    wxFileName::Rmdir(wxString::FromUTF8(runtime), wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_TiledCsvExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints Yarb's times as fractions of Tiled's (the medians when --benchmark_repetitions asks for
// several runs).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // For each function it keeps the median when repetitions produce one, and otherwise the time
    // of its last run without an error. Adjusted times are in the benchmarks' unit, milliseconds
    // for all three, so their ratio has no unit.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                last_[name] = r.GetAdjustedRealTime();
        }
    }
    // After all runs, prints the write and read times over Tiled's. A pair is skipped when either
    // time is 0, as when Tiled is missing and its run failed.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double tiled = time("BM_TiledCsvExport");
        for (const char* op : {"Write", "Read"}) {
            const double ours = time(std::string("BM_") + op + "Tmx");
            if (ours > 0 && tiled > 0)
                GetOutputStream() << std::string(op) + ": " + std::to_string(ours / tiled) +
                                         " x Tiled's CSV export of the same map (target: at most 1)\n";
        }
    }

private:
    // Prefers the median. It returns 0 for a benchmark that has no recorded time.
    double time(const std::string& name)
    {
        if (median_.count(name)) return median_[name];
        return last_.count(name) ? last_[name] : 0;
    }
    std::map<std::string, double> median_, last_;
};

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    // Keeps wxWidgets messages out of the benchmark output.
    wxLog::EnableLogging(false);
    // The handlers are needed for the PNG files Scratch saves and the TMX code loads.
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
