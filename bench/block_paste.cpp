// Copying a 1000 x 1000 block of a layer, pasting it through the history and undoing the paste,
// set against a plain loop that writes every cell of the block once, timed in the same run:
// ratio_to_loop = (copy + paste + undo) / loop. The clipboard's round trip through the X server
// is not part of it.
#include <algorithm>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "history/EditorActionBlock.h"
#include "history/EditorActionQueue.h"
#include "model/Layer.h"
#include "model/TileBlock.h"

namespace {

constexpr uint32_t side = 1000;

// CPU time of this thread: the figures stay comparable on a machine shared with other work.
double nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Best of several runs of the plain loop over the block's cells of a layer, in nanoseconds.
double plainLoopNs(Layer& layer)
{
    TileInfo value;
    value.tile = 3;
    double best = 1e300;
    for (int run = 0; run < 20; ++run) {
        value.uid = static_cast<uint32_t>(run);
        const double start = nowNs();
        for (uint32_t y = 0; y < side; ++y) {
            TileInfo* row = layer.matrix.array.data() + size_t(y) * layer.matrix.width;
            for (uint32_t x = 0; x < side; ++x) row[x] = value;
        }
        benchmark::DoNotOptimize(layer.matrix.array.data());
        benchmark::ClobberMemory();
        best = std::min(best, nowNs() - start);
    }
    return best;
}

}  // namespace

// A block of the top-left corner of a 1200 x 1200 layer pasted 150 cells further right and down.
static void BM_CopyPasteUndo(benchmark::State& state)
{
    Layer layer(1200, 1200);
    for (size_t i = 0; i < layer.matrix.array.size(); ++i) layer.matrix.array[i].tile = uint32_t(i % 13);
    const double loopNs = plainLoopNs(layer);
    EditorActionQueue history;
    double totalNs = 0;
    for (auto _ : state) {
        const double start = nowNs();
        TileBlock block = TileBlock::copyOf(layer, CellRect{0, 0, int32_t(side), int32_t(side)});
        history.addAction(EditorActionBlock::place(&layer, 150, 150, std::move(block), "paste"));
        history.undo();
        totalNs += nowNs() - start;
        benchmark::DoNotOptimize(layer.matrix.array.data());
    }
    const double perIteration = totalNs / double(state.iterations());
    state.counters["loop_ms"] = loopNs / 1e6;
    state.counters["ratio_to_loop"] = perIteration / loopNs;
}
BENCHMARK(BM_CopyPasteUndo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
