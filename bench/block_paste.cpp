// Copying a 1000 x 1000 block of a layer, pasting it through the history and undoing the paste,
// set against a plain loop that writes every cell of the block once, timed in turn with it:
// ratio_to_loop = (copy + paste + undo) / loop. The clipboard's round trip through the X server
// is not part of it. Measured on the 2-core build machine: 4 to 8 times the plain pass (about
// 1 to 2 ms for the pass), by the machine's load.
#include <algorithm>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "history/UndoHistory.h"
#include "history/WriteCellsStep.h"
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

// One plain pass writing every cell of the block, in nanoseconds.
double plainPassNs(Layer& layer, uint32_t stamp)
{
    TileInfo value;
    value.tile = 3;
    value.uid = stamp;
    const double start = nowNs();
    for (uint32_t y = 0; y < side; ++y) {
        TileInfo* row = layer.matrix.array.data() + size_t(y) * layer.matrix.width;
        for (uint32_t x = 0; x < side; ++x) row[x] = value;
    }
    benchmark::DoNotOptimize(layer.matrix.array.data());
    benchmark::ClobberMemory();
    return nowNs() - start;
}

}  // namespace

// A block of the top-left corner of a 1200 x 1200 layer pasted 150 cells further right and down.
static void BM_CopyPasteUndo(benchmark::State& state)
{
    Layer layer(1200, 1200);
    Layer scratch(1200, 1200);  // the plain pass writes here, so the pasted layer stays as it is
    for (size_t i = 0; i < layer.matrix.array.size(); ++i) layer.matrix.array[i].tile = uint32_t(i % 13);
    UndoHistory history;
    double totalNs = 0, loopNs = 0;
    uint32_t stamp = 0;
    for (auto _ : state) {
        // The plain pass runs in turn with the paste, so both meet the same load of the machine.
        loopNs += plainPassNs(scratch, ++stamp);
        const double start = nowNs();
        TileBlock block = TileBlock::copyOf(layer, CellRect{0, 0, int32_t(side), int32_t(side)});
        history.addAction(WriteCellsStep::place(&layer, 150, 150, std::move(block), "paste",
                                                   WriteCellsStep::EmptyCells::keepUnder));
        history.undo();
        totalNs += nowNs() - start;
        benchmark::DoNotOptimize(layer.matrix.array.data());
    }
    state.counters["loop_ms"] = loopNs / double(state.iterations()) / 1e6;
    state.counters["ratio_to_loop"] = totalNs / loopNs;
}
BENCHMARK(BM_CopyPasteUndo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
