// Feeds arbitrary documents to the recovery snapshot reader. A snapshot on disk carries a
// checksum, which arbitrary bytes would almost never match, so the input is taken as the
// document inside the snapshot: it is compressed and given a header with a true length and
// checksum, as the program writes them, and then read. Whatever it holds, reading must end in a
// document or a reported refusal, never in a crash, a hang, a leak or memory beyond the limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <zlib.h>
#include <zstd.h>

#include <wx/string.h>

#include "FuzzSetUp.h"
#include "model/YarbMap.h"
#include "recovery/SnapshotFile.h"

namespace {

std::wstring inputPath;

void putU32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = char(v >> (8 * i));
}

// The snapshot file holding `document`: "YARBSNAP", the form (2), the CRC-32 and the length of the
// compressed document, then the document compressed with zstd.
std::string snapshotOf(const uint8_t* document, size_t size)
{
    std::string out(24 + ZSTD_compressBound(size), '\0');
    const size_t packed = ZSTD_compress(&out[24], out.size() - 24, document, size, 1);
    if (ZSTD_isError(packed)) std::abort();
    out.resize(24 + packed);
    out.replace(0, 8, "YARBSNAP");
    putU32(out, 8, 2);
    putU32(out, 12, uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(out.data() + 24), uInt(packed))));
    putU32(out, 16, uint32_t(packed));
    putU32(out, 20, uint32_t(uint64_t(packed) >> 32));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    inputPath = startReadingFiles("/tmp/yarb-fuzz-snapshot-XXXXXX", "doc1.1.snapshot");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = snapshotOf(data, size);
    writeInput(inputPath, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    YarbMap fresh;
    recovery::Description description;
    std::wstring problem;
    if (!recovery::readSnapshotFile(wxString(inputPath).utf8_string(), fresh, description, problem) && problem.empty())
        std::abort();  // a refusal always says why
    return 0;
}
