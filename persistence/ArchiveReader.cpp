/*
 * Reads map and sprite-type XML archives in the exact form the serialization library writes them,
 * straight from a file descriptor through a sliding buffer, with no XML tree. Each reading method
 * consumes one element at the cursor p_ and fails at the first byte that differs. fail either
 * reports a file cut short or throws HandOver, so run returns handOver and the file goes to the
 * archive library's own reader. Class ids, tracking levels, versions and object ids are checked as
 * the archive writes them, which lets sprite references resolve by object id. Images load only
 * after the whole document has been read, in finishImages.
 */
#include "persistence/ArchiveReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "model/YarbMap.h"
#include "persistence/SpriteTypeFile.h"

namespace {

// How reading ends early, inside the reader.
struct HandOver {};
struct CutShort {};
struct Cancelled {};
// Carries errno from a failed read; run turns it into a cannotOpen problem.
struct ReadFailed {
    int error;
};
// Carries the budget's message when a layer's cell count is more than a document may hold.
struct TooLarge {
    std::string message;
};

// The buffer holds at most 1 MiB of the file at a time, followed by kSlack zero bytes.
constexpr size_t kBlock = 1 << 20;
// Every tag and number of the layout fits in this many bytes; texts are read piece by piece.
constexpr size_t kSlack = 1024;

// The header must match byte for byte, line breaks and attribute order included; any other header
// hands the file over.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"5\">";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    // Subtracting '0' and comparing as unsigned puts every non-digit at 10 or more, including
    // bytes below '0', which wrap around.
    return static_cast<unsigned char>(c - '0') < 10;
}

}  // namespace

ArchiveReader::ArchiveReader(int fd, uint64_t size, const FileProgress& progress, const std::wstring& baseFolder)
    : fd_(fd),
      size_(size),
      progress_(progress),
      baseFolder_(baseFolder),
      // Small files take a buffer of their size; the bytes are not cleared, only the slack.
      block_(static_cast<size_t>(std::min<uint64_t>(kBlock, std::max<uint64_t>(size, kSlack)))),
      buffer_(new char[block_ + kSlack])
{
    p_ = end_ = buffer_.get();
    // Zeroing the start means lookahead before the first refill reads zeros rather than
    // uninitialised memory.
    std::memset(buffer_.get(), 0, kSlack);
}

void ArchiveReader::refill()
{
    char* base = buffer_.get();
    // Unread bytes move to the front and offset_ grows by the bytes consumed, so offset_ always
    // counts the file bytes before the buffer's start.
    const size_t left = static_cast<size_t>(end_ - p_);
    offset_ += static_cast<uint64_t>(p_ - base);
    std::memmove(base, p_, left);
    size_t filled = left;
    // Reading goes on until the block is full. Only a zero return marks end of file, a short read
    // does not, and EINTR retries.
    while (filled < block_ && !eof_) {
        const ssize_t n = ::read(fd_, base + filled, block_ - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ReadFailed{errno};
        }
        if (n == 0) eof_ = true;
        filled += static_cast<size_t>(n);
    }
    // The zeros after the data stop every scanner, since no tag, digit or space test matches a
    // zero byte.
    std::memset(base + filled, 0, kSlack);
    p_ = base;
    end_ = base + filled;
    // Progress is the fraction of the file before the buffer: 3 MiB consumed of 12 MiB gives 0.25.
    // A false answer from the callback cancels the read.
    if (progress_ && !progress_(size_ ? static_cast<double>(offset_) / static_cast<double>(size_) : 0)) throw Cancelled{};
}

void ArchiveReader::fail(const char* at) const
{
    // Running into the zero bytes past the end of the file means the file is cut short.
    if (rootAccepted_ && eof_ && at >= end_) throw CutShort{};
    // Any other mismatch, including every one before the root element is accepted, hands the file
    // over instead of reporting it.
    throw HandOver{};
}

