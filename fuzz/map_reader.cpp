// Feeds arbitrary bytes to the program's fast reader and to the archive library's reader (the
// reference), as a map file and as a sprite-type file. Whatever the file holds, reading must
// end in success or a reported failure, never in a crash, a hang or a leak; and where the fast
// reader reads or refuses a file by itself, the reference must make the same document of it or
// refuse it for the same reason. (Files the fast reader hands over are read by the reference
// alone, which the program's own checks keep from its known faults.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "FuzzSetUp.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "persistence/ArchiveReader.h"
#include "persistence/XmlArchive.h"

namespace {

// Set once by LLVMFuzzerInitialize; every input is written to this same file, and both readers
// open it by this path.
std::wstring inputPath;

// Aborting makes the fuzzer keep the input as a finding, and the message names the comparison that
// failed.
void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fast and reference readers disagree: %s\n", what);
    std::abort();
}

// The loop walks both lists in step, and it stays within b only because the size check before it
// aborts on any mismatch.
void checkSameTypes(const SpriteTypeList& a, const SpriteTypeList& b)
{
    check(a.types.size() == b.types.size(), "number of sprite types");
    for (auto ia = a.types.begin(), ib = b.types.begin(); ia != a.types.end(); ++ia, ++ib) {
        check(ia->name == ib->name && ia->createCode == ib->createCode, "sprite type texts");
        check(ia->imgPath == ib->imgPath && ia->tileIndex == ib->tileIndex, "sprite type image");
    }
    check(a.stripWidth == b.stripWidth && a.stripHeight == b.stripHeight, "sprite strip");
}

// Finds the position by address rather than by value, returning -1 when item is not an element of
// list, including when it is null.
template <class List, class T>
long indexOf(const List& list, const T* item)
{
    long i = 0;
    for (const auto& x : list) {
        if (&x == item) return i;
        ++i;
    }
    return -1;
}

void checkSameDocument(const YarbMap& a, const YarbMap& b)
{
    checkSameTypes(a.spriteTypeList, b.spriteTypeList);
    check(a.map.name == b.map.name && a.map.identifierName == b.map.identifierName, "map name");
    check(a.map.baseWidth == b.map.baseWidth && a.map.baseHeight == b.map.baseHeight, "map size");
    check(a.map.baseTileset == b.map.baseTileset && a.map.bgColor == b.map.bgColor, "map tileset or colour");
    check(a.map.screenPxWidth == b.map.screenPxWidth && a.map.screenPxHeight == b.map.screenPxHeight, "screen");
    check(a.layerList.size() == b.layerList.size(), "number of layers");
    // Layers are compared in order, so the same layers in another order count as different
    // documents.
    for (auto ia = a.layerList.layers.begin(), ib = b.layerList.layers.begin(); ia != a.layerList.layers.end(); ++ia, ++ib) {
        const Layer& la = **ia;
        const Layer& lb = **ib;
        check(la.name == lb.name && la.identifierName == lb.identifierName && la.constantName == lb.constantName,
              "layer name");
        check(la.firstVisible == lb.firstVisible && la.firstCollidable == lb.firstCollidable, "layer tiles");
        check(la.hidden == lb.hidden && la.isMain == lb.isMain, "layer flags");
        check(la.tileset.path == lb.tileset.path && la.tileset.tileCount == lb.tileset.tileCount, "layer tileset");
        check(la.matrix.width == lb.matrix.width && la.matrix.height == lb.matrix.height, "layer size");
        check(la.matrix.array == lb.matrix.array, "layer cells");
        check(la.pxOffsetX == lb.pxOffsetX && la.pxOffsetY == lb.pxOffsetY, "layer offset");
        check(la.scrollFactorX == lb.scrollFactorX && la.scrollFactorY == lb.scrollFactorY, "layer scroll");
        check(la.terrains == lb.terrains && la.letGameAutoTile == lb.letGameAutoTile, "layer terrains");
        check(la.terrainCells == lb.terrainCells, "layer terrain cells");
        check(la.spriteList.sprites.size() == lb.spriteList.sprites.size(), "number of sprites");
        for (auto sa = la.spriteList.sprites.begin(), sb = lb.spriteList.sprites.begin();
             sa != la.spriteList.sprites.end(); ++sa, ++sb) {
            // Sprites point at types in their own document, so positions in each type list are
            // compared instead: a sprite of the third type gives 2 on both sides.
            check(indexOf(a.spriteTypeList.types, sa->type) == indexOf(b.spriteTypeList.types, sb->type), "sprite type");
            // A type missing from both lists gives -1 on both sides and passes the line above, so
            // this line rejects it separately.
            check(indexOf(a.spriteTypeList.types, sa->type) >= 0, "sprite of a listed type");
            check(sa->pxX == sb->pxX && sa->pxY == sb->pxY && sa->properties == sb->properties, "sprite");
        }
        // Checked on a alone, because b's width, height and cells already matched above.
        check(la.matrix.array.size() == uint64_t(la.matrix.width) * la.matrix.height, "grid size");
    }
    check(a.layerList.minPxX == b.layerList.minPxX && a.layerList.minPxY == b.layerList.minPxY &&
              a.layerList.pxWidth == b.layerList.pxWidth && a.layerList.pxHeight == b.layerList.pxHeight,
          "layer bounds");
    const ImportExport& ea = a.importExport;
    const ImportExport& eb = b.importExport;
    check(ea.csvDirPath == eb.csvDirPath && ea.as3DirPath == eb.as3DirPath && ea.package == eb.package &&
              ea.useBaseClass == eb.useBaseClass && ea.baseClassName == eb.baseClassName &&
              ea.csvFilenameFormat == eb.csvFilenameFormat && ea.as3FilenameFormat == eb.as3FilenameFormat,
          "export settings");
    check(a.customCode == b.customCode && a.customValues == b.customValues, "custom code and values");
    check(a.uidCounter == b.uidCounter, "uid counter");
}

