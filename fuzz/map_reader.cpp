// Feeds arbitrary bytes to the map reader: whatever the file holds, reading must end in success
// or a reported failure, never in a crash, a hang or a leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>

#include "diagnostics/DebugSink.h"
#include "model/EditingState.h"
#include "model/YarbMap.h"
#include "persistence/XmlArchive.h"

namespace {

std::wstring inputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initTextLocale();
    wxInitialize();
    initTextLocale();
    wxLog::EnableLogging(false);
    cd::DebugSink::configure(0, "/dev/null");

    // Relative paths in the input resolve inside an empty folder of our own.
    char folder[] = "/tmp/yarb-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    const std::string dir = std::string(folder) + "/";
    inputPath = wxString::FromUTF8(dir + "input.yarb").ToStdWstring();
    resetEditingState();
    editingState().baseDirectory = wxString::FromUTF8(dir).ToStdWstring();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = wxString(inputPath).utf8_string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    try {
        YarbMap doc;
        vx::serialization::loadXML("YarbMap", inputPath, doc);
    } catch (const std::exception&) {
        // Reported to the user as "Exception loading ..."; nothing more to check here.
    }
    return 0;
}