void ArchiveReader::skipSpace()
{
    // A local cursor: the compiler keeps it in a register.
    const char* p = p_;
    for (;;) {
        // Indentation a word of tabs at a time; everything stops at the zero bytes past the end.
        for (;;) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // XOR with eight tab bytes leaves a zero byte exactly where the file had a tab, so an
            // all-zero word means eight tabs.
            const uint64_t notTab = word ^ 0x0909090909090909u;
            if (!notTab) {
                p += 8;
                continue;
            }
            // On a little-endian machine, trailing zero bits divided by 8 count the leading tab
            // bytes: two tabs then a space give 16 zero bits, so p moves by 2.
            p += __builtin_ctzll(notTab) >> 3;  // the tabs before the first other byte
#endif
            if (!isSpace(*p)) break;
            ++p;
        }
        // A non-space before end_, or end of file, ends the scan. Reaching the slack's zeros
        // before end of file means more data may follow, so the buffer is refilled and the scan
        // resumes.
        if (p < end_ || eof_) break;
        p_ = p;
        refill();
        p = p_;
    }
    p_ = p;
}

bool ArchiveReader::startsWith(const char* text, size_t length) const
{
    // No bounds are checked here; callers call need first, so the compared bytes lie within data
    // or slack.
    return std::memcmp(p_, text, length) == 0;
}

void ArchiveReader::expect(const char* text, size_t length)
{
    // Fails at the first differing byte, so the failure position is exact.
    for (size_t i = 0; i < length; ++i)
        if (p_[i] != text[i]) fail(p_ + i);
    p_ += length;
}

// Tags ---------------------------------------------------------------------------------------

void ArchiveReader::startTag(Name name, Attributes* a)
{
    skipSpace();
    // After need(kSlack), the tag is scanned with no further end checks; the length test at the
    // end refuses any tag longer than kSlack less 64 bytes.
    need(kSlack);
    const char* const start = p_;
    if (*p_ != '<') fail(p_);
    ++p_;
    expect(name.text, name.length);
    // Attributes in the archive's form: one space, a known name, a quoted number.
    while (*p_ == ' ') {
        ++p_;
        const char* key = p_;
        while ((*p_ >= 'a' && *p_ <= 'z') || *p_ == '_') ++p_;
        const size_t keyLength = static_cast<size_t>(p_ - key);
        if (p_[0] != '=' || p_[1] != '"') fail(p_);
        p_ += 2;
        const auto is = [&](const char* k) { return keyLength == std::strlen(k) && std::memcmp(key, k, keyLength) == 0; };
        bool negative = false, objectId = false;
        // Object ids carry a leading underscore, as in object_id="_3", and class ids may be
        // negative.
        if (is("object_id") || is("object_id_reference")) {
            if (*p_ != '_') fail(p_);
            ++p_;
            objectId = true;
        } else if ((is("class_id") || is("class_id_reference")) && *p_ == '-') {
            negative = true;
            ++p_;
        }
        const char* digits = p_;
        uint64_t value = 0;
        while (isDigit(*p_) && p_ - digits < 9) value = value * 10 + static_cast<uint64_t>(*p_++ - '0');
        if (p_ == digits || *p_ != '"') fail(p_);
        ++p_;
        if (!a) continue;  // an element without bookkeeping: the attributes are not read
        if (objectId) {
            // Each attribute may appear once; a repeat fails at the attribute's name.
            if (a->hasObjectId) fail(key);
            a->hasObjectId = true;
            a->objectId = value;
        } else if (is("class_id") || is("class_id_reference")) {
            if (a->hasClassId) fail(key);
            a->hasClassId = true;
            a->classId = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        } else if (is("tracking_level")) {
            if (a->hasTracking) fail(key);
            a->hasTracking = true;
            a->tracking = value;
        } else if (is("version")) {
            if (a->hasVersion) fail(key);
            a->hasVersion = true;
            a->version = value;
        } else {
            fail(key);
        }
    }
    if (*p_ != '>') fail(p_);
    ++p_;
    // A tag longer than 960 bytes is refused even when it is well formed.
    if (p_ - start > static_cast<ptrdiff_t>(kSlack) - 64) fail(start);
}

