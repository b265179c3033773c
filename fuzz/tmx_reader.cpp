// Feeds arbitrary bytes to the Tiled map reader: whatever the file holds, reading must end in a
// sound document or a reported refusal, never in a crash, a hang or a leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "diagnostics/DebugSink.h"
#include "interop/TmxReader.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"

namespace {

std::wstring inputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initTextLocale();
    wxInitialize();
    initTextLocale();
    wxLog::EnableLogging(false);
    diagnostics::DebugSink::configure({});  // no diagnostics anywhere

    // Relative paths in the input resolve inside an empty folder of our own.
    char folder[] = "/tmp/yarb-fuzz-tmx-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    const std::string dir = std::string(folder) + "/";
    inputPath = wxString::FromUTF8(dir + "input.tmx").ToStdWstring();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = wxString(inputPath).utf8_string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    YarbMap doc;
    if (!readTmx(inputPath, doc)) return 0;
    // A document read in full holds whole grids and sprites of its own types.
    std::set<const SpriteType*> types;
    for (const SpriteType& t : doc.spriteTypeList.types) types.insert(&t);
    for (const auto& layer : doc.layerList.layers) {
        if (layer->matrix.array.size() != uint64_t(layer->matrix.width) * layer->matrix.height) std::abort();
        if (layer->name.empty()) std::abort();
        for (const Sprite& s : layer->spriteList.sprites)
            if (!types.count(s.type)) std::abort();
    }
    return 0;
}
