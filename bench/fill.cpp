// Bucket fill plus its undo on 1000 x 1000 grids: one open region, a maze of one-cell
// corridors (the worst case for spans) and a maze of wider corridors. Each is set against a plain loop that writes every
// cell of the grid once, timed in the same run: ratio_to_loop = (fill + undo) / loop.
#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "history/FloodFillStep.h"
#include "model/Layer.h"

namespace {

constexpr uint32_t side = 1000;

// CPU time of this thread: the figures stay comparable on a machine shared with other work.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
    }
};

double nsSince(double start)
{
    return Clock::now() - start;
}

// Best of several runs of the plain loop, in nanoseconds.
double plainLoopNs()
{
    static double best = 0;
    if (best > 0) return best;
    std::vector<TileInfo> grid(size_t(side) * side);
    TileInfo value;
    value.tile = 3;
    best = 1e300;
    for (int run = 0; run < 20; ++run) {
        value.uid = static_cast<uint32_t>(run);
        const auto start = Clock::now();
        for (TileInfo& c : grid) c = value;
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
        best = std::min(best, nsSince(start));
    }
    return best;
}

// A maze carved by a depth-first walk: corridors `corridor` cells wide between walls one cell
// wide (with corridor 1, a 500 x 500 lattice of one-cell corridors).
void carveMaze(Layer& layer, int corridor = 1)
{
    for (TileInfo& c : layer.matrix.array) c.tile = 9;
    const int pitch = corridor + 1;
    const int cells = side / pitch;
    auto open = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) layer.matrix.at(x, y).tile = 0;
    };
    std::vector<bool> seen(size_t(cells) * cells, false);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    std::mt19937 rng(7);
    seen[0] = true;
    open(0, 0, corridor, corridor);
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        std::pair<int, int> next[4];
        int n = 0;
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : dirs) {
            const int nx = cx + d[0], ny = cy + d[1];
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && !seen[size_t(nx + ny * cells)]) next[n++] = {nx, ny};
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = next[rng() % n];
        seen[size_t(nx + ny * cells)] = true;
        // The cell, and the wall between it and the one it is reached from.
        open(nx * pitch, ny * pitch, corridor, corridor);
        open(std::min(cx, nx) * pitch + (nx != cx ? corridor : 0), std::min(cy, ny) * pitch + (ny != cy ? corridor : 0),
             nx != cx ? 1 : corridor, ny != cy ? 1 : corridor);
        stack.push_back({nx, ny});
    }
}

void runFill(benchmark::State& state, Layer& layer)
{
    size_t region = 0;
    for (const TileInfo& c : layer.matrix.array) region += c.tile == 0;
    const double loopNs = plainLoopNs();
    TileInfo fill;
    fill.tile = 5;
    uint32_t counter = 1;
    double totalNs = 0;
    for (auto _ : state) {
        FloodFillStep action(&layer, 0, 0, fill, counter);
        const auto start = Clock::now();
        action.apply();
        action.revert();
        totalNs += nsSince(start);
        benchmark::DoNotOptimize(layer.matrix.array.data());
    }
    const double perIteration = totalNs / double(state.iterations());
    state.counters["region_cells"] = double(region);
    state.counters["ns_per_cell"] = perIteration / double(region);
    state.counters["loop_ns_per_cell"] = loopNs / (double(side) * side);
    state.counters["ratio_to_loop"] = perIteration / loopNs;
}

}  // namespace

static void BM_PlainLoop(benchmark::State& state)
{
    std::vector<TileInfo> grid(size_t(side) * side);
    TileInfo value;
    for (auto _ : state) {
        ++value.uid;
        for (TileInfo& c : grid) c = value;
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_cell"] = benchmark::Counter(double(state.iterations()) * side * side,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

static void BM_FillAndUndoRegion(benchmark::State& state)
{
    Layer layer(side, side);
    runFill(state, layer);
}
BENCHMARK(BM_FillAndUndoRegion)->Unit(benchmark::kMillisecond);

static void BM_FillAndUndoMaze(benchmark::State& state)
{
    Layer layer(side, side);
    carveMaze(layer);
    runFill(state, layer);
}
BENCHMARK(BM_FillAndUndoMaze)->Unit(benchmark::kMillisecond);

// Corridors four cells wide, closer to the passages of a game level.
static void BM_FillAndUndoWideMaze(benchmark::State& state)
{
    Layer layer(side, side);
    carveMaze(layer, 4);
    runFill(state, layer);
}
BENCHMARK(BM_FillAndUndoWideMaze)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