void ArchiveReader::endTag(Name name)
{
    skipSpace();
    need(kSlack);
    closeValue(name);
}

// <name>, after any spaces; byte by byte, to fail where the file differs.
void ArchiveReader::openValue(Name name)
{
    skipSpace();
    need(kSlack);
    if (*p_ != '<') fail(p_);
    ++p_;
    expect(name.text, name.length);
    if (*p_ != '>') fail(p_);
    ++p_;
}

// </name> right at the cursor.
void ArchiveReader::closeValue(Name name)
{
    if (p_[0] != '<') fail(p_);
    if (p_[1] != '/') fail(p_ + 1);
    p_ += 2;
    expect(name.text, name.length);
    if (*p_ != '>') fail(p_);
    ++p_;
}

template <size_t N>
void ArchiveReader::openValue(const char (&name)[N])
{
    skipSpace();
    need(kSlack);
    // N counts the terminating zero. For "tile" (N is 5), this checks '<', the four letters and
    // '>' at p_[5], then skips 6 bytes. A mismatch reruns the byte-by-byte version so the failure
    // lands on the right byte.
    if (p_[0] == '<' && std::memcmp(p_ + 1, name, N - 1) == 0 && p_[N] == '>') p_ += N + 1;
    else openValue(Name(name));
}

template <size_t N>
void ArchiveReader::closeValue(const char (&name)[N])
{
    // For "tile", "</tile>" is 7 bytes, N plus 2.
    if (p_[0] == '<' && p_[1] == '/' && std::memcmp(p_ + 2, name, N - 1) == 0 && p_[N + 1] == '>') p_ += N + 2;
    else closeValue(Name(name));
}

void ArchiveReader::noteClass(Class c)
{
    // Class ids are given in the order classes are first met, counting up from nextClassId_; a
    // class that already has an id keeps it.
    if (classes_[c].id < 0) classes_[c].id = nextClassId_++;
}

// An object read by value: the first of its class carries the class's tracking level and
// version (the archive takes them from no other place); a tracked one carries its object id.
uint64_t ArchiveReader::objectStart(Name name, Class c, uint64_t maxVersion)
{
    Attributes a;
    startTag(name, &a);
    ClassState& cs = classes_[c];
    // Only sprite types and layers are tracked and carry object ids; every other class must state
    // tracking level 0.
    const bool tracked = c == cSpriteType || c == cLayer;
    if (!cs.initialized) {
        if (!a.hasTracking || !a.hasVersion || a.tracking != (tracked ? 1u : 0u)) fail(p_ - 1);
        cs.initialized = true;
        cs.version = a.version;
    }
    noteClass(c);
    // maxVersion is the newest version read here, so a map at version 4 read with maxVersion 3 is
    // handed over.
    if (cs.version > maxVersion) fail(p_ - 1);
    if (tracked) registerObject(a, c, nullptr);
    return cs.version;
}

void ArchiveReader::registerObject(const Attributes& a, Class c, void* address)
{
    // Object ids must come in order 0, 1, 2, and so on, so each id is also its index into
    // objects_.
    if (!a.hasObjectId || a.objectId != objects_.size()) fail(p_ - 1);
    objects_.push_back(TrackedObject{c, address});
}

// Values -------------------------------------------------------------------------------------

// A decimal number as the archive's stream reads it into an unsigned field of `max`: a minus
// sign takes the two's complement of the magnitude.
// Reads `-?[0-9]+` at the cursor: the magnitude (19 digits at most) and the sign.
const char* ArchiveReader::digits(const char* p, uint64_t& magnitude, bool& negative) const
{
    negative = *p == '-';
    if (negative) ++p;
    const char* first = p;
    uint64_t value = 0;
    while (isDigit(*p) && p - first < 19) value = value * 10 + static_cast<uint64_t>(*p++ - '0');
    if (p == first || isDigit(*p)) fail(p);
    magnitude = value;
    return p;
}

