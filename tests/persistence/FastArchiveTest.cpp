// The program's own writer and reader of map files against the archive library's (what the
// program used before, kept as the reference): the same bytes for every document, the same
// document or the same refusal for every file.
#include <random>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "persistence/ArchiveReader.h"
#include "persistence/ArchiveWriter.h"
#include "persistence/MapFileFixture.h"
#include "persistence/ReferenceArchive.h"
#include "persistence/XmlArchive.h"
#include "persistence/YarbMapFile.h"
#include "support/ReferenceWriter.h"

namespace {

using xmlarchive::serialization::Engine;
using xmlarchive::serialization::loadXML;
using xmlarchive::serialization::saveXML;

// Texts that take every path of the writer: escapes, UTF-8 of every length, control
// characters, a NUL, a carriage return, a lone surrogate and a value past the last code point.
const std::wstring kTexts[] = {L"",
                               L"Level one",
                               L"<&>\"' &amp;",
                               L"é ☁ 😀 ü",
                               L"tab\there\nnew line",
                               std::wstring(L"nul\0char", 8),
                               L"  spaces  ",
                               std::wstring(1, wchar_t(0x110000)),
                               L"line\r\nend\r",
                               std::wstring(1, wchar_t(0xD800))};
// randomDocument with `plain` picks only from these first eight. That leaves out the last two
// entries, the value past the last code point and the lone surrogate.
constexpr size_t kPlainTexts = 8;  // the first ones the fast reader reads by itself

std::string replaceAll(const std::string& s, const std::string& from, const std::string& to)
{
    std::string out;
    size_t done = 0;
    // Each search starts at `done`, just past the previous match, so replaced text is never
    // searched again and matches do not overlap.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, done)) {
        // For replaceAll("a\nb", "\n", "\r\n") this appends "a" then "\r\n", and the tail appended
        // below adds "b", giving "a\r\nb".
        out.append(s, done, at - done).append(to);
        done = at + from.size();
    }
    // Appends the tail after the last match, or the whole string when nothing matched.
    return out.append(s, done, std::string::npos);
}

// The bytes a writer makes of `object`, in memory.
template <class T>
std::string written(const char* root, const T& object, Engine engine)
{
    // An anonymous in-memory file gives each writer a real descriptor to write to, without leaving
    // anything on disk.
    const int fd = ::memfd_create("document", MFD_CLOEXEC);
    bool ok;
    // Only the chosen engine writes. The reference writer's problem report is dropped, because
    // only its success and its bytes are compared.
    if (engine == Engine::fast) {
        ok = ArchiveWriter(fd).write(root, object);
    } else {
        FileProblem problem;
        ok = xmlarchive::serialization::reference::write(root, fd, object, problem);
    }
    std::string bytes;
    // Reads back in 64 KiB blocks, so multi-megabyte documents need no single large buffer.
    char block[1 << 16];
    ssize_t n;
    ::lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(n));
    ::close(fd);
    // A failed write yields the marker text instead of its partial bytes, so a failure in one
    // engine shows up as a difference from the other.
    return ok ? bytes : std::string("(failed)");
}

// Where two files part, with some context, instead of two whole files.
std::string firstDifference(const std::string& a, const std::string& b)
{
    // Stops at the first differing byte, or at the end of the shorter string when one is a prefix
    // of the other.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // An empty result means the files are identical; the tests compare against "" so that this is
    // the passing case.
    if (i == a.size() && i == b.size()) return std::string();
    // The window starts 40 bytes before the difference, clamped at 0. A difference at byte 100
    // shows bytes 60 to 139 of each file; one at byte 10 shows bytes 0 to 79.
    const size_t from = i > 40 ? i - 40 : 0;
    return "at byte " + std::to_string(i) + ":\n" + a.substr(from, 80) + "\n--- versus ---\n" + b.substr(from, 80);
}

