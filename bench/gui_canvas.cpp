// Full repaints of the editor canvas: a 1920 x 1080 window over a 500 x 500 map of four layers
// of 16-pixel tiles with 1,000 sprites, at zoom 25, 100 and 400 %, next to the floor: one copy
// of a full 1920 x 1080 bitmap into the same kind of device context. Needs a display
// (xvfb-run -a build/bench/bench_gui_canvas).
// Measured on the 2-core build machine (medians of 5, CPU time): floor 0.33 ms; zoom 25 % 7.4 ms,
// 100 % 3.2 ms (about 10 times the floor), 400 % 1.7 ms; a first paint at a new zoom 3.5 ms.
// The grid of the current layer adds (grid_cost_%) about 10 % at 25 %, 7 % at 100 % and 4 % at
// 400 %.
// A paste as large as the map floating over it: 1.07 to 1.19 times the same repaint, by zoom and
// by the machine's load.
// A terrain on the current layer with about half its cells outlined as lacking their tile (the
// worst case: 60,000 outlines at 25 %): 1.22 times the repaint without terrains at 25 %, 1.10 at
// 100 %, 1.03 to 1.08 at 400 %; a terrain whose tiles are all there costs nothing.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "app/YarbApp.h"
#include "editor/EditorCanvas.h"
#include "model/LayerList.h"
#include "model/ProcessEnvironment.h"
#include "model/SpriteType.h"
#include "model/TileBlock.h"
#include "ui/PictureConversion.h"

