/*
 * Turns a captured document into the bytes of a snapshot file, and reads such a file back into a
 * fresh map. Writing streams numbers little-endian, and texts and pixel data as well, through one
 * zstd stream into a string. The string starts with a 24-byte header that is filled in last with
 * the mark, the form, the CRC-32 and the length of the compressed part. Reading first checks that
 * header, the exact file length and the checksum over the whole payload, then rewinds and decodes
 * value by value, checking each count, index and size against what came before. The shared field
 * templates and the paired writeDocument and readDocument must walk the document in the same
 * order, item for item.
 */
#include "recovery/SnapshotFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/intl.h>
#include <wx/string.h>
#include <zlib.h>
#include <zstd.h>

#include "model/AutoPath.h"
#include "model/DocumentBudget.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "persistence/ForbiddenText.h"
#include "persistence/SpriteTypeFile.h"
#include "recovery/Capture.h"

namespace recovery {

namespace {

// Compared byte for byte with the first eight bytes of the file; a mismatch refuses it as no
// snapshot at all.
constexpr char kMagic[8] = {'Y', 'A', 'R', 'B', 'S', 'N', 'A', 'P'};
// 2: layers hold their terrains. A snapshot of the first form is still read.
constexpr uint32_t kFormat = 2;
// Forms from kOldestFormat through kFormat are accepted; form 1 simply has no terrain section per
// layer.
constexpr uint32_t kOldestFormat = 1;
// Layout: the mark in bytes 0 to 7, the format at 8, the CRC-32 at 12, and the 64-bit payload
// length at 16 as two little-endian words, low word first.
constexpr size_t kHeaderSize = 24;  // mark, format, CRC-32, payload length
constexpr uint32_t kEndMark = 0x21444E45;  // "END!"
// Cells are written in blocks of this many, each as four columns: tiles, patterns, uids and
// the empty flags as bits. Columns of alike numbers compress far better than whole cells.
constexpr size_t kBlockCells = 1 << 16;
// zstd's fastest levels already make a large map a few megabytes.
constexpr int kLevel = 1;
// A text of the document is never longer than a file Yarb reads.
constexpr uint64_t kMaxTextUnits = limits::maxFileBytes;

// Little-endian: 0x01020304 is stored as the bytes 04 03 02 01, whatever the host's byte order.
void putU32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t getU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The low 32 bits come first, matching how Encoder::u64 and encodeSnapshot write them.
uint64_t getU64(const unsigned char* p)
{
    return uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32;
}

// zlib's crc32 takes its length as uInt, so large buffers are fed in pieces of at most 1 GiB, each
// continuing the running CRC.
uint32_t crcOf(uint32_t crc, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(::crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

// Writes the document's values, little-endian, through one zstd stream into a string.
class Encoder {
public:
    // A failed context is reported as bad_alloc, the one error encodeSnapshot catches to return
    // false.
    explicit Encoder(std::string& out) : out_(out), cctx_(ZSTD_createCCtx())
    {
        if (!cctx_) throw std::bad_alloc();
        ZSTD_CCtx_setParameter(cctx_, ZSTD_c_compressionLevel, kLevel);
        staging_.reserve(kStaging);
    }
    ~Encoder() { ZSTD_freeCCtx(cctx_); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Values collect in a 1 MiB staging buffer and are compressed only when it fills, so many
    // small writes cost one zstd call per megabyte.
    void bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const size_t n = std::min(size, kStaging - staging_.size());
            staging_.insert(staging_.end(), p, p + n);
            p += n;
            size -= n;
            if (staging_.size() == kStaging) compress(ZSTD_e_continue);
        }
    }
    void u8(uint8_t v) { bytes(&v, 1); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void u32(uint32_t v)
    {
        unsigned char b[4];
        putU32(b, v);
        bytes(b, 4);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    // Texts as their code points, exactly as held.
    void text(const std::wstring& s)
    {
        // The length counts characters, not bytes, so a 300-character text takes 4 + 1200 bytes:
        // one full batch of 256 characters, then 44.
        u32(static_cast<uint32_t>(s.size()));
        unsigned char b[4 * 256];
        size_t n = 0;
        for (wchar_t c : s) {
            putU32(b + n, static_cast<uint32_t>(c));
            n += 4;
            if (n == sizeof b) {
                bytes(b, n);
                n = 0;
            }
        }
        bytes(b, n);
    }
    void blob(const std::string& s)
    {
        u64(s.size());
        bytes(s.data(), s.size());
    }
    void blob(const unsigned char* data, size_t size)
    {
        u64(size);
        bytes(data, size);
    }
    void field(uint8_t v) { u8(v); }
    void field(bool v) { flag(v); }
    void field(uint32_t v) { u32(v); }
    void field(int32_t v) { i32(v); }
    void field(uint64_t v) { u64(v); }
    void field(int64_t v) { i64(v); }
    void field(const std::wstring& v) { text(v); }
    // Paths are held in their written form already.
    void field(const AutoPath& v) { text(v.path); }
    void field(TerrainLayout v) { u32(static_cast<uint32_t>(v)); }
    void field(TerrainEdge v) { u32(static_cast<uint32_t>(v)); }
    // The comma fold runs left to right, so fields are written in the order they are named, the
    // order the Decoder's matching fold reads them back.
    template <class... T>
    void operator()(const T&... v)
    {
        (field(v), ...);
    }
    // A count, then each item as `each` writes it.
    template <class List, class Each>
    void list(const List& items, Each each)
    {
        u32(static_cast<uint32_t>(items.size()));
        for (const auto& item : items) each(item);
    }

    // Each value becomes four little-endian bytes; readCells reads a block back as three such
    // columns and a flag bitmap.
    void column(const std::vector<uint32_t>& values)
    {
        std::vector<unsigned char> b(values.size() * 4);
        for (size_t i = 0; i < values.size(); ++i) putU32(&b[i * 4], values[i]);
        bytes(b.data(), b.size());
    }

    // Must be called once, after the last value; it ends the zstd frame that Decoder::end later
    // checks is complete.
    void finish() { compress(ZSTD_e_end); }

private:
    static constexpr size_t kStaging = 1 << 20;

    void compress(ZSTD_EndDirective mode)
    {
        ZSTD_inBuffer in{staging_.data(), staging_.size(), 0};
        for (;;) {
            const size_t room = ZSTD_CStreamOutSize();
            const size_t used = out_.size();
            // The string grows by zstd's suggested output size for each pass and is trimmed back
            // to what was actually written.
            out_.resize(used + room);
            ZSTD_outBuffer o{&out_[used], room, 0};
            const size_t left = ZSTD_compressStream2(cctx_, &o, &in, mode);
            out_.resize(used + o.pos);
            // A zstd error is reported as bad_alloc too, so any failure while encoding leaves
            // encodeSnapshot returning false.
            if (ZSTD_isError(left)) throw std::bad_alloc();
            // With continue, one pass ends once all staged input is taken, even if zstd still
            // holds some of it; with end, passes go on until zstd reports nothing left to flush.
            if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size) break;
        }
        staging_.clear();
    }

    std::string& out_;
    ZSTD_CCtx* cctx_;
    std::vector<unsigned char> staging_;
};

// 150000 cells give blocks of 65536, 65536 and 18928 cells, each as three columns and then (n + 7)
// / 8 flag bytes: 8192, 8192 and 2366.
void writeCells(Encoder& e, const CellBuffer& cells)
{
    std::vector<uint32_t> column;
    std::vector<unsigned char> flags;
    for (size_t start = 0; start < cells.size(); start += kBlockCells) {
        const size_t n = std::min(kBlockCells, cells.size() - start);
        const TileInfo* c = cells.data() + start;
        column.resize(n);
        for (size_t i = 0; i < n; ++i) column[i] = c[i].tile;
        e.column(column);
        for (size_t i = 0; i < n; ++i) column[i] = static_cast<uint32_t>(c[i].pattern);
        e.column(column);
        for (size_t i = 0; i < n; ++i) column[i] = c[i].uid;
        e.column(column);
        flags.assign((n + 7) / 8, 0);
        for (size_t i = 0; i < n; ++i)
            if (c[i].empty) flags[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
        e.bytes(flags.data(), flags.size());
    }
}

// The parts of the document written and read alike: `Io` is the Encoder with the document's
// values or the Decoder with the places they go.

template <class Io, class D>
void descriptionFields(Io& io, D& d)
{
    // These templates serve both directions, so a field added to one side is added to the other.
    io(d.mapPath, d.mapName, d.mapFile.exists, d.mapFile.size, d.mapFile.modifiedNs, d.takenAt, d.undoSteps);
}

template <class Io, class M>
void mapFields(Io& io, M& m)
{
    io(m.name, m.baseWidth, m.baseHeight, m.baseTileset, m.screenPxWidth, m.screenPxHeight, m.bgColor.r,
       m.bgColor.g, m.bgColor.b);
}

// All but the terrains, which follow the layer's cells and sprites.
template <class Io, class L>
void layerFields(Io& io, L& l)
{
    io(l.name, l.firstVisible, l.firstCollidable, l.hidden, l.isMain, l.pxOffsetX, l.pxOffsetY, l.scrollFactorX,
       l.scrollFactorY, l.tileset.path);
}

template <class Io, class L>
void terrainFields(Io& io, L& l)
{
    io.list(l.terrains, [&io](auto& t) { io(t.name, t.layout, t.firstTile, t.edge); });
    io(l.letGameAutoTile);
}

template <class Io, class E>
void importExportFields(Io& io, E& ie)
{
    io(ie.csvDirPath, ie.as3DirPath, ie.package, ie.useBaseClass, ie.baseClassName, ie.csvFilenameFormat,
       ie.as3FilenameFormat, ie.haxeDirPath, ie.haxePackage, ie.haxeGameDirPath, ie.haxeEmbedTileData);
}

void writeTexts(Encoder& e, const std::map<std::wstring, std::wstring>& texts)
{
    e.list(texts, [&e](const auto& item) { e(item.first, item.second); });
}

// Every item here has a counterpart, in the same place, in readDocument; any change in order or
// count makes older snapshots unreadable.
void writeDocument(Encoder& e, const Capture& c)
{
    descriptionFields(e, c.description);
    e.blob(c.description.yarbVersion);

    // The converted strips first: the images of layers and sprite types may come from them.
    e.list(c.images, [&e](const Capture::Image& image) {
        e.text(image.path);
        const Picture& p = image.picture;
        e.i32(p.width());
        e.i32(p.height());
        const size_t pixels = static_cast<size_t>(p.width()) * static_cast<size_t>(p.height());
        // The reader requires exactly width times height times 3 bytes of colour, and either none
        // or width times height bytes of alpha.
        e.blob(p.rgb(), p.isOk() ? pixels * 3 : 0);
        e.blob(p.alpha(), p.hasAlpha() ? pixels : 0);
        e.blob(image.png);
    });

    mapFields(e, c.map);
    e.list(c.spriteTypes, [&e](const Capture::SpriteType& t) { e(t.name, t.createCode, t.imgPath, t.tileIndex); });

    e.list(c.layers, [&e](const Capture::Layer& l) {
        layerFields(e, l.settings);
        e(l.width, l.height);
        // The count is written besides the width and height so the reader can check that they
        // agree before reading any cells.
        e.u64(l.cells.size());
        writeCells(e, l.cells);
        e.list(l.sprites, [&e](const Capture::Sprite& s) {
            e(s.type, s.pxX, s.pxY);
            writeTexts(e, s.properties);
        });
        terrainFields(e, l.settings);
        const TerrainCells& cells = l.terrainCells;
        // The number of rows comes first, then each row as a counted list of runs;
        // readTerrainCells refuses more rows than the layer is high.
        e.u32(static_cast<uint32_t>(cells.rowCount()));
        for (uint32_t y = 0; y < cells.rowCount(); ++y)
            e.list(cells.row(y), [&e](const TerrainCells::Run& run) { e(run.x, run.length, run.terrain); });
    });

    importExportFields(e, c.importExport);
    e.text(c.customCode);
    writeTexts(e, c.customValues);
    // The end mark is followed by nothing; the reader checks both the mark and that the stream
    // ends right after it.
    e(c.uidCounter, kEndMark);
}

// Why a snapshot is refused, in the user's terms.
struct Refused {
    // Already in the user's words; problemText wraps it with the file's name.
    wxString reason;
};

Refused damaged(const wxString& detail)
{
    return Refused{wxString::Format(_("it is damaged (%s)"), detail)};
}

Refused cutShort()
{
    return Refused{_("it ends before the document does")};
}

// Closes the descriptor however the read ends, including when Refused or bad_alloc is thrown.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Retries reads interrupted by signals; a read error becomes a Refused with the system's message,
// and end of file before `size` bytes counts as cut short.
void readFully(int fd, unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Refused{wxString::FromUTF8(std::strerror(errno))};
        if (n == 0) throw cutShort();
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Opens the snapshot, checks its header, length and checksum, and leaves the file at the start
// of the compressed document, whose length it returns, with the form it is written in.
uint64_t openChecked(const std::string& fsPath, FileDescriptor& file, uint32_t& format)
{
    // O_NOFOLLOW refuses a symbolic link; O_NONBLOCK keeps the open from waiting on a FIFO, which
    // the S_ISREG check then refuses.
    file.fd = ::open(fsPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) throw Refused{wxString::FromUTF8(std::strerror(errno))};
    if (!S_ISREG(st.st_mode)) throw Refused{_("it is not a regular file")};
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // An empty file gets its own reason, checked before the header-length check that would
    // otherwise call it cut short.
    if (size == 0) throw Refused{_("it is empty")};
    unsigned char header[kHeaderSize];
    if (size < kHeaderSize) throw cutShort();
    readFully(file.fd, header, kHeaderSize);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) throw Refused{_("it is not a recovery snapshot")};
    format = getU32(header + 8);
    // Forms outside the range this code reads are refused before any payload is touched.
    if (format < kOldestFormat || format > kFormat) throw Refused{_("it was written by another version of Yarb")};
    const uint32_t crc = getU32(header + 12);
    const uint64_t length = getU64(header + 16);
    // The length must equal the bytes after the header exactly: a 1000-byte file must declare 976,
    // and more or fewer is refused.
    if (length > size - kHeaderSize) throw cutShort();
    if (length < size - kHeaderSize) throw damaged(_("bytes follow the document"));
    std::vector<unsigned char> chunk(1 << 20);
    // The whole payload is read once, in 1 MiB pieces, just to check the checksum, so nothing is
    // decoded from a changed file.
    uint32_t found = static_cast<uint32_t>(::crc32(0, nullptr, 0));
    for (uint64_t left = length; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
        readFully(file.fd, chunk.data(), n);
        found = crcOf(found, chunk.data(), n);
        left -= n;
    }
    if (found != crc) throw damaged(_("its checksum does not match"));
    // The file is rewound to just past the header so the Decoder reads the payload from its first
    // byte.
    if (::lseek(file.fd, static_cast<off_t>(kHeaderSize), SEEK_SET) != static_cast<off_t>(kHeaderSize))
        throw Refused{wxString::FromUTF8(std::strerror(errno))};
    return length;
}

// Paths come back as loading the map file would make them: relative ones against the map's
// folder. A map without a file holds absolute paths, taken as they are.
class HeldPaths {
public:
    // With no folder, written paths are kept as they are or made absolute against the working
    // directory.
    HeldPaths() = default;
    explicit HeldPaths(const std::wstring& mapPath)
        : folder_(mapPath.empty() ? std::wstring() : absoluteFolderOf(mapPath))
    {
    }
    // Empty and absolute paths are kept as written; only relative ones change, and only when the
    // map has no folder.
    void operator()(const std::wstring& written, AutoPath& path) const
    {
        if (!folder_.empty()) path.set(written, folder_);
        else if (written.empty() || written[0] == L'/') path.path = written;
        else path.path = absolutePathIn(written, workingDirectory());
    }
    std::wstring operator()(const std::wstring& written) const
    {
        AutoPath p;
        (*this)(written, p);
        return p.path;
    }

private:
    std::wstring folder_;
};

// Reads the document's values from the compressed stream, never holding more than it was given.
class Decoder {
public:
    // The input and output buffers take zstd's suggested stream sizes, so memory held stays fixed
    // whatever the snapshot's length.
    Decoder(int fd, uint64_t length) : fd_(fd), left_(length), dctx_(ZSTD_createDCtx()), in_(ZSTD_DStreamInSize()),
                                       out_(ZSTD_DStreamOutSize())
    {
        if (!dctx_) throw std::bad_alloc();
    }
    ~Decoder() { ZSTD_freeDCtx(dctx_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    void bytes(void* data, size_t size)
    {
        auto* p = static_cast<unsigned char*>(data);
        while (size > 0) {
            // Decoded bytes run out only when no more can be made from the file, which means the
            // document ends early.
            if (pos_ == end_ && !refill()) throw cutShort();
            const size_t n = std::min(size, end_ - pos_);
            std::memcpy(p, out_.data() + pos_, n);
            pos_ += n;
            p += n;
            size -= n;
        }
    }
    uint8_t u8()
    {
        uint8_t v;
        bytes(&v, 1);
        return v;
    }
    bool flag()
    {
        const uint8_t v = u8();
        // Only 0 and 1 are accepted, so a changed byte is caught here rather than read as true.
        if (v > 1) throw damaged(_("a yes-or-no value is neither"));
        return v == 1;
    }
    uint32_t u32()
    {
        unsigned char b[4];
        bytes(b, 4);
        return getU32(b);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64()
    {
        unsigned char b[8];
        bytes(b, 8);
        return getU64(b);
    }
    int64_t i64() { return static_cast<int64_t>(u64()); }
    std::wstring text()
    {
        const uint32_t n = u32();
        // The count is checked against the largest file the program reads before any characters
        // are read.
        if (n > kMaxTextUnits) throw damaged(_("a text is too long"));
        std::wstring s;
        unsigned char b[4 * 256];
        // Grown as the characters arrive, never from the length alone.
        for (uint32_t done = 0; done < n;) {
            // Characters come in batches of 256; the string grows only as each batch is actually
            // decoded, so a false count fails at the stream's end instead of allocating up front.
            const uint32_t k = std::min<uint32_t>(n - done, 256);
            bytes(b, size_t(k) * 4);
            for (uint32_t i = 0; i < k; ++i) {
                const uint32_t c = getU32(b + i * 4);
                // Values above the last Unicode code point, and UTF-16 surrogate values, are
                // refused.
                if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                    throw damaged(_("a text holds a value that is no character"));
                s.push_back(static_cast<wchar_t>(c));
            }
            done += k;
        }
        return s;
    }
    template <class Bytes>
    void blob(Bytes& out, uint64_t expected)
    {
        const uint64_t n = u64();
        // The stored size must match exactly what the caller computed; blob is used here for
        // picture colour data.
        if (n != expected) throw damaged(_("a picture does not have its size"));
        blobOf(out, n);
    }
    template <class Bytes>
    void blobOf(Bytes& out, uint64_t n)
    {
        out.clear();
        for (uint64_t done = 0; done < n;) {
            // The buffer grows by at most 1 MiB before those bytes are decoded, so a false length
            // fails with cut short instead of a huge allocation.
            const size_t k = static_cast<size_t>(std::min<uint64_t>(n - done, 1 << 20));
            const size_t at = out.size();
            out.resize(at + k);
            bytes(&out[at], k);
            done += k;
        }
    }
    void field(uint8_t& v) { v = u8(); }
    void field(bool& v) { v = flag(); }
    void field(uint32_t& v) { v = u32(); }
    void field(int32_t& v) { v = i32(); }
    void field(uint64_t& v) { v = u64(); }
    void field(int64_t& v) { v = i64(); }
    void field(std::wstring& v) { v = text(); }
    void field(AutoPath& v) { held(text(), v); }
    void field(TerrainLayout& v)
    {
        const uint32_t layout = u32();
        // A layout value isKnownLayout rejects is refused rather than cast into the enum.
        if (!isKnownLayout(layout)) throw damaged(_("a terrain has an unknown layout"));
        v = static_cast<TerrainLayout>(layout);
    }
    void field(TerrainEdge& v)
    {
        const uint32_t edge = u32();
        // Accepts values from 0 up to that of TerrainEdge::empty.
        if (edge > static_cast<uint32_t>(TerrainEdge::empty)) throw damaged(_("a terrain has an unknown edge"));
        v = static_cast<TerrainEdge>(edge);
    }
    template <class... T>
    void operator()(T&... v)
    {
        (field(v), ...);
    }
    // A count, then each item as `each` reads it; the list grows as the items arrive.
    template <class List, class Each>
    void list(List& items, Each each)
    {
        const uint32_t n = u32();
        // Each item is added before it is read, so a false count ends in cut short once the stream
        // runs dry.
        for (uint32_t i = 0; i < n; ++i) each(items.emplace_back());
    }

    // Relative paths are taken against the map's folder, known once the description is read.
    HeldPaths held;
    // Set by readSnapshotFile from the header; form 1 layers have no terrain section.
    uint32_t format = kFormat;

    void column(std::vector<uint32_t>& values, size_t n)
    {
        values.resize(n);
        scratch_.resize(n * 4);
        bytes(scratch_.data(), scratch_.size());
        for (size_t i = 0; i < n; ++i) values[i] = getU32(&scratch_[i * 4]);
    }

    // Nothing follows the end mark, and the compressed stream ended with its frame.
    void end()
    {
        // The document is whole only if no decoded byte is left over, no further output can be
        // made, the frame has ended and every payload byte has been read and used.
        if (pos_ != end_ || refill() || !frameDone_ || left_ != 0 || in_.pos != in_.size)
            throw damaged(_("bytes follow the document"));
    }

private:
    struct InBuffer {
        explicit InBuffer(size_t n) : data(n) {}
        std::vector<unsigned char> data;
        size_t pos = 0;
        size_t size = 0;
    };

    bool refill()
    {
        // The window of decoded bytes is emptied first; refill returns with new bytes in it or
        // with false.
        pos_ = end_ = 0;
        for (;;) {
            // A new chunk is read from the file only when the last one is used up and payload
            // remains; left_ never lets it read past the declared length.
            if (in_.pos == in_.size && left_ > 0) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(left_, in_.data.size()));
                readFully(fd_, in_.data.data(), n);
                left_ -= n;
                in_.pos = 0;
                in_.size = n;
            }
            // No more input and a finished frame is the ordinary end of the document.
            if (in_.pos == in_.size && frameDone_) return false;
            // Compressed bytes left after the frame has ended are trailing data and are refused.
            if (frameDone_) throw damaged(_("bytes follow the document"));
            ZSTD_inBuffer in{in_.data.data(), in_.size, in_.pos};
            ZSTD_outBuffer o{out_.data(), out_.size(), 0};
            const size_t hint = ZSTD_decompressStream(dctx_, &o, &in);
            in_.pos = in.pos;
            if (ZSTD_isError(hint)) throw damaged(wxString::FromUTF8(ZSTD_getErrorName(hint)));
            // A zero hint from zstd means the frame is complete and flushed.
            if (hint == 0) frameDone_ = true;
            if (o.pos > 0) {
                end_ = o.pos;
                return true;
            }
            // No output, no input left and the frame not finished: the payload stops mid-frame.
            if (!frameDone_ && in_.pos == in_.size && left_ == 0) throw cutShort();
        }
    }

    int fd_;
    uint64_t left_;
    ZSTD_DCtx* dctx_;
    InBuffer in_;
    std::vector<unsigned char> out_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool frameDone_ = false;
    std::vector<unsigned char> scratch_;
};

// The name is read into a variable first because the order in which function arguments are
// evaluated is unspecified; with a repeated name, std::map::emplace keeps the first value.
void readTexts(Decoder& d, std::map<std::wstring, std::wstring>& texts)
{
    const uint32_t n = d.u32();
    for (uint32_t i = 0; i < n; ++i) {
        std::wstring name = d.text();
        texts.emplace(std::move(name), d.text());
    }
}

// The runs of each row of a w x h layer with `terrains` terrains, each on the grid, after the
// row's run before it and of a terrain the layer has.
void readTerrainCells(Decoder& d, uint32_t w, uint32_t h, size_t terrains, TerrainCells& cells)
{
    const uint32_t rows = d.u32();
    // A layer 50 high may have at most 50 rows of runs; rows not written stay empty.
    if (rows > h) throw damaged(_("a layer's terrain cells leave its grid"));
    for (uint32_t y = 0; y < rows; ++y) {
        const uint32_t runs = d.u32();
        for (uint32_t i = 0; i < runs; ++i) {
            TerrainCells::Run run;
            d(run.x, run.length, run.terrain);
            // A run must end within the width, name one of the layer's terrains, and be accepted
            // by appendRun; any failure refuses the whole file.
            if (run.end() > w || run.terrain >= terrains || !cells.appendRun(y, run))
                throw damaged(_("a layer's terrain cells leave its grid"));
        }
    }
}

void readCells(Decoder& d, uint64_t count, std::vector<TileInfo>& cells)
{
    std::vector<uint32_t> tiles, patterns, uids;
    std::vector<unsigned char> flags;
    cells.clear();
    // Mirrors writeCells: the same block sizes, three columns and then the flag bytes.
    for (uint64_t start = 0; start < count; start += kBlockCells) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlockCells, count - start));
        d.column(tiles, n);
        d.column(patterns, n);
        d.column(uids, n);
        flags.resize((n + 7) / 8);
        d.bytes(flags.data(), flags.size());
        // The pattern column is taken back as signed, and the empty flag of cell i is bit i % 8 of
        // byte i / 8.
        for (size_t i = 0; i < n; ++i)
            cells.push_back(TileInfo{tiles[i], static_cast<int32_t>(patterns[i]), uids[i],
                                     (flags[i / 8] >> (i % 8) & 1) != 0});
    }
}

void readDocument(Decoder& d, YarbMap& m, Description& desc)
{
    descriptionFields(d, desc);
    // The version text is raw bytes, limited to 256 before any are read.
    const uint64_t versionBytes = d.u64();
    if (versionBytes > 256) throw damaged(_("a text is too long"));
    d.blobOf(desc.yarbVersion, versionBytes);
    // Set only after the description is read, since relative paths inside the snapshot resolve
    // against the map's folder.
    d.held = HeldPaths(desc.mapPath);

    uint64_t pixels = 0;
    const uint32_t imageCount = d.u32();
    for (uint32_t i = 0; i < imageCount; ++i) {
        ConvertedImage image;
        image.path = d.held(d.text());
        const int32_t w = d.i32(), h = d.i32();
        // Either both sides are zero, an empty picture, or both are positive; 0 by 5 is refused.
        if (w < 0 || h < 0 || (w == 0) != (h == 0)) throw damaged(_("a picture has no size"));
        const uint64_t n = uint64_t(w) * uint64_t(h);
        pixels += n;
        // The sum over all pictures is limited, so many medium pictures cannot exceed the limit
        // together.
        if (pixels > limits::maxPixels) throw damaged(_("its pictures are too large"));
        std::vector<unsigned char> rgb, alpha;
        d.blob(rgb, n * 3);
        const uint64_t alphaBytes = d.u64();
        if (alphaBytes != 0 && alphaBytes != n) throw damaged(_("a picture does not have its size"));
        d.blobOf(alpha, alphaBytes);
        if (n > 0) image.picture = Picture(w, h, std::move(rgb), std::move(alpha));
        const uint64_t pngBytes = d.u64();
        if (pngBytes > limits::maxFileBytes) throw damaged(_("a picture is too large"));
        d.blobOf(image.png, pngBytes);
        m.convertedImages.add(std::move(image));
    }
    // Made after the converted images are in place, so the budget counts them before cells and
    // images are charged to it.
    DocumentBudget budget(&m.convertedImages);

    mapFields(d, m.map);
    m.map.updateNames();

    std::vector<SpriteType*> types;
    std::vector<std::wstring> typePaths;
    d.list(m.spriteTypeList.types, [&](SpriteType& t) {
        d(t.name, t.createCode);
        // The path as written is kept for loadSpriteTypeImage at the end; imgPath gets the
        // resolved form.
        typePaths.push_back(d.text());
        d.held(typePaths.back(), t.imgPath);
        d(t.tileIndex);
        types.push_back(&t);
    });

    const uint32_t layerCount = d.u32();
    for (uint32_t i = 0; i < layerCount; ++i) {
        auto l = std::make_unique<Layer>();
        layerFields(d, *l);
        uint32_t w = 0, h = 0;
        d(w, h);
        const uint64_t cells = d.u64();
        // A 100 by 50 layer must declare exactly 5000 cells.
        if (cells != uint64_t(w) * h) throw damaged(_("a layer's cells do not fill its grid"));
        // The budget is charged before the cells are read, so an oversized layer is refused
        // without allocating it.
        if (!budget.takeCells(w, h, describeLayer(l->name, w, h))) throw Refused{budget.problem()};
        l->matrix.width = w;
        l->matrix.height = h;
        readCells(d, cells, l->matrix.array);
        d.list(l->spriteList.sprites, [&](Sprite& sprite) {
            const uint32_t type = d.u32();
            // A type is an index into the sprite types read above, in their written order, or
            // Capture::noType for none.
            if (type != Capture::noType && type >= types.size()) throw damaged(_("a sprite's type is missing"));
            sprite.type = type == Capture::noType ? nullptr : types[type];
            d(sprite.pxX, sprite.pxY);
            readTexts(d, sprite.properties);
        });
        // Form 1 snapshots have no terrains, so those layers keep their default terrains and
        // terrain cells.
        if (d.format >= 2) {
            terrainFields(d, *l);
            readTerrainCells(d, w, h, l->terrains.size(), l->terrainCells);
        }
        l->updateNames();
        m.layerList.layers.push_back(std::move(l));
    }

    importExportFields(d, m.importExport);
    m.customCode = d.text();
    readTexts(d, m.customValues);
    m.uidCounter = d.u32();
    // The end mark, then the stream's own end, are checked before anything is loaded from disk.
    if (d.u32() != kEndMark) throw damaged(_("its end is missing"));
    d.end();

    // Any text forbiddenTextIn finds refuses the snapshot, before the images are loaded.
    const std::string forbidden = forbiddenTextIn(m);
    if (!forbidden.empty()) throw damaged(wxString::FromUTF8(forbidden));

    // The images, in the order the map file's reader loads them.
    for (size_t i = 0; i < types.size(); ++i) loadSpriteTypeImage(*types[i], typePaths[i], std::wstring(), budget);
    // Tilesets load after the sprite type images, each charged to the same budget.
    for (const auto& l : m.layerList.layers) l->tileset.loadFrom(l->tileset.path.path, budget);
    m.spriteTypeList.updateStripSize();
    m.layerList.updateBounds();
}

std::wstring problemText(const std::string& fsPath, const wxString& reason)
{
    return wxString::Format(_("The recovery snapshot %s cannot be read: %s."), wxString::FromUTF8(fsPath), reason)
        .ToStdWstring();
}

}  // namespace

// The header is filled in only after the payload is complete, since its checksum and length cover
// the compressed bytes.
bool encodeSnapshot(const Capture& capture, std::string& out)
{
    try {
        // Placeholder zeros reserve the header; the Encoder appends the payload after them.
        out.assign(kHeaderSize, '\0');
        {
            // The scope frees the zstd context before the header is written.
            Encoder e(out);
            writeDocument(e, capture);
            e.finish();
        }
        // The pointer is taken only now because appending may have moved the string's storage.
        auto* header = reinterpret_cast<unsigned char*>(&out[0]);
        std::memcpy(header, kMagic, sizeof kMagic);
        putU32(header + 8, kFormat);
        const uint64_t length = out.size() - kHeaderSize;
        putU32(header + 12, crcOf(static_cast<uint32_t>(::crc32(0, nullptr, 0)), header + kHeaderSize, length));
        putU32(header + 16, static_cast<uint32_t>(length));
        putU32(header + 20, static_cast<uint32_t>(length >> 32));
        return true;
    } catch (const std::bad_alloc&) {
        // Swapping with an empty string releases the partial output's memory, not just its
        // contents.
        std::string().swap(out);
        return false;
    }
}

namespace {

// Runs `read` on the snapshot at `fsPath`; false with the reason in `problem` when it refuses it.
template <class Read>
bool readChecked(const std::string& fsPath, std::wstring& problem, Read read)
{
    // Every check and read runs inside this try, so any refusal or memory failure becomes
    // `problem` and false.
    try {
        FileDescriptor file;
        uint32_t format = 0;
        // openChecked verifies header, length and checksum, leaving the file at the payload's
        // start.
        const uint64_t length = openChecked(fsPath, file, format);
        read(file, length, format);
        return true;
    } catch (const Refused& r) {
        // The reason is already in the user's words; only the file's name and the framing sentence
        // are added.
        problem = problemText(fsPath, r.reason);
    } catch (const std::bad_alloc&) {
        problem = problemText(fsPath, _("there is not enough memory"));
    }
    return false;
}

}  // namespace

bool checkSnapshotFile(const std::string& fsPath, std::wstring& problem)
{
    // Opening already reads and checksums the whole payload, so nothing is left to decode for a
    // check.
    return readChecked(fsPath, problem, [](FileDescriptor&, uint64_t, uint32_t) {});
}

bool readSnapshotFile(const std::string& fsPath, YarbMap& fresh, Description& description, std::wstring& problem)
{
    return readChecked(fsPath, problem, [&](FileDescriptor& file, uint64_t length, uint32_t format) {
        // The Decoder reads exactly `length` payload bytes from the position openChecked left.
        Decoder d(file.fd, length);
        d.format = format;
        readDocument(d, fresh, description);
    });
}

}  // namespace recovery