// Documents built here name images under the test folder. SetUp writes those images first, so
// every image path except gone.png points to a real file.
class FastArchiveTest : public MapFileTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the folder and log exist before the images are written into
        // them.
        MapFileTest::SetUp();
        writeImages();
    }

    // A document of random content. With `plain`, only texts that read back as written.
    void randomDocument(YarbMap& m, unsigned seed, bool plain)
    {
        // Seeding per document makes every seed rebuild the same document, so a seed named by
        // SCOPED_TRACE can be reproduced.
        std::mt19937 rng(seed);
        // Returns a value in [0, n); callers always pass a nonzero n.
        const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        const auto text = [&] { return kTexts[pick(plain ? kPlainTexts : std::size(kTexts))]; };
        // The whole 32-bit range reinterpreted as signed, so negatives and both extremes occur.
        const auto any = [&] { return static_cast<int32_t>(rng()); };
        // Inclusive: small(3) is 0 to 3, so `small(3) - 1` below gives tileIndex values from -1 to
        // 2.
        const auto small = [&](int n) { return static_cast<int>(pick(static_cast<size_t>(n) + 1)); };
        // Covers an empty path, images that exist, one that is never written (gone.png) and one
        // with a non-ASCII name.
        const std::wstring images[] = {L"", dir.file(L"gfx/tiles.png"), dir.file(L"gfx/enemy.png"), dir.file(L"gone.png"),
                                       dir.file(L"gfx/pièce.png")};

        m.map.name = text();
        m.map.baseWidth = small(40);  // the size of new layers
        m.map.baseHeight = small(40);
        m.map.baseTileset.set(images[pick(std::size(images))]);
        m.map.bgColor = Color8{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        m.map.screenPxWidth = rng();
        m.map.screenPxHeight = rng();
        std::vector<SpriteType*> types;
        // Between zero and three types. With zero, the layers below get no sprites, since a sprite
        // needs a type.
        for (int i = small(3); i > 0; --i) {
            SpriteType* t = m.spriteTypeList.addType();
            t->name = text();
            t->createCode = text();
            t->imgPath.set(images[pick(std::size(images))]);
            t->tileIndex = small(3) - 1;
            types.push_back(t);
        }
        for (int i = small(3); i > 0; --i) {
            Layer* l = m.layerList.addLayer();
            l->name = text();
            l->firstVisible = rng();
            l->firstCollidable = small(5);
            l->hidden = rng() % 2;
            l->tileset.path.set(images[pick(std::size(images))]);
            // Widths 0 to 4 and heights 0 to 3, so empty matrices with no columns or no rows come
            // up often.
            const uint32_t w = small(4), h = small(3);
            l->matrix = MapMatrix<TileInfo>(w, h);
            // Braced initialisation evaluates left to right, so these draws keep a fixed order for
            // a seed. In two draws out of three, the first value is small (0 to 19); otherwise it
            // is any 32-bit value.
            for (TileInfo& c : l->matrix.array) c = TileInfo{uint32_t(rng() % 3 ? rng() % 20 : rng()), any(), uint32_t(rng()), rng() % 2 == 0};
            l->pxOffsetX = any();
            // A vertical offset from -50 to 50.
            l->pxOffsetY = small(100) - 50;
            l->isMain = rng() % 2;
            l->scrollFactorX = any();
            l->scrollFactorY = small(200);
            if (!types.empty()) {
                for (int s = small(3); s > 0; --s) {
                    Sprite* sp = l->addSprite(types[pick(types.size())], any(), any());
                    // Zero to two properties. A key drawn twice just overwrites its value, so a
                    // sprite can end up with fewer properties than drawn.
                    for (int p = small(2); p > 0; --p) sp->properties[text()] = text();
                }
            }
        }
        // Half the documents leave the CSV folder empty.
        m.importExport.csvDirPath.set(pick(2) ? dir.file(L"csv") : std::wstring());
        m.importExport.as3DirPath.set(pick(2) ? dir.file(L"../src") : std::wstring());
        m.importExport.package = text();
        m.importExport.useBaseClass = rng() % 2;
        m.importExport.baseClassName = text();
        m.importExport.csvFilenameFormat = text();
        m.importExport.as3FilenameFormat = text();
        m.customCode = text();
        for (int i = small(2); i > 0; --i) m.customValues[text()] = text();
        m.uidCounter = rng();
        // Replaces the small width set above with any 32-bit value. The earlier draw still
        // consumes the generator, so every later draw for a seed is unchanged.
        m.map.baseWidth = any();
        // Half the documents use the Haxe settings, each of which alone makes the second
        // version of the export settings.
        if (pick(2)) {
            // Cases 0 to 3 set a single Haxe setting; the default case sets all four at once.
            switch (pick(5)) {
            case 0: m.importExport.haxeDirPath.set(dir.file(L"haxe/src")); break;
            case 1: m.importExport.haxePackage = text(); break;
            case 2: m.importExport.haxeGameDirPath.set(dir.file(L"haxe")); break;
            case 3: m.importExport.haxeEmbedTileData = true; break;
            default:
                m.importExport.haxeDirPath.set(dir.file(L"haxe/src"));
                m.importExport.haxePackage = text();
                m.importExport.haxeGameDirPath.set(dir.file(L"../game"));
                m.importExport.haxeEmbedTileData = rng() % 2;
            }
        }
    }

    // The fast reader alone, without handing anything over.
    ArchiveReader::Outcome readFastOnly(const std::wstring& path, YarbMap& fresh, FileProblem* problem = nullptr)
    {
        // If the open fails, fstat on -1 fails and the EXPECT below reports it.
        const int fd = ::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        EXPECT_EQ(::fstat(fd, &st), 0);
        FileProblem local;
        // The reader takes the file length up front, which is why fstat runs first.
        ArchiveReader reader(fd, static_cast<uint64_t>(st.st_size));
        // Calls the reader directly rather than loadXML. A handOver outcome is therefore returned
        // to the test instead of being passed on to the archive library's reader.
        const ArchiveReader::Outcome outcome = reader.read("YarbMap", fresh, problem ? *problem : local);
        ::close(fd);
        return outcome;
    }

    // Both readers read `path`: they agree on the document or on the refusal and its reason.
    void expectReadersAgree(const std::wstring& path)
    {
        YarbMap fast, reference;
        FileProblem fastProblem, referenceProblem;
        // The first call uses loadXML's default engine, which may hand the file over. The second
        // forces the archive library's reader.
        const bool fastRead = loadXML("YarbMap", path, fast, &fastProblem);
        const bool referenceRead = loadXML("YarbMap", path, reference, &referenceProblem, {}, Engine::reference);
        // Stops the test when only one side read the file, since comparing documents or reasons
        // would mean nothing then.
        ASSERT_EQ(fastRead, referenceRead);
        if (fastRead) expectSameDocument(fast, reference);
        // Checked even when both read, so neither may leave behind a problem the other does not.
        // The kinds are compared as int.
        EXPECT_EQ(int(fastProblem.kind), int(referenceProblem.kind));
        EXPECT_EQ(fastProblem.detail, referenceProblem.detail);
    }
};

