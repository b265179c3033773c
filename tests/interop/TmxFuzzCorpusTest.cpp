// Replays the Tiled map fuzzer's corpus, and every input that once failed, through the reader.
#include <set>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "interop/TmxReader.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

std::vector<std::wstring> inputsIn(const std::wstring& folder)
{
    wxArrayString files;
    if (wxDir::Exists(folder)) wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    std::vector<std::wstring> out;
    for (const wxString& f : files) out.push_back(f.ToStdWstring());
    return out;
}

}  // namespace

class TmxFuzzCorpusTest : public StateTest {};

TEST_F(TmxFuzzCorpusTest, InputsReadIntoSoundDocumentsOrAreRefused)
{
    const std::wstring fuzz = wxString(YARB_SOURCE_DIR).ToStdWstring() + L"/fuzz/";
    std::vector<std::wstring> inputs = inputsIn(fuzz + L"corpus/tmx_reader");
    ASSERT_GT(inputs.size(), 0u);
    const std::vector<std::wstring> regressions = inputsIn(fuzz + L"regressions/tmx_reader");
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());

    // Each input is read as the only file of a folder of its own, as the fuzzer reads it.
    size_t read = 0;
    for (const std::wstring& input : inputs) {
        SCOPED_TRACE(wxString(input).utf8_string());
        TempDir dir;
        writeFileBytes(dir.file(L"input.tmx"), readFileBytes(input));
        YarbMap doc;
        if (!readTmx(dir.file(L"input.tmx"), doc)) {
            EXPECT_FALSE(log.errors().empty());
            continue;
        }
        ++read;
        std::set<const SpriteType*> types;
        for (const SpriteType& t : doc.spriteTypeList.types) types.insert(&t);
        for (const auto& layer : doc.layerList.layers) {
            EXPECT_EQ(layer->matrix.array.size(), uint64_t(layer->matrix.width) * layer->matrix.height);
            for (const Sprite& s : layer->spriteList.sprites) EXPECT_EQ(types.count(s.type), 1u);
        }
    }
    EXPECT_GT(read, 0u);
}