template <size_t N>
uint64_t ArchiveReader::unsignedValue(const char (&name)[N], uint64_t max)
{
    openValue(name);
    uint64_t value;
    bool negative;
    const char* end = digits(p_, value, negative);
    if (value > max) fail(p_);  // the archive's stream error: the reference reader words it
    // With the mask, -1 read into a 32-bit field gives 4294967295; every max passed here is all
    // ones, which the mask needs.
    if (negative) value = (0 - value) & max;
    p_ = end;
    closeValue(name);
    return value;
}

template <size_t N>
int32_t ArchiveReader::int32Value(const char (&name)[N])
{
    openValue(name);
    uint64_t value;
    bool negative;
    const char* end = digits(p_, value, negative);
    // The range is asymmetric: -2147483648 is accepted, +2147483648 is not.
    if (value > (negative ? 2147483648u : 2147483647u)) fail(p_);
    p_ = end;
    closeValue(name);
    // Negating through int64 keeps 2147483648 from overflowing before it becomes INT32_MIN.
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

template <size_t N>
bool ArchiveReader::boolValue(const char (&name)[N])
{
    openValue(name);
    const char v = *p_;
    // Only a single 0 or 1 is read as a bool; "true" or any other text fails.
    if (v != '0' && v != '1') fail(p_);
    ++p_;
    closeValue(name);
    return v == '1';
}

size_t ArchiveReader::count()
{
    // The item_version that follows each count is range-checked and then dropped.
    const uint64_t n = unsignedValue("count", UINT64_MAX);
    unsignedValue("item_version", UINT32_MAX);
    return static_cast<size_t>(n);
}

// A text: the characters up to the end tag, with the five named entities; anything else
// that needs care (other references, a carriage return, which the reference reader's stream
// joins with a line feed, bytes that are not plain UTF-8) hands the file over.
template <size_t N>
std::wstring ArchiveReader::text(const char (&name)[N])
{
    openValue(name);
    std::wstring value;
    for (;;) {
        // A text may be longer than the buffer, so this loop refills as it goes; end of file
        // inside a text fails.
        if (p_ >= end_) {
            if (eof_) fail(p_);
            refill();
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '<') break;
        if (c < 0x80 && c != '&' && c != '\r') {
            value += static_cast<wchar_t>(c);
            ++p_;
            continue;
        }
        // Eight bytes cover the longest entity, "&quot;" at 6, and the longest UTF-8 sequence at
        // 4.
        need(8);
        if (c == '&') {
            static const struct {
                const char* name;
                size_t length;
                wchar_t c;
            } entities[] = {{"&amp;", 5, L'&'}, {"&lt;", 4, L'<'}, {"&gt;", 4, L'>'}, {"&quot;", 6, L'"'}, {"&apos;", 6, L'\''}};
            bool found = false;
            for (const auto& e : entities) {
                if (startsWith(e.name, e.length)) {
                    value += e.c;
                    p_ += e.length;
                    found = true;
                    break;
                }
            }
            if (!found) fail(p_);
            continue;
        }
        if (c == '\r') fail(p_);
        // UTF-8, shortest form, no surrogates.
        const unsigned char* b = reinterpret_cast<const unsigned char*>(p_);
        uint32_t code;
        size_t n;
        // The lead byte gives the length: 110xxxxx for two bytes, 1110xxxx for three, 11110xxx for
        // four. A stray continuation byte, or a byte of 0xF8 and above, fails.
        if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F, n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F, n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07, n = 4;
        } else {
            fail(p_);
        }
        for (size_t k = 1; k < n; ++k) {
            if ((b[k] & 0xC0) != 0x80) fail(p_ + k);
            code = (code << 6) | (b[k] & 0x3F);
        }
        static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The per-length minimum refuses overlong forms: C0 80 decodes to 0, but two bytes must
        // give at least 0x80.
        if (code < minimum[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) fail(p_);
        value += static_cast<wchar_t>(code);
        p_ += n;
    }
    // The buffer may have been refilled during the text, so the lookahead is renewed before the
    // end tag is matched.
    need(kSlack);
    closeValue(name);
    return value;
}

// The document -------------------------------------------------------------------------------

void ArchiveReader::path(Name name, AutoPath& p, std::wstring* written)
{
    // Paths are AutoPath objects at version 0; the text is resolved against baseFolder_, and the
    // raw text is handed back for loading images later.
    objectStart(name, cAutoPath, 0);
    const std::wstring value = text("path");
    p.set(value, baseFolder_);
    if (written) *written = value;
    endTag(name);
}

void ArchiveReader::spriteTypeList(Name name, SpriteTypeList& list)
{
    objectStart(name, cSpriteTypeList, 0);
    // From here on, running out of data is reported as a file cut short rather than handed over.
    rootAccepted_ = true;
    objectStart("types", cTypeList, 0);
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        SpriteType& t = list.types.emplace_back();
        objectStart("item", cSpriteType, 0);
        // objectStart registered the sprite type with no address; filling it in now lets later
        // type references resolve to this element.
        objects_.back().address = &t;
        t.name = text("name");
        t.createCode = text("createCode");
        std::wstring written;
        path("imgPath", t.imgPath, &written);
        t.tileIndex = int32Value("tileIndex");
        endTag("item");
        // The image is not loaded yet; finishImages loads it once the whole document has been
        // read.
        images_.push_back(ImageJob{&t, nullptr, written});
    }
    endTag("types");
    endTag(name);
}

