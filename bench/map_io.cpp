// Saving and loading maps of 4 layers of 250 x 250 and of 1000 x 1000 cells with 500 sprites,
// by the program's own writer and reader against the archive library's (what the program
// used before), in the same run. Files live on a memory file system where there is one
// (/dev/shm), so that saving, which ends with fsync, is timed without the disk. The big case
// runs once per run. The heap is counted while loading: its peak above what was in use before,
// as a multiple of what the loaded document keeps.
// The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "persistence/XmlArchive.h"
#include "support/ReferenceWriter.h"

// Heap accounting: every allocation of the process goes through these.
namespace {

// Counts usable sizes as malloc_usable_size reports them, so each block's rounding is included,
// not only the bytes asked for; atomic because any thread may allocate.
std::atomic<size_t> heapInUse{0};
// The highest heapInUse since BM_Load last set it to the use before a load.
std::atomic<size_t> heapPeak{0};

// Adds the block's usable size, then raises heapPeak to the new total; the compare-exchange
// retries while another thread changed the peak, and stops once the stored peak is at least now,
// so it never lowers the peak.
void allocated(void* p)
{
    if (!p) return;
    const size_t now = heapInUse += malloc_usable_size(p);
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void released(void* p)
{
    // The usable size is read while the block is still allocated, before it goes back to the C
    // library.
    if (p) heapInUse -= malloc_usable_size(p);
}

}  // namespace

extern "C" {
// The C library's own allocator entry points; the malloc family defined below replaces the
// library's for the whole process and passes each call to these.
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    allocated(p);
    return p;
}
void free(void* p)
{
    released(p);
    __libc_free(p);
}
void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    allocated(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    // The old block's size must be read before the call, since the block may be moved or freed by
    // it.
    const size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    // On success, or when n == 0 frees the old block, the old size comes off and the result goes
    // on (a null result is ignored); a failed realloc with n > 0 leaves the old block and the
    // count as they were.
    if (p || n == 0) {
        heapInUse -= before;
        allocated(p);
    }
    return p;
}
void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    allocated(p);
    return p;
}
void* aligned_alloc(size_t alignment, size_t n)
{
    // Routed through memalign so the block is counted like any other.
    return memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    void* p = memalign(alignment, n);
    // On failure *out is left untouched and the error is returned, not set in errno.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n)
{
    // Aligned to the page size sysconf reports, e.g. 4096 bytes.
    return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}
}

