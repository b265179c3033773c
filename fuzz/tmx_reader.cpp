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

#include "FuzzSetUp.h"
#include "interop/TmxReader.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"

namespace {

std::wstring inputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    inputPath = startReadingFiles("/tmp/yarb-fuzz-tmx-XXXXXX", "input.tmx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeInput(inputPath, data, size);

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