TEST_F(FastArchiveTest, WritesTheBytesOfTheArchiveLibraryForEveryDocument)
{
    // Non-plain documents, so the two texts outside the plain set also reach both writers.
    for (unsigned seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        YarbMap m;
        randomDocument(m, seed, false);
        ASSERT_EQ(firstDifference(written("YarbMap", m, Engine::fast), written("YarbMap", m, Engine::reference)), "");
        // The sprite-type list alone, under its own root name, must also match byte for byte.
        ASSERT_EQ(firstDifference(written("YarbSpriteTypes", m.spriteTypeList, Engine::fast),
                                  written("YarbSpriteTypes", m.spriteTypeList, Engine::reference)),
                  "");
    }
}

TEST_F(FastArchiveTest, OldVersionsAndHugeLayersAreWrittenAsTheArchiveLibraryDoes)
{
    // Each stored version is loaded and then rewritten by both engines, so upgrading an old file
    // writes the same bytes either way.
    for (const wchar_t* fixture : {L"v0.yarb", L"v1.yarb", L"v2.yarb", L"current.yarb", L"new-document.yarb", L"haxe.yarb"}) {
        SCOPED_TRACE(wxString(fixture).utf8_string());
        YarbMap m;
        ASSERT_TRUE(loadXML("YarbMap", copyFixture(fixture), m));
        EXPECT_EQ(firstDifference(written("YarbMap", m, Engine::fast), written("YarbMap", m, Engine::reference)), "");
    }
    // An empty first layer, a wide one with extreme cells, a layer of no rows.
    YarbMap m;
    // The first layer is 0 by 0.
    m.layerList.addLayer()->matrix = MapMatrix<TileInfo>(0, 0);
    Layer* wide = m.layerList.addLayer();
    // 400 × 200 is 80,000 cells, enough to push the file past the size checked below.
    wide->matrix = MapMatrix<TileInfo>(400, 200);
    // Every third cell holds the lowest int32, written as -2147483647 - 1 because 2147483648 does
    // not fit an int. Every fifth holds the largest uint32 and every seventh a true flag. The
    // first value is a wrapping product of the index.
    for (size_t i = 0; i < wide->matrix.array.size(); ++i)
        wide->matrix.array[i] = TileInfo{uint32_t(i * 2654435761u), int32_t(i % 3 ? i : -2147483647 - 1),
                                         i % 5 ? 0u : 4294967295u, i % 7 == 0};
    // Five columns and no rows.
    m.layerList.addLayer()->matrix = MapMatrix<TileInfo>(5, 0);
    const std::string bytes = written("YarbMap", m, Engine::fast);
    // 8 << 20 is 8,388,608 bytes.
    EXPECT_GT(bytes.size(), 8u << 20);  // spans many of the writer's blocks
    EXPECT_EQ(firstDifference(bytes, written("YarbMap", m, Engine::reference)), "");
    const std::wstring fast = dir.file(L"fast.yarb");
    // Saved through the program's normal save path, then read by the fast reader alone below.
    ASSERT_TRUE(saveXML("YarbMap", fast, m));

    YarbMap back;
    ASSERT_EQ(readFastOnly(fast, back), ArchiveReader::Outcome::read);
    ASSERT_EQ(back.layerList.size(), 3u);
    // The second layer is the wide one; all its cells must come back.
    EXPECT_EQ((*std::next(back.layerList.layers.begin()))->matrix.array, wide->matrix.array);
    // The zero-row layer must keep its width of 5, which its empty cell array alone could not
    // carry.
    EXPECT_EQ(back.layerList.layers.back()->matrix.width, 5u);
}

