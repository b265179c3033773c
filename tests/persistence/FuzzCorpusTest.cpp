// Replays the fuzzer's corpus and every input that once failed through the map reader.
#include <set>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "persistence/MapFileFixture.h"
#include "persistence/XmlArchive.h"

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

TEST_F(MapFileTest, FuzzInputsReadIntoSoundDocumentsOrFail)
{
    const std::wstring fuzz = wxString(YARB_SOURCE_DIR).ToStdWstring() + L"/fuzz/";
    std::vector<std::wstring> inputs = inputsIn(fuzz + L"corpus/map_reader");
    const size_t corpus = inputs.size();
    const std::vector<std::wstring> regressions = inputsIn(fuzz + L"regressions/map_reader");
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    ASSERT_GT(corpus, 0u);
    ASSERT_FALSE(regressions.empty());

    size_t read = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(wxString(inputs[i]).utf8_string());
        YarbMap doc;
        bool ok = false;
        try {
            ok = vx::serialization::loadXML("YarbMap", inputs[i], doc);
        } catch (const std::exception&) {
        }
        if (i >= corpus) {
            EXPECT_FALSE(ok);  // each of these is a damaged file
        }
        if (!ok) continue;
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