namespace {

using xmlarchive::serialization::Engine;

// BM_Load counts a load that gives another number of layers as failed.
constexpr int layerCount = 4;
constexpr int spriteCount = 500;

std::string scratchFolder()
{
    // Built once, on the first call: /dev/shm when it is a directory, else /tmp; mkdtemp creates a
    // folder of a unique name, and failure aborts since nothing could be written. The trailing
    // slash lets file names be appended.
    static const std::string folder = [] {
        struct stat st;
        std::string tmpl = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
        tmpl += "/yarb-bench-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }();
    return folder;
}

std::wstring wide(const std::string& s)
{
    return wxString::FromUTF8(s).ToStdWstring();
}

// A map of `side` x `side` cells in each layer, written once by the program's writer.
struct Scratch {
    std::string folder = scratchFolder();
    // path is written once by the constructor and read by BM_Load; target is overwritten on every
    // BM_Save iteration, so the file being loaded never changes.
    std::wstring path, target;
    YarbMap doc;

    explicit Scratch(uint32_t side)
    {
        const std::wstring wdir = wide(folder);
        path = wdir + L"map-" + std::to_wstring(side) + L".yarb";
        target = wdir + L"saved-" + std::to_wstring(side) + L".yarb";
        // Blank images: a strip 16 tiles of 16 pixels wide and one 16 x 16 sprite, matching the
        // tile numbers 0 to 15 used below.
        wxImage(16 * 16, 16).SaveFile(wdir + L"tiles.png", wxBITMAP_TYPE_PNG);
        wxImage(16, 16).SaveFile(wdir + L"sprite.png", wxBITMAP_TYPE_PNG);

        // Fixed seed, so both engines and every run work on the same cells and sprites.
        std::mt19937 rng(42);
        doc.map.baseWidth = static_cast<int32_t>(side);
        doc.map.baseHeight = static_cast<int32_t>(side);
        doc.map.baseTileset.set(wdir + L"tiles.png");
        std::vector<SpriteType*> types;
        for (int t = 0; t < 10; ++t) {
            SpriteType* type = doc.spriteTypeList.addType();
            type->name = L"Type" + std::to_wstring(t);
            type->createCode = L"new Type" + std::to_wstring(t) + L"(x, y)";
            type->loadFrom(0, wdir + L"sprite.png");
            types.push_back(type);
        }
        for (int l = 0; l < layerCount; ++l) {
            Layer* layer = doc.layerList.addLayer();
            layer->rename(L"Layer " + std::to_wstring(l));
            layer->tileset.loadFrom(wdir + L"tiles.png");
            for (TileInfo& c : layer->matrix.array) {
                c.tile = rng() % 16;
                // About one cell in eight also gets a uid below 100.
                if (rng() % 8 == 0) c.uid = rng() % 100;
            }
        }
        auto layer = doc.layerList.layers.begin();
        // The iterator wraps to the first layer at the end, so the 500 sprites go to the 4 layers
        // in turn, 125 each, every fifth one with a speed property.
        for (int s = 0; s < spriteCount; ++s, ++layer) {
            if (layer == doc.layerList.layers.end()) layer = doc.layerList.layers.begin();
            Sprite* sp = (*layer)->addSprite(types[rng() % types.size()], rng() % 8192, rng() % 8192);
            if (s % 5 == 0) sp->properties[L"speed"] = std::to_wstring(s);
        }
        // Written by the program's writer for both loaders to read; failure aborts because no load
        // could run.
        if (!xmlarchive::serialization::saveXML("YarbMap", path, doc)) std::abort();
    }
    ~Scratch()
    {
        // The images are shared by every map, so ScratchMaps removes them instead.
        for (const std::wstring& f : {path, target, target + L".bak"}) std::remove(wxString(f).utf8_string().c_str());
    }
};

// The maps made so far; the folder goes with them at exit.
struct ScratchMaps {
    // Keyed by side, so each size is built once and then shared by both benchmarks and both
    // engines.
    std::map<uint32_t, std::unique_ptr<Scratch>> maps;
    ~ScratchMaps()
    {
        for (auto& [side, s] : maps) {
            std::remove((s->folder + "tiles.png").c_str());
            std::remove((s->folder + "sprite.png").c_str());
        }
        // Clearing runs each Scratch destructor, removing the map files, so the folder is empty
        // before rmdir.
        maps.clear();
        ::rmdir(scratchFolder().c_str());
    }
};

Scratch& scratch(uint32_t side)
{
    static ScratchMaps scratchMaps;
    auto& s = scratchMaps.maps[side];
    // The first call for a side builds and writes its map; the benchmarks call this before their
    // timed loop.
    if (!s) s = std::make_unique<Scratch>(side);
    return *s;
}

int64_t fileSize(const std::wstring& path)
{
    struct stat st;
    // Gives 0 when stat fails, so the byte rate then reads as zero.
    return ::stat(wxString(path).utf8_string().c_str(), &st) == 0 ? st.st_size : 0;
}

// Args: the side of the layers, the engine (0: the program's, 1: the archive library's).
void BM_Save(benchmark::State& state)
{
    Scratch& s = scratch(static_cast<uint32_t>(state.range(0)));
    // Argument 1 selects the archive library's engine, any other value the program's.
    const Engine engine = state.range(1) ? Engine::reference : Engine::fast;
    for (auto _ : state)
        if (!(engine == Engine::fast ? xmlarchive::serialization::saveXML("YarbMap", s.target, s.doc)
                                     : xmlarchive::serialization::reference::saveXML("YarbMap", s.target, s.doc)))
            state.SkipWithError("save failed");
    // The size of the last file written stands for every iteration.
    state.SetBytesProcessed(state.iterations() * fileSize(s.target));
}

void BM_Load(benchmark::State& state)
{
    Scratch& s = scratch(static_cast<uint32_t>(state.range(0)));
    const Engine engine = state.range(1) ? Engine::reference : Engine::fast;
    double peakOverDocument = 0, documentBytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse;
        // Resetting the peak to the current use makes heapPeak - before the rise during this load
        // alone.
        heapPeak = before;
        auto doc = std::make_unique<YarbMap>();
        if (!xmlarchive::serialization::loadXML("YarbMap", s.path, *doc, nullptr, {}, engine) ||
            doc->layerList.size() != layerCount)
            state.SkipWithError("load failed");
        state.PauseTiming();
        // Read while doc is alive: the heap the loaded document keeps. E.g. 40 MiB kept and a peak
        // 70 MiB above before gives 1.75. Only the last iteration's values are reported.
        documentBytes = static_cast<double>(heapInUse - before);
        peakOverDocument = static_cast<double>(heapPeak - before) / documentBytes;
        // Freeing the document is paused too, so only the load is timed.
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileSize(s.path));
    state.counters["document_MiB"] = documentBytes / (1 << 20);
    state.counters["heap_peak_x_document"] = peakOverDocument;
}

// ArgsProduct gives runs named BM_Save/250/0 and BM_Save/250/1, the names RatioReporter looks up.
BENCHMARK(BM_Save)->ArgsProduct({{250}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->ArgsProduct({{250}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->ArgsProduct({{1000}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->ArgsProduct({{1000}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints, after the table, how many times faster the program's writer and reader are than
// the archive library's on the same map, and the heap while loading.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Of the aggregates only the median is kept; each value is stored under the run's full
            // name.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            // Real time per iteration in the run's unit; the runs compared share milliseconds, so
            // each ratio has no unit.
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            const auto heap = r.counters.find("heap_peak_x_document");
            if (heap != r.counters.end()) heap_[r.benchmark_name()] = heap->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::string text;
        char line[200];
        for (const char* side : {"250", "1000"}) {
            for (const char* op : {"Save", "Load"}) {
                const std::string base = std::string("BM_") + op + "/" + side + "/";
                // find gives 0 for a run that did not happen, e.g. one left out by a filter, and
                // then no line is printed. E.g. 50 ms by the archive library and 4 ms by the
                // program prints 12.5 x.
                const double fast = find(times_, base + "0"), reference = find(times_, base + "1");
                if (fast > 0 && reference > 0) {
                    std::snprintf(line, sizeof line, "%s %s x %s x 4: %.1f x faster than the archive library (target: at least 10)\n",
                                  op, side, side, reference / fast);
                    text += line;
                }
            }
            for (const char* engine : {"0", "1"}) {
                // Engine 0 is the program's reader, 1 the archive library's, as the benchmark
                // arguments choose.
                const double heap = find(heap_, std::string("BM_Load/") + side + "/" + engine);
                if (heap > 0) {
                    std::snprintf(line, sizeof line, "Heap while loading %s x %s x 4 (%s): %.2f x the document (target: at most 2)\n",
                                  side, side, engine[0] == '0' ? "the program" : "the archive library", heap);
                    text += line;
                }
            }
        }
        GetOutputStream().write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    // By the name's start: the full name goes on with the options ("/real_time").
    static double find(const std::map<std::string, double>& values, const std::string& prefix)
    {
        // The slash after the prefix makes the last argument match whole, so BM_Load/250/1 cannot
        // match a run whose argument is 10; the first match in name order is returned.
        for (const auto& [name, value] : values)
            if (name.rfind(prefix + "/", 0) == 0) return value;
        return 0;
    }
    std::map<std::string, double> times_, heap_;
};

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    wxLog::EnableLogging(false);
    // The PNG handler is needed for the images Scratch saves.
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    // Replaces the default console reporter: it prints the same table, then the ratios in
    // Finalize.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