// The fast reader alone, on the input file.
template <class T, class Read>
ArchiveReader::Outcome readFast(T& fresh, FileProblem& problem, Read read)
{
    // The file is opened afresh for each read, and failure aborts because writeInput has just
    // created it; relative paths resolve against the input's folder.
    const int fd = ::open(wxString(inputPath).utf8_string().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    ArchiveReader reader(fd, static_cast<uint64_t>(st.st_size), {}, directoryOf(inputPath));
    const ArchiveReader::Outcome outcome = read(reader, fresh, problem);
    ::close(fd);
    return outcome;
}

bool loadReference(const char* root, YarbMap& fresh, FileProblem& problem)
{
    return xmlarchive::serialization::loadXML(root, inputPath, fresh, &problem, {},
                                              xmlarchive::serialization::Engine::reference);
}

// Sprite-type files also receive the input's folder, the same folder the fast reader gets in
// compareSpriteTypes.
bool loadReference(const char* root, SpriteTypeList& fresh, FileProblem& problem)
{
    return xmlarchive::serialization::loadXML(root, inputPath, fresh, directoryOf(inputPath), &problem, {},
                                              xmlarchive::serialization::Engine::reference);
}

template <class T>
bool readReference(const char* root, T& fresh, FileProblem& problem)
{
    // An exception counts as a refusal, and the kind is reset to none so that whatever was
    // recorded before the throw does not enter the comparison.
    try {
        return loadReference(root, fresh, problem);
    } catch (const std::exception&) {
        // Reported to the user as "Exception loading ..."; nothing more to check here.
        problem.kind = FileProblem::Kind::none;
        return false;
    }
}

void compareMaps()
{
    YarbMap fast, reference;
    FileProblem fastProblem, referenceProblem;
    // Both readers run on every input whatever the outcome, so the reference is still exercised
    // for crashes when nothing is compared.
    const ArchiveReader::Outcome outcome = readFast(fast, fastProblem, [](ArchiveReader& r, YarbMap& m, FileProblem& p) {
        return r.read("YarbMap", m, p);
    });
    const bool referenceRead = readReference("YarbMap", reference, referenceProblem);
    // Only the read and refused outcomes are compared; any other outcome leaves the reference's
    // result unchecked.
    if (outcome == ArchiveReader::Outcome::read) {
        check(referenceRead, "the fast reader read a map the reference refuses");
        checkSameDocument(fast, reference);
    } else if (outcome == ArchiveReader::Outcome::refused) {
        check(!referenceRead, "the fast reader refused a map the reference reads");
        // Refusals must agree on the kind of problem, not merely on refusing.
        check(fastProblem.kind == referenceProblem.kind, "the reason for refusing a map");
    }
}

void compareSpriteTypes()
{
    SpriteTypeList fast, reference;
    FileProblem fastProblem, referenceProblem;
    const std::wstring folder = directoryOf(inputPath);
    const ArchiveReader::Outcome outcome =
        readFast(fast, fastProblem, [&](ArchiveReader& r, SpriteTypeList& l, FileProblem& p) {
            return r.read("YarbSpriteTypes", l, folder, p);
        });
    const bool referenceRead = readReference("YarbSpriteTypes", reference, referenceProblem);
    if (outcome == ArchiveReader::Outcome::read) {
        check(referenceRead, "the fast reader read sprite types the reference refuses");
        checkSameTypes(fast, reference);
    } else if (outcome == ArchiveReader::Outcome::refused) {
        check(!referenceRead, "the fast reader refused sprite types the reference reads");
        check(fastProblem.kind == referenceProblem.kind, "the reason for refusing sprite types");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    inputPath = startReadingFiles("/tmp/yarb-fuzz-XXXXXX", "input.yarb");
    return 0;
}

// The same bytes are read twice, first as a map and then as a sprite-type file, each time by both
// readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeInput(inputPath, data, size);

    compareMaps();
    compareSpriteTypes();
    return 0;
}
