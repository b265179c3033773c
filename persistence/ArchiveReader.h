#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/DocumentBudget.h"
#include "persistence/FileProblem.h"
#include "persistence/FileProgress.h"

class YarbMap;
class Layer;
class LayerList;
struct AutoPath;
struct MapSettings;
struct ImportExport;
struct SpriteType;
struct SpriteTypeList;
struct SpriteList;
struct TileInfo;
template <typename T>
struct MapMatrix;

// Reads maps and sprite-type files in the layout the program writes, straight from blocks of
// the file, for files of every class version. It takes what the archive library's reader takes
// in that layout and makes the same document of it; wherever it meets anything else (another
// header, entities beyond the five named ones, a carriage return inside a text, a class
// version or a value the program refuses, a reference it does not expect...) it stops and
// hands the file over, and the caller reads it again with the archive library's reader, which
// decides. It refuses on its own only a file that ends before the document does.
// Images are loaded once the whole document was read, in the order of the file.
class ArchiveReader {
public:
    enum class Outcome { read, refused, handOver, cancelled };

    // `size` is the file's size in bytes, for the progress and to bound what a count reserves.
    // Relative paths are taken against `baseFolder` (empty: the working directory).
    ArchiveReader(int fd, uint64_t size, const FileProgress& progress = {}, const std::wstring& baseFolder = {});
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Reads the document element `root` into `fresh`, a newly constructed object. Refused:
    // `problem` says why.
    Outcome read(const char* root, YarbMap& fresh, FileProblem& problem);
    // Images of sprite types not found against the base folder are looked for against
    // `imageFolder` too (empty: nowhere else).
    Outcome read(const char* root, SpriteTypeList& fresh, const std::wstring& imageFolder, FileProblem& problem);

    // The file ended where the closing </boost_serialization> was expected.
    bool endedBeforeTrailer() const { return endedBeforeTrailer_; }

private:
    enum Class : int {
        cYarbMap,
        cSpriteTypeList,
        cTypeList,
        cSpriteType,
        cAutoPath,
        cMap,
        cLayerList,
        cLayerPointers,
        cLayerValues,
        cLayer,
        cTileSet,
        cMatrix,
        cBareMatrix,
        cCells,
        cTileInfo,
        cSpriteList,
        cSprites,
        cSprite,
        cStringMap,
        cStringPair,
        cImportExport,
        cTerrains,
        cTerrain,
        cTerrainRuns,
        cTerrainRun,
        classCount
    };
    // An element name and its length.
    struct Name {
        const char* text;
        size_t length;
        template <size_t N>
        constexpr Name(const char (&literal)[N]) : text(literal), length(N - 1)
        {
        }
        constexpr Name(const char* t, size_t n) : text(t), length(n) {}
    };
    struct Attributes {
        bool hasClassId = false, hasTracking = false, hasVersion = false, hasObjectId = false;
        int64_t classId = 0;
        uint64_t tracking = 0, version = 0, objectId = 0;
    };
    struct ClassState {
        int id = -1;  // in the order the program's reader notes classes
        bool initialized = false;
        uint64_t version = 0;
    };
    struct TrackedObject {
        Class cls;
        void* address;
    };
    struct ImageJob {
        SpriteType* type;  // or null for a tileset
        Layer* layer;
        std::wstring written;
    };

    template <class Read>
    Outcome run(Read read, FileProblem& problem);
    void finishImages(const std::wstring& imageFolder);

    // The file in blocks. need(n) makes n bytes readable at the cursor, or everything left; past
    // the end there are zero bytes, which match nothing the layout holds.
    void refill();
    void need(size_t n)
    {
        if (static_cast<size_t>(end_ - p_) < n && !eof_) refill();
    }
    [[noreturn]] void fail(const char* at) const;
    void skipSpace();
    void expect(const char* text, size_t length);
    bool startsWith(const char* text, size_t length) const;

    // Elements.
    void startTag(Name name, Attributes* attributes);
    void endTag(Name name);
    void openValue(Name name);
    void closeValue(Name name);
    // The same for the names of the layout, whose lengths the compiler knows.
    template <size_t N>
    void openValue(const char (&name)[N]);
    template <size_t N>
    void closeValue(const char (&name)[N]);
    void noteClass(Class c);
    uint64_t objectStart(Name name, Class c, uint64_t maxVersion);
    void registerObject(const Attributes& a, Class c, void* address);
    const char* digits(const char* p, uint64_t& magnitude, bool& negative) const;
    template <size_t N>
    uint64_t unsignedValue(const char (&name)[N], uint64_t max);
    template <size_t N>
    int32_t int32Value(const char (&name)[N]);
    template <size_t N>
    uint32_t uint32Value(const char (&name)[N])
    {
        return static_cast<uint32_t>(unsignedValue(name, UINT32_MAX));
    }
    template <size_t N>
    bool boolValue(const char (&name)[N]);
    template <size_t N>
    std::wstring text(const char (&name)[N]);
    size_t count();

    // The document's parts, as the program's reader takes them.
    void spriteTypeList(Name name, SpriteTypeList& list);
    void path(Name name, AutoPath& path, std::wstring* written = nullptr);
    void mapSettings(MapSettings& m);
    void layerList(LayerList& list);
    void layer(Layer& l, uint64_t version);
    void terrains(Layer& l);
    // A grid's cells count against the document's budget as soon as the file declares them.
    void takeCells(uint64_t count, const std::wstring& layerName);
    void matrix(MapMatrix<TileInfo>& m, const std::wstring& layerName);
    void bareMatrix(MapMatrix<TileInfo>& m, const std::wstring& layerName);
    void spriteList(SpriteList& list);
    SpriteType* typeReference();
    void stringMap(Name name, std::map<std::wstring, std::wstring>& map);
    void importExport(ImportExport& ie);
    void trailer();

    int fd_;
    uint64_t size_;
    FileProgress progress_;
    std::wstring baseFolder_;
    size_t block_;
    std::unique_ptr<char[]> buffer_;
    const char* p_;
    const char* end_;
    uint64_t offset_ = 0;  // of the buffer's first byte in the file
    bool eof_ = false;
    bool rootAccepted_ = false;
    bool inTrailer_ = false;
    bool endedBeforeTrailer_ = false;
    ClassState classes_[classCount];
    int nextClassId_ = 0;
    std::vector<TrackedObject> objects_;
    std::vector<ImageJob> images_;
    DocumentBudget budget_;
};