void ArchiveReader::mapSettings(MapSettings& m)
{
    const uint64_t version = objectStart("map", cMap, 1);
    m.name = text("name");
    m.baseWidth = int32Value("baseWidth");
    m.baseHeight = int32Value("baseHeight");
    path("baseTileset", m.baseTileset);
    // The first version named all three components "bgColor.r".
    const auto colour = [&](uint64_t v) {
        // Components are read as 16-bit numbers and then limited to 0 to 255.
        if (v > 255) fail(p_ - 1);
        return static_cast<uint8_t>(v);
    };
    m.bgColor.r = colour(unsignedValue("bgColor.r", UINT16_MAX));
    // At version 0, the same element name is read three times in a row.
    m.bgColor.g = colour(version >= 1 ? unsignedValue("bgColor.g", UINT16_MAX) : unsignedValue("bgColor.r", UINT16_MAX));
    m.bgColor.b = colour(version >= 1 ? unsignedValue("bgColor.b", UINT16_MAX) : unsignedValue("bgColor.r", UINT16_MAX));
    if (version >= 1) {
        m.screenPxWidth = uint32Value("screenPxWidth");
        m.screenPxHeight = uint32Value("screenPxHeight");
    }
    endTag("map");
    m.updateNames();
}

void ArchiveReader::layerList(LayerList& list)
{
    const uint64_t version = objectStart("layerList", cLayerList, 1);
    // Version 1 and later store layers through pointers and older versions by value, and the two
    // are separate classes.
    objectStart("layers", version >= 1 ? cLayerPointers : cLayerValues, 0);
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        auto l = std::make_unique<Layer>();
        if (version >= 1) {
            // Through a pointer: the class must be the layer's, and the object a new one.
            noteClass(cLayer);
            Attributes a;
            startTag("item", &a);
            ClassState& cs = classes_[cLayer];
            // A pointer item must name the layer class by its id; the class's tracking level and
            // version come only with the first such item.
            if (!a.hasClassId || a.classId != cs.id) fail(p_ - 1);
            if (!cs.initialized) {
                if (!a.hasTracking || !a.hasVersion || a.tracking != 1) fail(p_ - 1);
                cs.initialized = true;
                cs.version = a.version;
            }
            registerObject(a, cLayer, l.get());
            if (cs.version > 3) fail(p_ - 1);
            layer(*l, cs.version);
        } else {
            // By value, layers are read only up to version 2.
            const uint64_t layerVersion = objectStart("item", cLayer, 2);
            objects_.back().address = l.get();
            layer(*l, layerVersion);
        }
        endTag("item");
        list.layers.push_back(std::move(l));
    }
    endTag("layers");
    endTag("layerList");
}

