// "Export all" of a 1000 x 1000 map of four layers (CSV files included) for HaxeFlixel, against
// the same for ActionScript; the Haxe classes should cost at most 1.2 times as much. Also the Haxe
// export with the tile data embedded in the code, and with every layer a terrain the game
// auto-tiles (checking that its rules give the painted tiles, then writing 0/1 data).
//
// With YARB_HAXE_BENCH_OUT=DIR set, the program only exports the map with embedded tile data into
// the game folder DIR (Project.xml, assets/, source/big/) and ends, for timing `haxe --no-output`
// on it by hand.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "model/ProcessEnvironment.h"  // initTextLocale
#include "model/YarbMap.h"

namespace {

constexpr int mapSize = 1000;

struct BigMap {
    std::wstring dir;
    YarbMap map;
    explicit BigMap(const std::wstring& folder)
    {
        dir = folder;
        for (const wchar_t* f : {L"assets/data", L"assets/gfx", L"source", L"as3"})
            wxFileName::Mkdir(dir + f, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::FILE* project = std::fopen(wxString(dir + L"Project.xml").utf8_str(), "wb");
        if (project) {
            std::fputs("<project><assets path=\"assets\"/></project>\n", project);
            std::fclose(project);
        }
        YarbMap& doc = map;
        doc.map.name = L"big level";
        doc.map.updateNames();
        doc.map.baseWidth = mapSize;
        doc.map.baseHeight = mapSize;
        doc.importExport.package = L"game.levels";
        doc.importExport.haxePackage = L"big";
        doc.importExport.csvDirPath.set(dir + L"assets/data");
        for (int i = 0; i < 4; ++i) {
            Layer* l = doc.layerList.addLayer();
            l->rename(L"layer number " + std::to_wstring(i));
            l->tileset.path.set(dir + L"assets/gfx/tiles.png");
            l->scrollFactorX = 100 - i * 10;
            uint32_t v = uint32_t(i) * 7;
            for (TileInfo& cell : l->matrix.array) cell.tile = (v = v * 1103515245u + 12345u) >> 28;
        }
        doc.layerList.front()->isMain = true;
    }
    // Every layer becomes blobs of one terrain, its tiles as the terrain brush leaves them, for the
    // game to auto-tile.
    void terrains(bool on)
    {
        for (auto& l : map.layerList.layers) {
            l->letGameAutoTile = on;
            if (!on || !l->terrains.empty()) continue;
            l->terrains = {Terrain{L"ground", TerrainLayout::blob47, 1}};
            for (uint32_t y = 0; y < mapSize; ++y)
                for (uint32_t x = (y / 7) % 5; x < mapSize; x += 12) l->terrainCells.setRange(y, x, 8, 0);
            for (uint32_t y = 0; y < mapSize; ++y)
                for (uint32_t x = 0; x < mapSize; ++x)
                    l->matrix.at(x, y).tile = l->terrainCells.at(x, y) == 0 ? terrainTileAt(*l, 0, x, y) : 0;
        }
    }
    void languages(bool as3, bool haxe, bool embed)
    {
        map.importExport.as3DirPath.set(as3 ? dir + L"as3" : L"");
        map.importExport.haxeDirPath.set(haxe ? dir + L"source" : L"");
        map.importExport.haxeEmbedTileData = embed;
    }
};

std::wstring tempFolder()
{
    char tmpl[] = "/tmp/yarb-bench-XXXXXX";
    return wxString(mkdtemp(tmpl)).ToStdWstring() + L"/";
}

BigMap& bigMap()
{
    static BigMap m(tempFolder());
    return m;
}

void exportAllFor(benchmark::State& state, bool as3, bool haxe, bool embed, bool autoTile = false)
{
    BigMap& m = bigMap();
    m.languages(as3, haxe, embed);
    m.terrains(autoTile);
    for (auto _ : state)
        if (!exportAll(m.map, false, defaultFlixelPackage)) state.SkipWithError("the export failed");
    state.counters["cells"] = 4.0 * mapSize * mapSize;
}

void BM_ExportAllActionScript(benchmark::State& state)
{
    exportAllFor(state, true, false, false);
}
BENCHMARK(BM_ExportAllActionScript)->Unit(benchmark::kMillisecond);

void BM_ExportAllHaxe(benchmark::State& state)
{
    exportAllFor(state, false, true, false);
}
BENCHMARK(BM_ExportAllHaxe)->Unit(benchmark::kMillisecond);

void BM_ExportAllHaxeEmbedded(benchmark::State& state)
{
    exportAllFor(state, false, true, true);
}
BENCHMARK(BM_ExportAllHaxeEmbedded)->Unit(benchmark::kMillisecond);

void BM_ExportAllHaxeAutoTiled(benchmark::State& state)
{
    exportAllFor(state, false, true, false, true);
}
BENCHMARK(BM_ExportAllHaxeAutoTiled)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    wxLog::SetLogLevel(wxLOG_Message);
    if (const char* out = std::getenv("YARB_HAXE_BENCH_OUT")) {
        BigMap m(wxFileName::DirName(wxString::FromUTF8(out)).GetFullPath().ToStdWstring());
        m.languages(false, true, true);
        return exportAll(m.map, false, defaultFlixelPackage) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxFileName::Rmdir(bigMap().dir, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