TEST_F(FastArchiveTest, ReadsWhatEitherWriterWritesAsTheArchiveLibraryDoes)
{
    // One path is reused, and each seed overwrites it.
    const std::wstring path = dir.file(L"doc.yarb");
    for (unsigned seed = 0; seed < 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeds 0, 3, 6 and so on use all ten texts. Their files may be handed over, so only plain
        // seeds require the fast reader to read by itself.
        const bool plain = seed % 3 != 0;
        YarbMap m;
        randomDocument(m, seed, plain);
        // Always the fast writer's bytes; the first test checks that these equal the reference
        // writer's.
        writeFileBytes(path, written("YarbMap", m, Engine::fast));
        if (plain) {
            // What the program writes, the fast reader reads by itself.
            YarbMap fast;
            ASSERT_EQ(readFastOnly(path, fast), ArchiveReader::Outcome::read);
        }
        expectReadersAgree(path);
    }
}

TEST_F(FastArchiveTest, ReadsEveryOldVersionItselfAsTheArchiveLibraryDoes)
{
    for (const wchar_t* fixture : {L"v0.yarb", L"v1.yarb", L"v2.yarb", L"current.yarb", L"new-document.yarb", L"haxe.yarb"}) {
        SCOPED_TRACE(wxString(fixture).utf8_string());
        const std::wstring path = copyFixture(fixture);
        YarbMap fast;
        // Every stored version must be read by the fast reader itself, not handed over.
        ASSERT_EQ(readFastOnly(path, fast), ArchiveReader::Outcome::read);
        expectReadersAgree(path);
    }
    const std::wstring old = dir.file(L"old-level.yarb");
    // A file from the command-line test data, copied into the test folder before reading.
    writeFileBytes(old, readFileBytes(wxString(TEST_DATA_DIR "/cli/old-level.yarb").ToStdWstring()));
    YarbMap fast;
    ASSERT_EQ(readFastOnly(old, fast), ArchiveReader::Outcome::read);
    expectReadersAgree(old);

    // Sprite-type files too.
    const std::wstring types = copyFixture(L"types.yarbst");
    SpriteTypeList a, b;
    // The same sprite-type file is loaded by the default engine and by the reference engine.
    ASSERT_TRUE(loadXML("YarbSpriteTypes", types, a, dir.path()));
    ASSERT_TRUE(loadXML("YarbSpriteTypes", types, b, dir.path(), nullptr, {}, Engine::reference));
    ASSERT_EQ(a.types.size(), b.types.size());
    // Types are compared pairwise in list order; the sizes were asserted equal first.
    for (auto ia = a.types.begin(), ib = b.types.begin(); ia != a.types.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->name, ib->name);
        EXPECT_EQ(ia->imgPath, ib->imgPath);
        EXPECT_EQ(ia->tileIndex, ib->tileIndex);
    }
    // Strip width depends on the images that were loaded, so it checks both loads resolved them
    // alike.
    EXPECT_EQ(a.stripWidth, b.stripWidth);
}

