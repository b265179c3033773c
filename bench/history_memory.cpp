// Memory the undo history holds after 100 large steps on a 1000 x 1000 layer (16 MB of cells):
// resizes through the layer options, and removals of whole layers. The history drops its oldest
// steps past UndoHistory::defaultMemoryLimit (256 MiB), so the memory held levels off
// instead of growing with every step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <wx/init.h>
#include <wx/log.h>

#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChoices.h"
#include "model/ProcessEnvironment.h"  // initTextLocale
#include "model/YarbMap.h"

namespace {

constexpr int steps = 100;
constexpr double mib = 1024.0 * 1024.0;

// A document of its own: the history goes before the layers its steps point to.
struct Document {
    YarbMap map;
    UndoHistory history;
    DocumentChoices choices;
    documentEdits::Target edits() { return {map, history, choices}; }
};
std::unique_ptr<Document> document;

void report(benchmark::State& state, size_t peakSteps)
{
    const UndoHistory& history = document->history;
    state.counters["held_MiB"] = double(history.memoryUsed) / mib;
    state.counters["peak_MiB"] = double(history.peakMemory) / mib;
    state.counters["limit_MiB"] = double(history.memoryLimit) / mib;
    state.counters["steps_kept"] = double(history.actions.size());
    state.counters["most_steps_kept"] = double(peakSteps);
}

Layer* bigLayer()
{
    document.reset();
    document = std::make_unique<Document>();
    document->map.map.baseWidth = 1000;
    document->map.map.baseHeight = 1000;
    return documentEdits::addLayer(document->edits());
}

}  // namespace

static void BM_HundredResizesOfABigLayer(benchmark::State& state)
{
    size_t mostSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Layer* layer = bigLayer();
        state.ResumeTiming();
        Document& st = *document;
        for (int i = 0; i < steps; ++i) {
            documentEdits::LayerOptions o;
            o.name = layer->name;
            o.width = 1000 + (i % 2 == 0 ? 1 : 0);  // every step keeps a whole grid
            o.height = 1000;
            documentEdits::applyLayerOptions(st.edits(), layer, o);
            mostSteps = std::max(mostSteps, st.history.actions.size());
        }
    }
    report(state, mostSteps);
    state.SetItemsProcessed(state.iterations() * steps);
    document.reset();
}
BENCHMARK(BM_HundredResizesOfABigLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_HundredRemovalsOfBigLayers(benchmark::State& state)
{
    size_t mostSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bigLayer();
        state.ResumeTiming();
        Document& st = *document;
        for (int i = 0; i < steps; ++i) {
            Layer* layer = documentEdits::addLayer(st.edits());
            documentEdits::removeLayer(st.edits(), layer);  // the step keeps the whole layer
            mostSteps = std::max(mostSteps, st.history.actions.size());
        }
    }
    report(state, mostSteps);
    state.SetItemsProcessed(state.iterations() * steps);
    document.reset();
}
BENCHMARK(BM_HundredRemovalsOfBigLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    wxLog::EnableLogging(false);  // the layers have no tileset to load
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
