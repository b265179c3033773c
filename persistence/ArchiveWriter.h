#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "persistence/FileProgress.h"

class YarbMap;
class Layer;
struct AutoPath;
struct SpriteType;
struct SpriteTypeList;

// Writes a map or a sprite-type list in the layout of the XML archive, byte for byte what the
// archive library writes for them (element order, tab indentation, class ids and object ids on
// first use, tracking levels, class versions, escapes, UTF-8), without wide-character streams.
// The bytes go to an open file in large blocks.
class ArchiveWriter {
public:
    // Paths are written relative to `baseFolder` (empty: the working directory).
    ArchiveWriter(int fd, const FileProgress& progress = {}, const std::wstring& baseFolder = {});
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Writes the whole file with `root` as the document element. False when the file refused
    // the bytes, with errno in error(). A sprite whose type is not in the map's list cannot be
    // written: std::logic_error.
    bool write(const char* root, const YarbMap& map);
    bool write(const char* root, const SpriteTypeList& types);
    int error() const { return error_; }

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
        cLayer,
        cTileSet,
        cMatrix,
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

    bool finish();
    bool flush();
    void flushIfFull();

    // Elements as the archive writes them: a start tag on a line of its own, indented by
    // nesting depth; a class's bookkeeping attributes on its first object; the end tag on a
    // line of its own after child elements, or right after a value.
    void startTag(const char* name);
    void classAttributes(Class c);
    void classAttributes(Class c, unsigned version);  // a class written in another version than the usual
    void objectStart(const char* name, Class c);  // an object written by value
    void endTag(const char* name, bool children);
    void count(size_t n, unsigned itemVersion);
    void text(const char* name, const std::wstring& value);
    void number(const char* name, int64_t value);
    void flag(const char* name, bool value) { number(name, value ? 1 : 0); }

    void put(char c) { out_ += c; }
    void put(const char* s) { out_ += s; }
    void putNumber(int64_t value);
    void putEscaped(const std::wstring& value);

    void spriteTypes(const char* name, const SpriteTypeList& types);
    void terrains(const Layer& l);
    void path(const char* name, const AutoPath& path);
    void layer(const Layer& layer);
    void cells(const Layer& layer);
    void stringMap(const char* name, const std::map<std::wstring, std::wstring>& map);

    int fd_;
    FileProgress progress_;
    std::wstring baseFolder_;
    std::string out_;
    int error_ = 0;
    unsigned depth_ = 0;
    int classIds_[classCount];
    int nextClassId_ = 0;
    int nextObjectId_ = 0;
    unsigned layerVersion_ = 2;  // 3 in maps whose layers have terrains
    std::unordered_map<const SpriteType*, int> typeIds_;
    uint64_t workTotal_ = 1;  // cells and sprites of the document
    uint64_t workDone_ = 0;
};