// Forms the archive library reads but the program never writes: the fast reader hands them
// over (or reads them itself where it knows them), and the result is the same.
TEST_F(FastArchiveTest, FilesInOtherFormsReadAsTheArchiveLibraryReadsThem)
{
    // Each case is a textual edit of the current fixture, so only the edited form differs from a
    // file the fast reader knows.
    const std::string current = fixtureBytes(L"current.yarb");
    // Everything before the root element. The no-indentation case strips whitespace only from the
    // body, leaving the header lines intact.
    const std::string header = current.substr(0, current.find("<YarbMap"));
    const std::string body = current.substr(header.size());
    const struct {
        const char* name;
        std::string bytes;
        // True when the fast reader must return handOver for the form; false when it must read the
        // form itself.
        bool handedOver;
    } cases[] = {
        {"Windows line ends", replaceAll(current, "\n", "\r\n"), true},
        {"character reference", replaceAll(current, "Level one", "Level &#233;&#x263A;"), true},
        {"spaces for tabs", replaceAll(current, "\t", "  "), false},
        {"blank lines", replaceAll(current, ">\n\t", ">\n\n \t"), false},
        {"no indentation at all", header + replaceAll(replaceAll(body, "\t", ""), "\n<", "<"), false},
        {"spaces around an attribute",
         replaceAll(current, "<map class_id=\"5\"", "<map class_id = \"5\""), true},
        {"space before a closing bracket", replaceAll(current, "<name>Level one</name>", "<name>Level one</name >"), true},
        {"other header", replaceAll(current, "version=\"5\">", "version=\"4\">"), true},
        {"unknown attribute", replaceAll(current, "<map class_id=\"5\"", "<map colour=\"blue\" class_id=\"5\""), true},
        {"number with a plus", replaceAll(current, "<pxOffsetY>8<", "<pxOffsetY>+8<"), true},
        {"leading zeros", replaceAll(current, "<pxOffsetY>8<", "<pxOffsetY>008<"), false},
        {"minus one unsigned", replaceAll(current, "<firstVisible>0<", "<firstVisible>-1<"), false},
        {"minus zero", replaceAll(current, "<pxX>0<", "<pxX>-0<"), false},
        {"trailing text", current + "anything at all", false},
        {"space in the closing tag", replaceAll(current, "</boost_serialization>", "</boost_serialization \n>"), false},
        {"root closed by another name", replaceAll(current, "</YarbMap>", "</YarbMop>"), true},
        {"a second object id for a known type",
         replaceAll(current, "<item object_id=\"_1\">", "<item object_id=\"_0\"></item><item object_id=\"_1\">"), true},
        {"layer version 1 with sprites", replaceAll(current, "tracking_level=\"1\" version=\"2\"", "tracking_level=\"1\" version=\"1\""), true},
    };
    // Every case overwrites the same file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.file(L"form.yarb");
        writeFileBytes(path, c.bytes);
        YarbMap fast;
        const ArchiveReader::Outcome outcome = readFastOnly(path, fast);
        // Checks the fast reader's choice first. Agreement with the reference is then checked
        // whichever way it went.
        EXPECT_EQ(outcome == ArchiveReader::Outcome::handOver, c.handedOver);
        expectReadersAgree(path);
    }
}

