// The terrain brush against the pencil and the plain bucket on a 1000 x 1000 layer: a stroke over
// 10,000 cells (each painted cell retiles itself and its eight neighbours) and a fill of the
// whole layer (the region, its ring and a step that can be undone), with the bytes the history
// holds for each fill's step. Both sides go through documentEdits and the history, as the canvas
// tools do, and are timed in the same run: ratio = terrain / pencil (or plain bucket).
#include <ctime>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChoices.h"
#include "model/Layer.h"
#include "model/YarbMap.h"

namespace {

constexpr uint32_t side = 1000;

double cpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

struct Edited : DocumentChoices {
    YarbMap map;
    UndoHistory history;
    Layer* layer = nullptr;

    Edited()
    {
        map.map.baseWidth = side;
        map.map.baseHeight = side;
        layer = map.layerList.addLayer();
        Terrain t;
        t.layout = TerrainLayout::blob47;
        t.firstTile = 1;
        layer->terrains.push_back(t);
        layer->selectedTile.tile = 5;
    }
    documentEdits::Target target() { return {map, history, *this}; }
};

// 10,000 cells: ten rows of 1000, back and forth, as a hand drags the brush.
std::vector<std::pair<int, int>> strokePath()
{
    std::vector<std::pair<int, int>> path;
    for (int row = 0; row < 10; ++row)
        for (int i = 0; i < int(side); ++i) path.push_back({row % 2 ? int(side) - 1 - i : i, 400 + row});
    return path;
}

}  // namespace

static void BM_TerrainStrokeVsPencil(benchmark::State& state)
{
    Edited e;
    const auto path = strokePath();
    std::mt19937 random(1);
    double pencilNs = 0, terrainNs = 0;
    for (auto _ : state) {
        double start = cpuNs();
        {
            TileBrush brush(*e.layer, tilesSimple, random);
            documentEdits::Stroke stroke(e.target(), "draw tiles");
            for (const auto& [x, y] : path) stroke.paint(*e.layer, x, y, brush, false);
            stroke.finish();
        }
        pencilNs += cpuNs() - start;
        e.history.undo();

        start = cpuNs();
        {
            documentEdits::TerrainStroke stroke(e.target());
            for (const auto& [x, y] : path) stroke.paint(*e.layer, 0, x, y, true);
            stroke.finish();
        }
        terrainNs += cpuNs() - start;
        e.history.undo();
    }
    const double n = double(state.iterations());
    state.counters["pencil_ms"] = pencilNs / n / 1e6;
    state.counters["terrain_ms"] = terrainNs / n / 1e6;
    state.counters["ratio"] = terrainNs / pencilNs;
}
BENCHMARK(BM_TerrainStrokeVsPencil)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_TerrainFillVsBucket(benchmark::State& state)
{
    Edited e;
    std::mt19937 random(1);
    double bucketNs = 0, terrainNs = 0;
    size_t bucketBytes = 0, terrainBytes = 0;  // what the history holds for the step
    for (auto _ : state) {
        double start = cpuNs();
        documentEdits::fill(e.target(), *e.layer, 500, 500, tilesSimple, random);
        bucketNs += cpuNs() - start;
        bucketBytes = e.history.memoryUsed;
        e.history.undo();

        start = cpuNs();
        documentEdits::fillTerrain(e.target(), *e.layer, 0, 500, 500);
        terrainNs += cpuNs() - start;
        terrainBytes = e.history.memoryUsed;
        e.history.undo();
    }
    const double n = double(state.iterations());
    state.counters["bucket_ms"] = bucketNs / n / 1e6;
    state.counters["terrain_ms"] = terrainNs / n / 1e6;
    state.counters["ratio"] = terrainNs / bucketNs;
    state.counters["bucket_step_kb"] = double(bucketBytes) / 1024;
    state.counters["terrain_step_kb"] = double(terrainBytes) / 1024;
}
BENCHMARK(BM_TerrainFillVsBucket)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
