// Saving and loading a 512 x 512 map of 4 layers (1 M cells) with 500 sprites, each next to the
// archive's own floor: a bare std::vector of the same 1 M cells written and read by the same
// archive through the same streams. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/serialization/vector.hpp>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "model/EditingState.h"
#include "persistence/MapSerialization.h"
#include "persistence/Utf8FileReader.h"
#include "persistence/Utf8FileWriter.h"
#include "persistence/XmlArchive.h"

namespace {

constexpr uint32_t side = 512;
constexpr int layerCount = 4;
constexpr int spriteCount = 500;

const wchar_t* const header =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    L"<!DOCTYPE boost_serialization>\n"
    L"<boost_serialization signature=\"serialization::archive\" version=\"5\">\n";

struct Scratch {
    std::string dir;
    std::wstring map, floor;
    YarbMap doc;
    std::vector<TileInfo> cells;  // every cell of the map's layers, in order

    Scratch()
    {
        char tmpl[] = "/tmp/yarb-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        const std::wstring wdir = wxString::FromUTF8(dir + "/").ToStdWstring();
        editingState().baseDirectory = wdir;
        map = wdir + L"map.yarb";
        floor = wdir + L"floor.yarb";
        wxImage strip(16 * 16, 16);
        strip.SaveFile(wdir + L"tiles.png", wxBITMAP_TYPE_PNG);
        wxImage sprite(16, 16);
        sprite.SaveFile(wdir + L"sprite.png", wxBITMAP_TYPE_PNG);

        std::mt19937 rng(42);
        doc.map.baseWidth = side;
        doc.map.baseHeight = side;
        doc.map.baseTileset.set(wdir + L"tiles.png");
        std::vector<SpriteType*> types;
        for (int t = 0; t < 10; ++t) {
            SpriteType* type = doc.spriteTypeList.addType();
            type->name = L"Type" + std::to_wstring(t);
            type->createCode = L"new Type" + std::to_wstring(t) + L"(x, y)";
            type->loadFrom(0, wdir + L"sprite.png");
            types.push_back(type);
        }
        for (int l = 0; l < layerCount; ++l) {
            Layer* layer = doc.layerList.addLayer();
            layer->rename(L"Layer " + std::to_wstring(l));
            for (TileInfo& c : layer->matrix.array) {
                c.tile = rng() % 16;
                if (rng() % 8 == 0) c.uid = rng() % 100;
            }
            cells.insert(cells.end(), layer->matrix.array.begin(), layer->matrix.array.end());
        }
        auto layer = doc.layerList.layers.begin();
        for (int s = 0; s < spriteCount; ++s, ++layer) {
            if (layer == doc.layerList.layers.end()) layer = doc.layerList.layers.begin();
            Sprite* sp = (*layer)->addSprite(types[rng() % types.size()], rng() % 8192, rng() % 8192);
            if (s % 5 == 0) sp->properties[L"speed"] = std::to_wstring(s);
        }
    }
    ~Scratch()
    {
        for (const char* f : {"/map.yarb", "/map.yarb.bak", "/floor.yarb", "/tiles.png", "/sprite.png"})
            std::remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

int64_t fileSize(const std::wstring& path)
{
    struct stat st;
    return ::stat(toFsPath(path).c_str(), &st) == 0 ? st.st_size : 0;
}

void BM_SaveMap(benchmark::State& state)
{
    Scratch& s = scratch();
    for (auto _ : state)
        if (!vx::serialization::saveXML("YarbMap", s.map, s.doc)) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * fileSize(s.map));
}
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveFloor(benchmark::State& state)
{
    Scratch& s = scratch();
    for (auto _ : state) {
        const int fd = ::open(toFsPath(s.floor).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        {
            Utf8FileWriter buffer(fd);
            std::wostream os(&buffer);
            os.imbue(std::locale::classic());
            os << header;
            {
                boost::archive::xml_woarchive ar(os, boost::archive::no_header | boost::archive::no_codecvt);
                ar << boost::serialization::make_nvp("cells", s.cells);
            }
            os << L"</boost_serialization>\n";
            if (!buffer.flushAll()) state.SkipWithError("write failed");
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(s.floor));
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMap(benchmark::State& state)
{
    Scratch& s = scratch();
    if (fileSize(s.map) == 0) vx::serialization::saveXML("YarbMap", s.map, s.doc);
    for (auto _ : state) {
        YarbMap doc;
        if (!vx::serialization::loadXML("YarbMap", s.map, doc) || doc.layerList.size() != layerCount)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(s.map));
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFloor(benchmark::State& state)
{
    Scratch& s = scratch();
    for (auto _ : state) {
        const int fd = ::open(toFsPath(s.floor).c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<TileInfo> cells;
        {
            Utf8FileReader buffer(fd);
            std::wistream is(&buffer);
            is.imbue(std::locale::classic());
            YarbXmlIArchive ar(is, static_cast<size_t>(fileSize(s.floor)));
            ar >> boost::serialization::make_nvp("cells", cells);
        }
        ::close(fd);
        if (cells.size() != s.cells.size()) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(s.floor));
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints each operation's time as a multiple of its floor after the table (the medians when
// --benchmark_repetitions asks for several runs).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                last_[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* op : {"Save", "Load"}) {
            const double map = time(std::string("BM_") + op + "Map");
            const double floor = time(std::string("BM_") + op + "Floor");
            if (map > 0 && floor > 0)
                GetOutputStream() << op << ": " << map / floor << " x the floor (target: at most 1.5)\n";
        }
    }

private:
    double time(const std::string& name)
    {
        if (median_.count(name)) return median_[name];
        return last_.count(name) ? last_[name] : 0;
    }
    std::map<std::string, double> median_, last_;
};

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    wxInitializer wx;
    initTextLocale();
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
