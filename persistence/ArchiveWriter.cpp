/*
 * Writes a map or a sprite-type list as Boost serialization XML, building the text in a string and
 * writing it to the file descriptor in blocks of about 1 MiB. A class gets its class_id and
 * version attributes only on its first element, with ids numbered in the order classes are first
 * met. Sprite types and layers also get object ids from one shared counter, and each sprite points
 * back to its type by those ids. Once a write fails, the rest of the text is still generated but
 * discarded, and the write call returns false. For a map, progress is reported at each flush as
 * the share of cells and sprites written so far.
 */
#include "persistence/ArchiveWriter.h"

#include <cerrno>
#include <stdexcept>
#include <unordered_set>

#include <unistd.h>

#include <wx/string.h>

#include "model/FileBytes.h"
#include "model/YarbMap.h"

namespace {

// The class versions this program writes, in the order of ArchiveWriter::Class.
const unsigned kVersions[] = {3, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};

// Written before the root element by both write calls; finish() closes it with kTrailer.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n";
const char* const kTrailer = "</boost_serialization>\n";

// Size at which the buffer is handed to the file; flushIfFull checks it only after appending, so
// the buffer can run somewhat past it.
constexpr size_t kBlock = 1 << 20;

}  // namespace

ArchiveWriter::ArchiveWriter(int fd, const FileProgress& progress, const std::wstring& baseFolder)
    : fd_(fd), progress_(progress), baseFolder_(baseFolder)
{
    // The extra room absorbs the usual overshoot past a block, so the buffer normally never
    // reallocates.
    out_.reserve(kBlock + 4096);
    // -1 marks a class whose attributes have not been written yet; classAttributes assigns the
    // real id on first use.
    for (int& id : classIds_) id = -1;
}

bool ArchiveWriter::flush()
{
    // A short write keeps errno in error_, which later flushes and finish() check.
    if (writeAll(fd_, out_.data(), out_.size()) != out_.size()) error_ = errno;
    out_.clear();
    // Reports workDone_ out of workTotal_; write(YarbMap) sets workTotal_ to at least 1 before any
    // flush happens.
    if (progress_) progress_(static_cast<double>(workDone_) / static_cast<double>(workTotal_));
    return error_ == 0;
}

void ArchiveWriter::flushIfFull()
{
    // After a failed write the rest is still produced, and dropped.
    if (out_.size() >= kBlock) {
        // Once error_ is set, nothing more goes to the file, but the buffer is still emptied so it
        // does not grow without bound.
        if (error_) out_.clear();
        else flush();
    }
}

bool ArchiveWriter::finish()
{
    // The trailer is appended even after an error, so the buffer always ends in the same state,
    // but it is written out only when no error occurred.
    out_ += kTrailer;
    if (error_) return false;
    return flush();
}

// Leaves the tag open without '>' so callers can add attributes. Children are indented one tab per
// level, while the root follows the header's final newline unindented.
void ArchiveWriter::startTag(const char* name)
{
    if (depth_ > 0) {
        put('\n');
        out_.append(depth_, '\t');
    }
    put('<');
    put(name);
    ++depth_;
}

void ArchiveWriter::classAttributes(Class c)
{
    classAttributes(c, kVersions[c]);
}

// Later elements of an already noted class carry no attributes at all. Layer and SpriteType get
// tracking_level 1 because they are referenced by object id. For example, the first class written,
// the map root, gets class_id="0".
void ArchiveWriter::classAttributes(Class c, unsigned version)
{
    if (classIds_[c] >= 0) return;
    classIds_[c] = nextClassId_++;
    put(" class_id=\"");
    putNumber(classIds_[c]);
    put(c == cLayer || c == cSpriteType ? "\" tracking_level=\"1\" version=\"" : "\" tracking_level=\"0\" version=\"");
    putNumber(version);
    put('"');
}

// Only sprite types get an object id here; layers get theirs in write(YarbMap). Both draw on the
// same counter.
void ArchiveWriter::objectStart(const char* name, Class c)
{
    startTag(name);
    classAttributes(c);
    if (c == cSpriteType) {
        put(" object_id=\"_");
        putNumber(nextObjectId_++);
        put('"');
    }
    put('>');
}

// With children, the closing tag goes on its own line at the parent's indentation; without them it
// follows the value directly, as in <name>x</name>. Closing the root (depth 0) ends the line.
void ArchiveWriter::endTag(const char* name, bool children)
{
    --depth_;
    if (children) {
        put('\n');
        out_.append(depth_, '\t');
    }
    put("</");
    put(name);
    put('>');
    if (depth_ == 0) put('\n');
}

