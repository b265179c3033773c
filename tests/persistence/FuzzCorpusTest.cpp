// Replays the fuzzer's corpus and every input that once failed through the map reader, and
// checks, as the fuzzer does, that the fast reader and the archive library's agree on each.
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "persistence/ArchiveReader.h"
#include "persistence/MapFileFixture.h"
#include "persistence/XmlArchive.h"

namespace {

// A missing folder yields an empty list. With only wxDIR_FILES, only files directly in the folder
// are returned.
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
    // Inputs from this index on are regressions, which the loop below tells apart by position.
    const size_t corpus = inputs.size();
    const std::vector<std::wstring> regressions = inputsIn(fuzz + L"regressions/map_reader");
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    // Both folders must hold inputs, so a wrong source path cannot make the test pass with nothing
    // checked.
    ASSERT_GT(corpus, 0u);
    ASSERT_FALSE(regressions.empty());

    size_t read = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(wxString(inputs[i]).utf8_string());
        YarbMap doc;
        bool ok = false;
        // An exception counts as a failed read, just as a false return does.
        try {
            ok = xmlarchive::serialization::loadXML("YarbMap", inputs[i], doc);
        } catch (const std::exception&) {
        }
        if (i >= corpus) {
            EXPECT_FALSE(ok);  // each of these is a damaged file
        }
        // What the fast reader reads or refuses by itself, the reference reads alike or refuses.
        YarbMap fast, reference;
        FileProblem fastProblem, referenceProblem;
        const int fd = ::open(toFsPath(inputs[i]).c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        // An empty file is never given to the fast reader; it stays handOver, so only the overall
        // result below is compared.
        ArchiveReader::Outcome outcome = ArchiveReader::Outcome::handOver;
        if (st.st_size > 0) outcome = ArchiveReader(fd, uint64_t(st.st_size), {}, absoluteFolderOf(inputs[i])).read("YarbMap", fast, fastProblem);
        ::close(fd);
        bool referenceRead = false;
        try {
            referenceRead = xmlarchive::serialization::loadXML("YarbMap", inputs[i], reference, &referenceProblem, {},
                                                       xmlarchive::serialization::Engine::reference);
        } catch (const std::exception&) {
        }
        // Only outcomes the fast reader reached by itself are checked here. A handover is covered
        // by comparing the two loadXML results.
        if (outcome == ArchiveReader::Outcome::read) {
            EXPECT_TRUE(referenceRead);
            if (referenceRead) expectSameDocument(fast, reference);
        } else if (outcome == ArchiveReader::Outcome::refused) {
            EXPECT_FALSE(referenceRead);
            EXPECT_EQ(int(fastProblem.kind), int(referenceProblem.kind));
        }
        // The default load and the reference load must both read or both refuse.
        EXPECT_EQ(ok, referenceRead);

        // Only documents that were read are checked for soundness.
        if (!ok) continue;
        ++read;
        std::set<const SpriteType*> types;
        for (const SpriteType& t : doc.spriteTypeList.types) types.insert(&t);
        for (const auto& layer : doc.layerList.layers) {
            // Width times height is computed in 64 bits, so large dimensions cannot wrap before
            // the comparison.
            EXPECT_EQ(layer->matrix.array.size(), uint64_t(layer->matrix.width) * layer->matrix.height);
            // Each sprite must point at a type in this same document's list.
            for (const Sprite& s : layer->spriteList.sprites) EXPECT_EQ(types.count(s.type), 1u);
        }
    }
    // At least one input must read, or the soundness checks never ran.
    EXPECT_GT(read, 0u);
}