void ArchiveReader::layer(Layer& l, uint64_t version)
{
    l.name = text("name");
    l.firstVisible = uint32Value("firstVisible");
    l.firstCollidable = uint32Value("firstCollidable");
    l.hidden = boolValue("hidden");
    objectStart("tileset", cTileSet, 0);
    std::wstring written;
    path("path", l.tileset.path, &written);
    endTag("tileset");
    images_.push_back(ImageJob{nullptr, &l, written});
    // Version 2 stores TileInfo cells; before that, cells were bare tile numbers.
    if (version >= 2) matrix(l.matrix, l.name);
    else bareMatrix(l.matrix, l.name);
    l.pxOffsetX = int32Value("pxOffsetX");
    l.pxOffsetY = int32Value("pxOffsetY");
    l.isMain = boolValue("isMain");
    if (version >= 1) {
        l.scrollFactorX = int32Value("scrollFactorX");
        l.scrollFactorY = int32Value("scrollFactorY");
    }
    if (version >= 2) spriteList(l.spriteList);
    if (version >= 3) terrains(l);
    l.updateNames();
}

// Anything a layer could not hold (an unknown layout, cells off the grid or of no terrain) is
// left to the archive library's reader, which says what is wrong.
void ArchiveReader::terrains(Layer& l)
{
    objectStart("terrains", cTerrains, 0);
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        objectStart("item", cTerrain, 0);
        Terrain& t = l.terrains.emplace_back();
        t.name = text("name");
        const uint32_t layout = uint32Value("layout");
        // Layouts and edges out of range fail here, as do runs below that fall off the grid, name
        // an unknown terrain, or are refused by appendRun.
        if (!isKnownLayout(layout)) fail(p_ - 1);
        t.layout = static_cast<TerrainLayout>(layout);
        t.firstTile = uint32Value("firstTile");
        const uint32_t edge = uint32Value("edge");
        if (edge > uint32_t(TerrainEdge::empty)) fail(p_ - 1);
        t.edge = static_cast<TerrainEdge>(edge);
        endTag("item");
    }
    endTag("terrains");
    objectStart("terrainCells", cTerrainRuns, 0);
    const size_t runs = count();
    for (size_t i = 0; i < runs; ++i) {
        objectStart("item", cTerrainRun, 0);
        const uint32_t row = uint32Value("row");
        TerrainCells::Run run;
        run.x = uint32Value("column");
        run.length = uint32Value("length");
        run.terrain = uint32Value("terrain");
        if (row >= l.matrix.height || run.end() > l.matrix.width || run.terrain >= l.terrains.size() ||
            !l.terrainCells.appendRun(row, run))
            fail(p_ - 1);
        endTag("item");
    }
    endTag("terrainCells");
    l.letGameAutoTile = boolValue("letGameAutoTile");
}

void ArchiveReader::takeCells(uint64_t count, const std::wstring& layerName)
{
    // The budget is charged before anything is stored, so a huge count is refused before any
    // memory is reserved.
    if (!budget_.takeCells(count, 1, describeLayerCells(layerName, count)))
        throw TooLarge{budget_.problem().utf8_string()};
}

void ArchiveReader::matrix(MapMatrix<TileInfo>& m, const std::wstring& layerName)
{
    objectStart("matrix", cMatrix, 0);
    objectStart("array", cCells, 0);
    const size_t n = count();
    takeCells(n, layerName);
    std::vector<TileInfo>& cells = m.array;
    cells.clear();
    // A count is believed as far as the file could hold that many cells.
    cells.reserve(std::min<uint64_t>(n, size_ / 40 + 1));
    for (size_t i = 0; i < n; ++i) {
        TileInfo& c = cells.emplace_back();
        uint64_t version = classes_[cTileInfo].version;
        skipSpace();
        need(kSlack);
        // Every cell after the first is a bare <item>.
        if (classes_[cTileInfo].initialized && startsWith("<item>", 6)) p_ += 6;
        else version = objectStart("item", cTileInfo, 1);
        c.tile = uint32Value("tile");
        c.empty = boolValue("empty");
        if (version >= 1) {
            c.pattern = int32Value("pattern");
            c.uid = uint32Value("uid");
        } else {
            c.pattern = -1;
            c.uid = 0;
        }
        endTag("item");
    }
    endTag("array");
    m.width = uint32Value("width");
    m.height = uint32Value("height");
    // width × height is computed in 64 bits and must equal the number of cells read.
    if (cells.size() != static_cast<uint64_t>(m.width) * m.height) fail(p_ - 1);
    endTag("matrix");
}