void ArchiveWriter::count(size_t n, unsigned itemVersion)
{
    // The count is followed by the item version of the collection's element class, as the archive
    // layout expects.
    number("count", static_cast<int64_t>(n));
    number("item_version", itemVersion);
}

void ArchiveWriter::text(const char* name, const std::wstring& value)
{
    startTag(name);
    put('>');
    putEscaped(value);
    endTag(name, false);
}

void ArchiveWriter::number(const char* name, int64_t value)
{
    startTag(name);
    put('>');
    putNumber(value);
    endTag(name, false);
}

// Builds the digits backwards from the end of the array. 24 bytes hold the 20 digits of the
// largest uint64_t plus a sign. Negating through uint64_t also handles INT64_MIN, which becomes
// 2^63. For example, -305 gives v = 305, the digits "305", and then '-'.
void ArchiveWriter::putNumber(int64_t value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0) *--p = '-';
    out_.append(p, end);
}

void ArchiveWriter::putEscaped(const std::wstring& value)
{
    for (wchar_t ch : value) {
        uint32_t c = static_cast<uint32_t>(ch);
        switch (c) {
        // The five XML special characters become entities so that text cannot break the markup.
        case '&': put("&amp;"); continue;
        case '<': put("&lt;"); continue;
        case '>': put("&gt;"); continue;
        case '"': put("&quot;"); continue;
        case '\'': put("&apos;"); continue;
        default: break;
        }
        // UTF-8 as the program's file streams encode it: anything past the last code point
        // becomes the replacement character, lone surrogates are encoded as they are.
        if (c < 0x80) {
            put(static_cast<char>(c));
            continue;
        }
        // Values beyond Unicode become U+FFFD before encoding.
        if (c > 0x10FFFF) c = 0xFFFD;
        // For example, U+00E9 gives 0xC0|(0xE9>>6) = 0xC3 here and 0x80|(0xE9&0x3F) = 0xA9 below,
        // that is C3 A9.
        if (c < 0x800) {
            put(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            put(static_cast<char>(0xE0 | (c >> 12)));
            put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            put(static_cast<char>(0xF0 | (c >> 18)));
            put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        // Every multi-byte form ends with the low six bits, so this last continuation byte is
        // shared by all three branches.
        put(static_cast<char>(0x80 | (c & 0x3F)));
    }
    // Texts are the main source of output outside the cell and sprite loops, so the buffer is
    // checked here after each one.
    flushIfFull();
}

void ArchiveWriter::path(const char* name, const AutoPath& p)
{
    objectStart(name, cAutoPath);
    // The path is stored relative to baseFolder_, as AutoPath computes it.
    text("path", p.relative(baseFolder_));
    endTag(name, true);
}

void ArchiveWriter::spriteTypes(const char* name, const SpriteTypeList& list)
{
    objectStart(name, cSpriteTypeList);
    objectStart("types", cTypeList);
    count(list.types.size(), kVersions[cSpriteType]);
    for (const SpriteType& t : list.types) {
        // Records the id the next objectStart will assign, so sprites can reference this type
        // later.
        typeIds_[&t] = nextObjectId_;
        objectStart("item", cSpriteType);
        text("name", t.name);
        text("createCode", t.createCode);
        path("imgPath", t.imgPath);
        number("tileIndex", t.tileIndex);
        endTag("item", true);
    }
    endTag("types", true);
    endTag(name, true);
}

void ArchiveWriter::stringMap(const char* name, const std::map<std::wstring, std::wstring>& map)
{
    objectStart(name, cStringMap);
    count(map.size(), kVersions[cStringPair]);
    for (const auto& kv : map) {
        objectStart("item", cStringPair);
        text("first", kv.first);
        text("second", kv.second);
        endTag("item", true);
    }
    endTag(name, true);
}

void ArchiveWriter::cells(const Layer& l)
{
    objectStart("matrix", cMatrix);
    objectStart("array", cCells);
    const std::vector<TileInfo>& array = l.matrix.array;
    count(array.size(), kVersions[cTileInfo]);
    // With no cells, only the count is written and the work counter stays where it was.
    if (!array.empty()) {
        // The first cell names the class; every other one is the same run of bytes around
        // four numbers.
        objectStart("item", cTileInfo);
        // The first item's children sit at depth_ tabs, and the item's own tags sit one tab less.
        // Inside a map the item is opened at depth 6, so children get seven tabs and the item tags
        // six.
        const std::string inner = "\n" + std::string(depth_, '\t');
        const std::string tile = inner + "<tile>";
        const std::string empty = "</tile>" + inner + "<empty>";
        const std::string pattern = "</empty>" + inner + "<pattern>";
        const std::string uid = "</pattern>" + inner + "<uid>";
        const std::string end = "</uid>" + inner.substr(0, inner.size() - 1) + "</item>";
        const std::string start = inner.substr(0, inner.size() - 1) + "<item>";
        const uint64_t before = workDone_;
        for (size_t i = 0; i < array.size(); ++i) {
            const TileInfo& c = array[i];
            // The first item's opening tag, with its class attributes, came from objectStart
            // above.
            if (i > 0) out_ += start;
            out_ += tile;
            putNumber(c.tile);
            out_ += empty;
            // The flag is written as the digit 1 or 0.
            put(c.empty ? '1' : '0');
            out_ += pattern;
            putNumber(c.pattern);
            out_ += uid;
            putNumber(c.uid);
            out_ += end;
            if (out_.size() >= kBlock) {
                // Progress is updated only at a flush, and it counts the cells finished so far.
                workDone_ = before + i + 1;
                flushIfFull();
            }
        }
        // Each item was closed by hand, so the depth objectStart raised for the first one is
        // undone here.
        --depth_;
        // Every cell counts as done even if the loop never reached a flush.
        workDone_ = before + array.size();
    }
    endTag("array", true);
    number("width", l.matrix.width);
    number("height", l.matrix.height);
    endTag("matrix", true);
}

// Field order follows the layer class's version; terrain data is written only when the map raised
// that version to 3.
void ArchiveWriter::layer(const Layer& l)
{
    text("name", l.name);
    number("firstVisible", l.firstVisible);
    number("firstCollidable", l.firstCollidable);
    flag("hidden", l.hidden);
    objectStart("tileset", cTileSet);
    path("path", l.tileset.path);
    endTag("tileset", true);
    cells(l);
    number("pxOffsetX", l.pxOffsetX);
    number("pxOffsetY", l.pxOffsetY);
    flag("isMain", l.isMain);
    number("scrollFactorX", l.scrollFactorX);
    number("scrollFactorY", l.scrollFactorY);
    objectStart("spriteList", cSpriteList);
    objectStart("sprites", cSprites);
    count(l.spriteList.sprites.size(), kVersions[cSprite]);
    for (const Sprite& s : l.spriteList.sprites) {
        objectStart("item", cSprite);
        // The type was written above: a reference to it.
        startTag("type");
        put(" class_id_reference=\"");
        putNumber(classIds_[cSpriteType]);
        put("\" object_id_reference=\"_");
        putNumber(typeIds_.at(s.type));
        put("\">");
        endTag("type", false);
        number("pxX", s.pxX);
        number("pxY", s.pxY);
        stringMap("properties", s.properties);
        endTag("item", true);
        // Each sprite counts as one unit of work, as in workTotal_.
        ++workDone_;
        flushIfFull();
    }
    endTag("sprites", true);
    endTag("spriteList", true);
    if (layerVersion_ >= 3) terrains(l);
}

void ArchiveWriter::terrains(const Layer& l)
{
    objectStart("terrains", cTerrains);
    count(l.terrains.size(), kVersions[cTerrain]);
    for (const Terrain& t : l.terrains) {
        objectStart("item", cTerrain);
        text("name", t.name);
        number("layout", static_cast<uint32_t>(t.layout));
        number("firstTile", t.firstTile);
        number("edge", static_cast<uint32_t>(t.edge));
        endTag("item", true);
    }
    endTag("terrains", true);
    const TerrainCells& cells = l.terrainCells;
    objectStart("terrainCells", cTerrainRuns);
    // runCount() must equal the total number of runs in all rows, since readers rely on the count
    // to know how many items follow.
    count(cells.runCount(), kVersions[cTerrainRun]);
    for (uint32_t y = 0; y < cells.rowCount(); ++y) {
        for (const TerrainCells::Run& run : cells.row(y)) {
            objectStart("item", cTerrainRun);
            number("row", y);
            number("column", run.x);
            number("length", run.length);
            number("terrain", run.terrain);
            endTag("item", true);
        }
        // Checked once per row, so the buffer can overshoot a block by at most one row's runs.
        flushIfFull();
    }
    endTag("terrainCells", true);
    flag("letGameAutoTile", l.letGameAutoTile);
}

bool ArchiveWriter::write(const char* root, const YarbMap& m)
{
    // A sprite is written as a reference to its type, which must be in the list written
    // above it: anything else would make a file that cannot be read back.
    std::unordered_set<const SpriteType*> listed;
    // The check runs before anything is buffered, so a map that fails it leaves no partial output.
    for (const SpriteType& t : m.spriteTypeList.types) listed.insert(&t);
    for (const auto& l : m.layerList.layers)
        for (const Sprite& s : l->spriteList.sprites)
            if (!listed.count(s.type))
                throw std::logic_error("a sprite on layer \"" + wxString(l->name).utf8_string() +
                                       "\" has no sprite type of this map");
    // Terrains raise the layer class's version only in maps that have them, so every other map
    // is written as before and older programs still read it.
    layerVersion_ = kVersions[cLayer];
    for (const auto& l : m.layerList.layers)
        if (usesTerrains(*l)) layerVersion_ = 3;
    // The 1 keeps the total above zero for the progress division. For example, one layer of 5000
    // cells and 3 sprites gives 5004.
    workTotal_ = 1;
    for (const auto& l : m.layerList.layers) workTotal_ += l->matrix.array.size() + l->spriteList.sprites.size();

    out_ += kHeader;
    objectStart(root, cYarbMap);
    spriteTypes("spriteTypeList", m.spriteTypeList);

    objectStart("map", cMap);
    text("name", m.map.name);
    number("baseWidth", m.map.baseWidth);
    number("baseHeight", m.map.baseHeight);
    path("baseTileset", m.map.baseTileset);
    number("bgColor.r", m.map.bgColor.r);
    number("bgColor.g", m.map.bgColor.g);
    number("bgColor.b", m.map.bgColor.b);
    number("screenPxWidth", m.map.screenPxWidth);
    number("screenPxHeight", m.map.screenPxHeight);
    endTag("map", true);

    objectStart("layerList", cLayerList);
    objectStart("layers", cLayerPointers);
    count(m.layerList.layers.size(), 0);
    for (const auto& l : m.layerList.layers) {
        // Each layer through a pointer: a new object of a tracked class.
        startTag("item");
        if (classIds_[cLayer] < 0) {
            classAttributes(cLayer, layerVersion_);
        } else {
            put(" class_id_reference=\"");
            putNumber(classIds_[cLayer]);
            put('"');
        }
        put(" object_id=\"_");
        // The counter continues after the sprite types: with two types numbered _0 and _1, the
        // layers get _2, _3 and so on.
        putNumber(nextObjectId_++);
        put("\">");
        layer(*l);
        endTag("item", true);
    }
    endTag("layers", true);
    endTag("layerList", true);

    // The Haxe settings raise the class's version only in maps that use them, so every other
    // map is written as before and older programs still read it.
    const ImportExport& ie = m.importExport;
    const bool haxe = !ie.haxeAtDefaults();
    startTag("importExport");
    // Version 2 is written only together with the four extra fields below; a version-2 header
    // without them would misread on load.
    classAttributes(cImportExport, haxe ? 2 : kVersions[cImportExport]);
    put('>');
    path("csvDirPath", ie.csvDirPath);
    path("as3DirPath", ie.as3DirPath);
    text("package", ie.package);
    flag("useBaseClass", ie.useBaseClass);
    text("baseClassName", ie.baseClassName);
    text("csvFilenameFormat", ie.csvFilenameFormat);
    text("as3FilenameFormat", ie.as3FilenameFormat);
    if (haxe) {
        path("haxeDirPath", ie.haxeDirPath);
        text("haxePackage", ie.haxePackage);
        path("haxeGameDirPath", ie.haxeGameDirPath);
        flag("haxeEmbedTileData", ie.haxeEmbedTileData);
    }
    endTag("importExport", true);

    text("customCode", m.customCode);
    stringMap("customValues", m.customValues);
    number("uidCounter", m.uidCounter);
    // Closing the root brings the depth back to 0, which ends the line before the trailer.
    endTag(root, true);
    // Makes the final flush report the write as complete.
    workDone_ = workTotal_;
    return finish();
}

bool ArchiveWriter::write(const char* root, const SpriteTypeList& types)
{
    // In a sprite-type file, the list itself is the root element, with no map around it.
    out_ += kHeader;
    spriteTypes(root, types);
    workDone_ = workTotal_;
    return finish();
}