namespace {

constexpr int W = 1920, H = 1080;
constexpr int mapCells = 500, tileSize = 16, tileCount = 16;

// A strip of 16 tiles with a little pixel art each; with `holes`, a masked colour leaves gaps.
wxImage makeStrip(bool holes, unsigned seed)
{
    std::mt19937 rng(seed);
    wxImage img(tileSize * tileCount, tileSize);
    for (int x = 0; x < img.GetWidth(); ++x)
        for (int y = 0; y < tileSize; ++y) {
            const bool hole = holes && ((x / 4 + y / 4) % 3 == 0);
            if (hole)
                img.SetRGB(x, y, 255, 0, 255);
            else
                img.SetRGB(x, y, rng() & 0xff, rng() & 0xff, rng() & 0xff);
        }
    if (holes) img.SetMaskColour(255, 0, 255);
    return img;
}

void buildMap()
{
    Document& document = wxGetApp().document();
    document.reset();
    YarbMap& doc = document.map();
    std::mt19937 rng(42);
    for (int l = 0; l < 4; ++l) {
        doc.layerList.layers.push_back(std::make_unique<Layer>(mapCells, mapCells));
        Layer& layer = *doc.layerList.layers.back();
        layer.tileset.image = toPicture(makeStrip(l < 3, 7 + l));  // the bottom layer (last) is opaque
        layer.tileset.tileSize = tileSize;
        layer.tileset.tileCount = tileCount;
        for (TileInfo& cell : layer.matrix.array) {
            // The bottom layer is full; the others leave about half their cells empty (tile 0).
            const unsigned r = rng() % tileCount;
            cell.tile = (l == 3 || rng() % 2) ? std::max(1u, r) : 0;
        }
    }
    doc.layerList.updateBounds();
    SpriteType* types[3];
    for (int i = 0; i < 3; ++i) {
        types[i] = doc.spriteTypeList.addType();
        types[i]->image = toPicture(makeStrip(true, 100 + i).GetSubImage(wxRect(0, 0, 16 + 8 * i, 16)));
        types[i]->imgPath.set(L"/sprites/type.png");
    }
    auto layerIt = doc.layerList.layers.begin();
    for (int s = 0; s < 1000; ++s) {
        Layer& layer = **std::next(layerIt, s % 4);
        layer.addSprite(types[s % 3], int(rng() % (mapCells * tileSize)), int(rng() % (mapCells * tileSize)));
    }
    document.setCurrentLayer(doc.layerList.layers.front().get());
}

wxFrame* frame = nullptr;
EditorCanvas* canvas = nullptr;
EditorCanvas* floating = nullptr;  // the same map with a paste floating over it

void BM_FullBitmapBlit(benchmark::State& state)
{
    wxBitmap target(W, H, 24), source(W, H, 24);
    {
        wxMemoryDC dc(source);
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
    }
    wxMemoryDC dc(target);
    dc.DrawBitmap(source, 0, 0, false);
    for (auto _ : state) dc.DrawBitmap(source, 0, 0, false);
}
BENCHMARK(BM_FullBitmapBlit)->Unit(benchmark::kMillisecond);

void BM_CanvasFullRepaint(benchmark::State& state)
{
    wxGetApp().editorSettings().editorZoom = static_cast<float>(state.range(0)) / 100.0f;
    wxBitmap target(W, H, 24);
    wxMemoryDC dc(target);
    canvas->render(dc, wxRect(0, 0, W, H));  // the scaled tiles of this zoom are made once
    for (auto _ : state) canvas->render(dc, wxRect(0, 0, W, H));
    state.SetLabel("zoom " + std::to_string(state.range(0)) + " %");
}
BENCHMARK(BM_CanvasFullRepaint)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The same repaint with a block of the current layer as large as the map floating over it at half
// opacity, as a paste shows it before it is dropped. A second canvas without it repaints in turn
// with this one, so both meet the same load: ratio = with / without (totals), ratio_best = the
// fastest repaint with / the fastest without.
void BM_CanvasFullRepaintFloatingPaste(benchmark::State& state)
{
    wxGetApp().editorSettings().editorZoom = static_cast<float>(state.range(0)) / 100.0f;
    wxBitmap target(W, H, 24);
    wxMemoryDC dc(target);
    const Layer& current = *wxGetApp().document().currentLayer();
    auto cpuNs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
    };
    floating->selectionTool().floatBlock(
        TileBlock::copyOf(current, CellRect{0, 0, int32_t(current.matrix.width), int32_t(current.matrix.height)}), 0, 0);
    canvas->render(dc, wxRect(0, 0, W, H));
    floating->render(dc, wxRect(0, 0, W, H));
    double with = 0, without = 0, bestWith = 1e300, bestWithout = 1e300;
    for (auto _ : state) {
        const double start = cpuNs();
        floating->render(dc, wxRect(0, 0, W, H));
        const double middle = cpuNs();
        canvas->render(dc, wxRect(0, 0, W, H));
        const double end = cpuNs();
        with += middle - start;
        without += end - middle;
        bestWith = std::min(bestWith, middle - start);
        bestWithout = std::min(bestWithout, end - middle);
    }
    floating->selectionTool().cancelFloating();
    state.counters["with_ms"] = with / double(state.iterations()) / 1e6;
    state.counters["without_ms"] = without / double(state.iterations()) / 1e6;
    state.counters["ratio"] = with / without;
    // The fastest of each: what the work costs when nothing else on the machine gets in the way.
    state.counters["ratio_best"] = bestWith / bestWithout;
    state.SetLabel("zoom " + std::to_string(state.range(0)) + " %");
}
BENCHMARK(BM_CanvasFullRepaintFloatingPaste)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The same with the grid of the current layer over the tiles (View > Show grid); at 25 % its
// cells are 4 pixels wide, the smallest that get a grid.
void BM_CanvasFullRepaintWithGrid(benchmark::State& state)
{
    wxGetApp().editorSettings().editorZoom = static_cast<float>(state.range(0)) / 100.0f;
    canvas->showGrid = true;
    wxBitmap target(W, H, 24);
    wxMemoryDC dc(target);
    canvas->render(dc, wxRect(0, 0, W, H));
    for (auto _ : state) canvas->render(dc, wxRect(0, 0, W, H));

    // The grid's share of a full repaint: repaints with and without it, alternated so that both
    // see the same load of the machine.
    using Clock = std::chrono::steady_clock;
    Clock::duration with{}, without{};
    for (int i = 0; i < 20; ++i) {
        for (const bool grid : {false, true}) {
            canvas->showGrid = grid;
            const auto start = Clock::now();
            canvas->render(dc, wxRect(0, 0, W, H));
            (grid ? with : without) += Clock::now() - start;
        }
    }
    canvas->showGrid = false;
    state.counters["grid_cost_%"] = 100.0 * (double(with.count()) - double(without.count())) / double(without.count());
    state.SetLabel("zoom " + std::to_string(state.range(0)) + " %");
}
BENCHMARK(BM_CanvasFullRepaintWithGrid)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The same repaint with the current layer's cells in a terrain (8 x 8 blocks in a checkerboard)
// whose block runs past the strip's end, so the cells whose tile is missing (every one with a
// western neighbour, about half) get red outlines, against the map without terrains; alternated
// so that both meet the same load: ratio = with / without (totals), ratio_best = the fastest of
// each.
void BM_CanvasFullRepaintTerrainOutlines(benchmark::State& state)
{
    wxGetApp().editorSettings().editorZoom = static_cast<float>(state.range(0)) / 100.0f;
    wxBitmap target(W, H, 24);
    wxMemoryDC dc(target);
    Layer& layer = *wxGetApp().document().currentLayer();
    std::vector<Terrain> terrains(1);
    terrains[0].name = L"Ground";
    terrains[0].firstTile = tileCount / 2;
    TerrainCells cells;
    const uint32_t w = layer.matrix.width;
    for (uint32_t y = 0; y < layer.matrix.height; ++y)
        for (uint32_t x = (y / 8) % 2 * 8; x < w; x += 16) cells.setRange(y, x, std::min(8u, w - x), 0);
    auto cpuNs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
    };
    auto swapTerrains = [&] {
        std::swap(layer.terrains, terrains);
        std::swap(layer.terrainCells, cells);
    };
    canvas->render(dc, wxRect(0, 0, W, H));
    double with = 0, without = 0, bestWith = 1e300, bestWithout = 1e300;
    for (auto _ : state) {
        swapTerrains();
        const double start = cpuNs();
        canvas->render(dc, wxRect(0, 0, W, H));
        const double middle = cpuNs();
        swapTerrains();
        canvas->render(dc, wxRect(0, 0, W, H));
        const double end = cpuNs();
        with += middle - start;
        without += end - middle;
        bestWith = std::min(bestWith, middle - start);
        bestWithout = std::min(bestWithout, end - middle);
    }
    state.counters["with_ms"] = with / double(state.iterations()) / 1e6;
    state.counters["without_ms"] = without / double(state.iterations()) / 1e6;
    state.counters["ratio"] = with / without;
    state.counters["ratio_best"] = bestWith / bestWithout;
    state.SetLabel("zoom " + std::to_string(state.range(0)) + " %");
}
BENCHMARK(BM_CanvasFullRepaintTerrainOutlines)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The first paint at a new zoom, which scales the tiles and sprite images it shows.
void BM_CanvasFirstRepaintAtNewZoom(benchmark::State& state)
{
    wxGetApp().editorSettings().editorZoom = 1.0f;
    wxBitmap target(W, H, 24);
    wxMemoryDC dc(target);
    for (auto _ : state) {
        canvas->bitmapCache().clear();
        canvas->render(dc, wxRect(0, 0, W, H));
    }
}
BENCHMARK(BM_CanvasFirstRepaintAtNewZoom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    ::benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new YarbApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "This benchmark needs a display (run it under xvfb-run).\n");
        return 1;
    }
    initTextLocale();
    buildMap();
    frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(W, H));
    canvas = new EditorCanvas(frame, wxGetApp().document(), wxGetApp().editorSettings());
    floating = new EditorCanvas(frame, wxGetApp().document(), wxGetApp().editorSettings());
    ::benchmark::RunSpecifiedBenchmarks();
    frame->Destroy();
    wxGetApp().document().close();
    wxEntryCleanup();
    return 0;
}