void ArchiveReader::bareMatrix(MapMatrix<TileInfo>& m, const std::wstring& layerName)
{
    // Old layers held bare tile numbers, in a vector that carries no class information.
    objectStart("matrix", cBareMatrix, 0);
    // A vector of plain numbers carries no class attributes, so none are collected.
    startTag("array", nullptr);
    const size_t n = count();
    takeCells(n, layerName);
    std::vector<TileInfo>& cells = m.array;
    cells.clear();
    cells.reserve(std::min<uint64_t>(n, size_ / 14 + 1));
    for (size_t i = 0; i < n; ++i) cells.push_back(TileInfo{uint32Value("item"), -1, 0, false});
    endTag("array");
    m.width = uint32Value("width");
    m.height = uint32Value("height");
    if (cells.size() != static_cast<uint64_t>(m.width) * m.height) fail(p_ - 1);
    endTag("matrix");
}

SpriteType* ArchiveReader::typeReference()
{
    // A pointer to a sprite type of the list above.
    noteClass(cSpriteType);
    Attributes a;
    startTag("type", &a);
    const ClassState& cs = classes_[cSpriteType];
    // The reference must name the sprite-type class, come after that class has been read once, and
    // point to an object already registered.
    if (!a.hasClassId || a.classId != cs.id || !cs.initialized || !a.hasObjectId || a.objectId >= objects_.size())
        fail(p_ - 1);
    const TrackedObject& o = objects_[static_cast<size_t>(a.objectId)];
    // Layers share the object table, so the id must belong to a sprite type.
    if (o.cls != cSpriteType) fail(p_ - 1);
    endTag("type");
    return static_cast<SpriteType*>(o.address);
}

void ArchiveReader::spriteList(SpriteList& list)
{
    objectStart("spriteList", cSpriteList, 0);
    objectStart("sprites", cSprites, 0);
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        Sprite& s = list.sprites.emplace_back();
        const uint64_t version = objectStart("item", cSprite, 1);
        s.type = typeReference();
        s.pxX = int32Value("pxX");
        s.pxY = int32Value("pxY");
        if (version >= 1) stringMap("properties", s.properties);
        endTag("item");
    }
    endTag("sprites");
    endTag("spriteList");
}

void ArchiveReader::stringMap(Name name, std::map<std::wstring, std::wstring>& map)
{
    objectStart(name, cStringMap, 0);
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        noteClass(cStringPair);
        objectStart("item", cStringPair, UINT64_MAX);  // a pair reads the same in every version
        std::wstring first = text("first");
        std::wstring second = text("second");
        endTag("item");
        map.emplace(std::move(first), std::move(second));  // the first of equal keys stays
    }
    endTag(name);
}

void ArchiveReader::importExport(ImportExport& ie)
{
    const uint64_t version = objectStart("importExport", cImportExport, 2);
    path("csvDirPath", ie.csvDirPath);
    path("as3DirPath", ie.as3DirPath);
    if (version >= 1) {
        ie.package = text("package");
        ie.useBaseClass = boolValue("useBaseClass");
        ie.baseClassName = text("baseClassName");
        ie.csvFilenameFormat = text("csvFilenameFormat");
        ie.as3FilenameFormat = text("as3FilenameFormat");
    }
    if (version >= 2) {
        path("haxeDirPath", ie.haxeDirPath);
        ie.haxePackage = text("haxePackage");
        path("haxeGameDirPath", ie.haxeGameDirPath);
        ie.haxeEmbedTileData = boolValue("haxeEmbedTileData");
    }
    endTag("importExport");
}

