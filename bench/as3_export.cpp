// ActionScript map class export of a large map: 20 layers of 200 x 200 tiles, 2,000 sprites
// with properties, custom values; and the state code of the same map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <wx/init.h>
#include <wx/string.h>

#include "export/As3Export.h"
#include "model/ProcessEnvironment.h"  // initTextLocale
#include "model/YarbMap.h"

namespace {

// Built once through bigMap() and shared by both benchmarks. The destructor removes the exported
// class file and then the folder; rmdir leaves the folder in place if anything else was written
// into it.
struct BigMap {
    std::string dir;
    std::wstring classFile;
    YarbMap map;
    BigMap()
    {
        char tmpl[] = "/tmp/yarb-bench-XXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place, and dir copies the result before tmpl goes
        // out of scope.
        dir = mkdtemp(tmpl);
        classFile = wxString(dir + "/MapBig.as").ToStdWstring();
        YarbMap& doc = map;
        doc.map.name = L"big level";
        doc.map.updateNames();
        doc.map.baseWidth = 200;
        doc.map.baseHeight = 200;
        doc.importExport.package = L"game.levels";
        doc.importExport.as3DirPath.set(wxString(dir).ToStdWstring());
        doc.importExport.csvDirPath.set(wxString(dir + "/csv").ToStdWstring());
        const wchar_t* names[] = {L"Enemy", L"Coin", L"Door", L"Spikes", L"Bat"};
        for (const wchar_t* n : names) {
            SpriteType* t = doc.spriteTypeList.addType();
            t->name = n;
            t->createCode = std::wstring(L"%OBJ% = new ") + n + L"(%X%, %Y%);";
        }
        for (int i = 0; i < 20; ++i) {
            Layer* l = doc.layerList.addLayer();
            l->rename(L"layer number " + std::to_wstring(i));
            l->tileset.path.set(wxString(dir + "/gfx/tiles.png").ToStdWstring());
            // The scroll factor falls by 3 per layer, from 100 on layer 0 to 43 on layer 19.
            l->scrollFactorX = 100 - i * 3;
            auto type = doc.spriteTypeList.types.begin();
            for (int s = 0; s < 100; ++s) {
                // Sprites are spread over the map, for example s = 30 gives x = 480 and y = (210 %
                // 200) * 16 = 160.
                Sprite* sp = l->addSprite(&*type, s * 16, (s * 7) % 200 * 16);
                sp->properties = {{L"health", std::to_wstring(s % 5 + 1)}, {L"tag", L"\"group" + std::to_wstring(s % 3) + L"\""}};
                // The sprite types are used in turn, so each layer's 100 sprites give every one of
                // the five types 20 sprites.
                if (++type == doc.spriteTypeList.types.end()) type = doc.spriteTypeList.types.begin();
            }
        }
        doc.layerList.front()->isMain = true;
        for (int i = 0; i < 50; ++i) doc.customValues[L"value" + std::to_wstring(i)] = std::to_wstring(i * 3);
        doc.customCode = L"\t\t\treturn param;";
    }
    ~BigMap()
    {
        std::remove((dir + "/MapBig.as").c_str());
        rmdir(dir.c_str());
    }
};

// The function-local static is built on the first call and destroyed at exit, which also clears
// the temporary folder.
BigMap& bigMap()
{
    static BigMap m;
    return m;
}

void BM_As3MapClassExport(benchmark::State& state)
{
    YarbMap& doc = bigMap().map;
    const std::wstring path = bigMap().classFile;
    for (auto _ : state) benchmark::DoNotOptimize(exportAS3MapClass(doc, path, defaultFlixelPackage));
    // The count is fixed to match the construction: 20 layers of 100 sprites each.
    state.counters["sprites"] = 2000;
}
BENCHMARK(BM_As3MapClassExport)->Unit(benchmark::kMillisecond);

void BM_As3StateCode(benchmark::State& state)
{
    YarbMap& doc = bigMap().map;
    for (auto _ : state) benchmark::DoNotOptimize(generateLayerCode(doc));
}
BENCHMARK(BM_As3StateCode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    benchmark::Initialize(&argc, argv);
    // Builds the map before any benchmark runs, so its construction is not timed inside the first
    // benchmark.
    bigMap();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
