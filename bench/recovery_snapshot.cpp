// Recovery snapshots of a map of 4 layers of 1000 x 1000 cells with 500 sprites: the pause of
// the main thread while the document is captured (at most 50 ms is the aim), the worker's time
// to write the snapshot (compressing it and writing it to disk with fsync, in a folder under
// /tmp) and the snapshot's size, and reading it back. Two kinds of cells: "painted" (areas of
// one tile with scattered details, as levels are drawn) and "noise" (every cell a random tile,
// the worst case for the size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>

#include "model/AutoPath.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "recovery/CellBuffer.h"
#include "recovery/Recovery.h"
#include "recovery/SnapshotFile.h"

namespace {

constexpr uint32_t side = 1000;
constexpr int layerCount = 4;
constexpr int spriteCount = 500;

std::unique_ptr<YarbMap> makeMap(bool noise)
{
    auto doc = std::make_unique<YarbMap>();
    std::mt19937 rng(42);
    std::vector<SpriteType*> types;
    for (int t = 0; t < 10; ++t) {
        SpriteType* type = doc->spriteTypeList.addType();
        type->name = L"Type" + std::to_wstring(t);
        type->createCode = L"new Type" + std::to_wstring(t) + L"(x, y)";
        types.push_back(type);
    }
    for (int l = 0; l < layerCount; ++l) {
        Layer* layer = doc->layerList.addLayer();
        layer->rename(L"Layer " + std::to_wstring(l));
        layer->resize(0, 0, side, side);
        uint32_t uid = 1;
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x) {
                TileInfo& c = layer->matrix.at(x, y);
                if (noise) {
                    c.tile = rng() % 16;
                    if (rng() % 8 == 0) c.uid = rng() % 100;
                } else {
                    // Areas of 50 x 50 cells filled at once, with a painted detail here and there.
                    c.tile = (x / 50 + y / 50 * 3) % 6;
                    c.uid = (x / 50 + y / 50 * 20) + 1;
                    if (rng() % 40 == 0) {
                        c.tile = 6 + rng() % 10;
                        c.uid = ++uid;
                    }
                }
            }
    }
    auto layer = doc->layerList.layers.begin();
    for (int s = 0; s < spriteCount; ++s, ++layer) {
        if (layer == doc->layerList.layers.end()) layer = doc->layerList.layers.begin();
        Sprite* sp = (*layer)->addSprite(types[rng() % types.size()], rng() % 8192, rng() % 8192);
        if (s % 5 == 0) sp->properties[L"speed"] = std::to_wstring(s);
    }
    return doc;
}

YarbMap& map(bool noise)
{
    static std::unique_ptr<YarbMap> maps[2];
    if (!maps[noise]) maps[noise] = makeMap(noise);
    return *maps[noise];
}

const char* kindName(bool noise)
{
    return noise ? "noise" : "painted";
}

std::wstring scratchRoot()
{
    static const std::wstring root = [] {
        std::string tmpl = "/tmp/yarb-bench-recovery-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        return wxString::FromUTF8(tmpl).ToStdWstring();
    }();
    return root;
}

// Cold: the cells are copied into new memory (the first capture of a map when nothing prepared
// memory for it); warm: into the memory of the capture before, as every later capture does.
void BM_Capture(benchmark::State& state)
{
    const YarbMap& doc = map(state.range(0) != 0);
    const bool cold = state.range(1) != 0;
    state.SetLabel(std::string(kindName(state.range(0) != 0)) + (cold ? " cold" : " warm"));
    recovery::capture(doc, L"", {}, 0).reset();
    for (auto _ : state) {
        auto c = recovery::capture(doc, L"/home/designer/game/level.yarb", {}, 100);
        benchmark::DoNotOptimize(c);
        state.PauseTiming();
        c.reset();  // the worker lets go of it, not the main thread
        if (cold) recovery::limitPool(0);
        state.ResumeTiming();
    }
}

void BM_Encode(benchmark::State& state)
{
    const auto c = recovery::capture(map(state.range(0) != 0), L"", {}, 100);
    state.SetLabel(kindName(state.range(0) != 0));
    std::string bytes;
    for (auto _ : state) {
        if (!recovery::encodeSnapshot(*c, bytes)) state.SkipWithError("out of memory");
    }
    state.counters["snapshot_MB"] = double(bytes.size()) / 1e6;
}

// What the worker does for one snapshot: compress it, write it with fsync, write its description.
void BM_Write(benchmark::State& state)
{
    std::wstring problem;
    auto session = recovery::Session::open(scratchRoot(), problem);
    if (!session) {
        state.SkipWithError("no session");
        return;
    }
    state.SetLabel(kindName(state.range(0) != 0));
    const YarbMap& doc = map(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto c = recovery::capture(doc, L"", {}, 100);
        state.ResumeTiming();
        const recovery::WriteResult r = session->write(*c);
        if (r.outcome != recovery::WriteOutcome::written) state.SkipWithError("not written");
    }
    session->removeSnapshot();
}

void BM_Restore(benchmark::State& state)
{
    const std::wstring root = scratchRoot() + L"/restore-" + std::to_wstring(state.range(0));
    std::wstring problem;
    {
        auto session = recovery::Session::open(root, problem);
        if (!session || session->write(*recovery::capture(map(state.range(0) != 0), L"", {}, 100)).outcome !=
                            recovery::WriteOutcome::written) {
            state.SkipWithError("not written");
            return;
        }
    }
    const auto entries = recovery::findSnapshots(root, false);
    state.SetLabel(kindName(state.range(0) != 0));
    for (auto _ : state) {
        YarbMap restored;
        if (entries.empty() || !recovery::restore(entries[0], restored, problem)) state.SkipWithError("not restored");
    }
    for (const auto& e : entries) recovery::forget(e);
    ::rmdir(wxString(root).utf8_string().c_str());
}

BENCHMARK(BM_Capture)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    wxLog::EnableLogging(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::rmdir(wxString(scratchRoot()).utf8_string().c_str());
    return 0;
}