void ArchiveReader::trailer()
{
    // This flag lets run tell whether the data ran out inside the closing tag.
    inTrailer_ = true;
    skipSpace();
    need(kSlack);
    expect("</boost_serialization", 21);
    // Spaces inside the closing tag are allowed, and they may cross a refill.
    while (isSpace(*p_)) {
        ++p_;
        if (p_ == end_ && !eof_) refill();
    }
    if (*p_ != '>') fail(p_);
    // Whatever follows is not read, as the reference reader never did.
}

void ArchiveReader::finishImages(const std::wstring& imageFolder)
{
    for (const ImageJob& job : images_) {
        // Sprite-type images use the folder given to read, which is empty for a map; tilesets load
        // from their resolved path.
        if (job.type) loadSpriteTypeImage(*job.type, job.written, imageFolder, budget_);
        else job.layer->tileset.loadFrom(job.layer->tileset.path.path, budget_);  // a missing image is reported
    }
}

template <class Read>
ArchiveReader::Outcome ArchiveReader::run(Read read, FileProblem& problem)
{
    try {
        need(sizeof kHeader);
        // The comparison leaves out the string's terminating zero.
        if (!startsWith(kHeader, sizeof kHeader - 1)) return Outcome::handOver;
        p_ += sizeof kHeader - 1;
        read();
        trailer();
        return Outcome::read;
    } catch (const HandOver&) {
        return Outcome::handOver;
    } catch (const CutShort&) {
        endedBeforeTrailer_ = inTrailer_;
        problem.kind = FileProblem::Kind::cutShort;
        return Outcome::refused;
    } catch (const Cancelled&) {
        return Outcome::cancelled;
    } catch (const ReadFailed& e) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotOpen, e.error);
        return Outcome::refused;
    } catch (const TooLarge& e) {
        problem.kind = FileProblem::Kind::tooLarge;
        problem.detail = e.message;
        return Outcome::refused;
    }
}

ArchiveReader::Outcome ArchiveReader::read(const char* root, YarbMap& m, FileProblem& problem)
{
    const Outcome outcome = run(
        [&] {
            // The root element's name comes from the caller; maps are read up to version 3.
            const uint64_t version = objectStart(Name(root, std::strlen(root)), cYarbMap, 3);
            rootAccepted_ = true;
            if (version >= 1) spriteTypeList("spriteTypeList", m.spriteTypeList);
            mapSettings(m.map);
            layerList(m.layerList);
            importExport(m.importExport);
            if (version >= 2) {
                m.customCode = text("customCode");
                stringMap("customValues", m.customValues);
            }
            if (version >= 3) {
                m.uidCounter = uint32Value("uidCounter");
            } else {
                // Custom values used to be plain text; now each is an expression.
                m.uidCounter = 0;
                // An old custom value is wrapped in double quotes, so abc becomes "abc".
                for (auto& kv : m.customValues) kv.second = L"\"" + kv.second + L"\"";
            }
            endTag(Name(root, std::strlen(root)));
        },
        problem);
    if (outcome != Outcome::read) return outcome;
    // Images and derived sizes are worked out only after a full read; a refused, cancelled or
    // handed-over read leaves them alone.
    finishImages(std::wstring());
    m.spriteTypeList.updateStripSize();
    m.layerList.updateBounds();
    return outcome;
}

ArchiveReader::Outcome ArchiveReader::read(const char* root, SpriteTypeList& list, const std::wstring& imageFolder,
                                           FileProblem& problem)
{
    const Outcome outcome = run(
        [&] { spriteTypeList(Name(root, std::strlen(root)), list); },
        problem);
    if (outcome != Outcome::read) return outcome;
    finishImages(imageFolder);
    list.updateStripSize();
    return outcome;
}