TEST_F(FastArchiveTest, CutFilesAreRefusedWithoutReadingThemAgain)
{
    YarbMap m;
    // Seed 7 with plain texts, then the first layer is enlarged to 60 × 60 cells so the file is
    // long and cuts fall at varied places.
    randomDocument(m, 7, true);
    m.layerList.front()->matrix = MapMatrix<TileInfo>(60, 60);
    const std::wstring whole = dir.file(L"whole.yarb");
    ASSERT_TRUE(saveXML("YarbMap", whole, m));
    const std::string bytes = readFileBytes(whole);
    const size_t root = bytes.find("<YarbMap");
    // Cuts run from 60 bytes into the root element to two bytes before the end.
    for (size_t cut : {root + 60, bytes.size() / 3, bytes.size() / 2 + 1, bytes.size() - 40, bytes.size() - 2}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::wstring path = dir.file(L"cut.yarb");
        writeFileBytes(path, bytes.substr(0, cut));
        YarbMap fast;
        FileProblem problem;
        // The fast reader must refuse a cut file itself, not hand it over to be read again.
        EXPECT_EQ(readFastOnly(path, fast, &problem), ArchiveReader::Outcome::refused);
        EXPECT_EQ(problem.kind, FileProblem::Kind::cutShort);
        expectReadersAgree(path);
    }
}

TEST_F(FastArchiveTest, LongReadsAndWritesTellHowFarTheyAreAndLoadsCanBeStopped)
{
    YarbMap m;
    m.map.name = L"big";
    Layer* layer = m.layerList.addLayer();
    // 40,000 cells make both the save and the load long enough to report progress more than three
    // times.
    layer->matrix = MapMatrix<TileInfo>(200, 200);
    ASSERT_TRUE(layer->tileset.loadFrom(dir.file(L"gfx/tiles.png")));
    const std::wstring path = dir.file(L"big.yarb");
    std::vector<double> shares;
    // Records each reported share and returns true, letting the work go on.
    const auto record = [&](double share) {
        shares.push_back(share);
        return true;
    };
    ASSERT_TRUE(saveXML("YarbMap", path, m, false, nullptr, record));
    ASSERT_GT(shares.size(), 3u);
    // Save progress never goes backwards and ends at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1.0);

    shares.clear();
    YarbMap read;
    ASSERT_TRUE(loadXML("YarbMap", path, read, nullptr, record));
    ASSERT_GT(shares.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    // Load progress stays within [0, 1] but is not required to reach 1.0.
    EXPECT_GE(shares.front(), 0.0);
    EXPECT_LE(shares.back(), 1.0);

    // Stopped on the way, by the fast reader and by the archive library's (which cannot tell
    // how far it is): the document stays as it was and nothing is reported.
    const std::wstring windows = dir.file(L"windows.yarb");
    // Windows line ends are one of the forms the fast reader hands over, so this file is loaded by
    // the archive library's reader.
    writeFileBytes(windows, replaceAll(readFileBytes(path), "\n", "\r\n"));
    for (const std::wstring& file : {path, windows}) {
        SCOPED_TRACE(wxString(file).utf8_string());
        shares.clear();
        const auto stop = [&](double share) {
            shares.push_back(share);
            // Returns false on the third report, so each load is stopped after exactly three
            // reports.
            return shares.size() < 3;
        };
        // A name the load must leave untouched, which shows whether the document was replaced.
        doc().map.name = L"open";
        // Cleared so that any message from the stopped load would show up.
        log.clear();
        EXPECT_FALSE(loadMap(doc(), file, stop));
        EXPECT_EQ(shares.size(), 3u);
        // Only the handed-over load reports a negative share, since that reader cannot tell how
        // far it is.
        EXPECT_EQ(shares.back() < 0, file == windows);
        EXPECT_EQ(doc().map.name, L"open");
        EXPECT_TRUE(log.records.empty());
        FileProblem problem;
        // Stopping through loadXML reports the cancelled kind rather than a read failure.
        EXPECT_FALSE(loadXML("YarbMap", file, read, &problem, stop));
        EXPECT_EQ(problem.kind, FileProblem::Kind::cancelled);
    }
}

}  // namespace
