// Layer::resize on a 1000 x 1000 grid: a shift that keeps the size, and a crop.
#include <benchmark/benchmark.h>

#include "model/Layer.h"

// The layer is built once, outside the loop, so each iteration resizes the grid left by the
// iteration before.
static void BM_LayerShift(benchmark::State& state)
{
    Layer layer(1000, 1000);
    for (auto _ : state) {
        layer.resize(3, -2, -1, -1);
        benchmark::DoNotOptimize(layer.matrix.array.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
    // The rate with kInvert reports elapsed seconds over iterations × 1e6 cells, e.g. 3 ms per
    // resize gives 3e-9, printed as 3n, that is 3 ns per cell.
    state.counters["ns_per_cell"] = benchmark::Counter(double(state.iterations()) * 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayerShift)->Unit(benchmark::kMillisecond);

static void BM_LayerCrop(benchmark::State& state)
{
    for (auto _ : state) {
        // A new full grid is needed each time, because the crop changes the layer; building it is
        // paused so only resize is timed.
        state.PauseTiming();
        Layer layer(1000, 1000);
        state.ResumeTiming();
        layer.resize(0, 0, 600, 700);
        benchmark::DoNotOptimize(layer.matrix.array.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
    state.counters["ns_per_cell"] = benchmark::Counter(double(state.iterations()) * 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayerCrop)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
