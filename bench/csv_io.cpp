// Layer CSV export and import of a 1000 x 1000 layer, each next to its floor: one fwrite (or
// fread) of a prepared buffer holding the same bytes, to and from the same file. Files live on a
// memory file system where there is one (/dev/shm), so that the export, which replaces the file
// only once complete and makes it durable first (fsync), is timed without the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/string.h>

#include "export/LayerCsv.h"
#include "model/AutoPath.h"
#include "model/Layer.h"

namespace {

constexpr uint32_t side = 1000;

// Tiles 0..99 as in real levels: tilesets rarely hold more than a hundred tiles.
const Layer& sampleLayer()
{
    static const Layer layer = [] {
        Layer l(side, side);
        std::mt19937 rng(1234);
        for (TileInfo& c : l.matrix.array) c.tile = rng() % 100;
        return l;
    }();
    return layer;
}

struct Scratch {
    std::string dir;
    std::wstring csv;
    std::string bytes;  // the CSV text of sampleLayer()
    Scratch()
    {
        struct stat st;
        std::string tmpl = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        tmpl += "/yarb-bench-XXXXXX";
        dir = mkdtemp(tmpl.data());
        csv = wxString(dir + "/layer.txt").ToStdWstring();
        exportLayerCsv(sampleLayer(), csv);
        std::FILE* f = std::fopen((dir + "/layer.txt").c_str(), "rb");
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    ~Scratch()
    {
        std::remove((dir + "/layer.txt").c_str());
        std::remove((dir + "/floor.txt").c_str());
        rmdir(dir.c_str());
    }
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

void BM_CsvExport(benchmark::State& state)
{
    const Layer& layer = sampleLayer();
    const std::wstring path = scratch().csv;
    for (auto _ : state) benchmark::DoNotOptimize(exportLayerCsv(layer, path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scratch().bytes.size()));
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_CsvExportFloor(benchmark::State& state)
{
    const std::string& bytes = scratch().bytes;
    const std::string path = scratch().dir + "/floor.txt";
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CsvExportFloor)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State& state)
{
    const std::wstring path = scratch().csv;
    exportLayerCsv(sampleLayer(), path);
    Layer layer(side, side);
    for (auto _ : state) benchmark::DoNotOptimize(importLayerCsv(layer, path));
    if (layer.matrix.width != side || layer.matrix.height != side) state.SkipWithError("import failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scratch().bytes.size()));
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_CsvImportFloor(benchmark::State& state)
{
    const std::string path = scratch().dir + "/layer.txt";
    exportLayerCsv(sampleLayer(), scratch().csv);
    std::vector<char> buffer(scratch().bytes.size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_CsvImportFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
