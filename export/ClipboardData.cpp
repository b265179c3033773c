/*
 * Reads and writes the program's clipboard formats for tile blocks and sprites, and turns CSV text
 * into a tile block. Writer appends little-endian 32-bit numbers, four-byte tags and
 * length-prefixed UTF-8 text. Reader consumes the same items, and each read fails when too few
 * bytes remain. Encoders and decoders follow the same order: tag, version, sizes, then the body.
 * Each decoder fills a local value and hands it to the caller only on success, so a failed decode
 * leaves the caller's block or sprite list as it was.
 */
#include "export/ClipboardData.h"

#include <cstring>
#include <optional>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/string.h>

#include "export/CsvText.h"
#include "model/DocumentBudget.h"
#include "model/TileNumbers.h"

namespace clipboardData {

const char* const tilesFormat = "application/x-yarb-tiles";
const char* const spritesFormat = "application/x-yarb-sprites";

namespace {

constexpr char tilesTag[4] = {'Y', 'R', 'B', 'T'};
constexpr char spritesTag[4] = {'Y', 'R', 'B', 'S'};
// Sprite data always uses version 1; a tile block uses it only when it has no terrain cells.
constexpr uint32_t version = 1;
// Blocks with terrain cells: the block's terrains and its runs come before the cells. Blocks
// without are written as version 1, which older programs read.
constexpr uint32_t terrainVersion = 2;
// Three 4-byte fields plus one byte for the empty flag.
constexpr size_t cellBytes = 13;  // tile, pattern, uid, empty
// Four 4-byte fields.
constexpr size_t runBytes = 16;   // row, x, length, terrain

// Little-endian, whatever the machine, so two programs on different machines agree.
class Writer {
public:
    std::string bytes;
    void tag(const char (&t)[4]) { bytes.append(t, 4); }
    void u32(uint32_t v)
    {
        // For example, 0x01020304 is written as the bytes 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff));
    }
    void text(const std::wstring& s)
    {
        // The length prefix counts UTF-8 bytes, not wide characters, so L"é" writes a length of 2.
        const std::string utf8 = wxString(s).utf8_string();
        u32(uint32_t(utf8.size()));
        bytes.append(utf8);
    }
};

class Reader {
public:
    // Null data counts as zero bytes left, so every later read fails instead of dereferencing it.
    Reader(const void* data, size_t size) : p_(static_cast<const unsigned char*>(data)), left_(data ? size : 0) {}
    bool tag(const char (&t)[4])
    {
        if (left_ < 4 || std::memcmp(p_, t, 4) != 0) return false;
        skip(4);
        return true;
    }
    bool u32(uint32_t& v)
    {
        if (left_ < 4) return false;
        // The value is built byte by byte, so it does not depend on the machine's byte order or
        // alignment.
        v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        skip(4);
        return true;
    }
    bool text(std::wstring& s)
    {
        uint32_t n = 0;
        // The length is checked against the remaining bytes before decoding, so a damaged length
        // cannot read past the end.
        if (!u32(n) || left_ < n) return false;
        const wxString decoded = wxString::FromUTF8(reinterpret_cast<const char*>(p_), n);
        // A non-empty byte run that decodes to an empty string is taken as invalid UTF-8.
        if (n > 0 && decoded.empty()) return false;  // not UTF-8
        s = decoded.ToStdWstring();
        skip(n);
        return true;
    }
    const unsigned char* here() const { return p_; }
    size_t left() const { return left_; }
    // This does no bounds check, so callers must compare left() first.
    void skip(size_t n)
    {
        p_ += n;
        left_ -= n;
    }

private:
    const unsigned char* p_;
    size_t left_;
};

}  // namespace

std::string encodeTiles(const TileBlock& block)
{
    Writer w;
    w.tag(tilesTag);
    // Decoding refuses version 2 with no runs, which keeps it consistent with this choice.
    const bool terrain = !block.terrainCells.empty();
    w.u32(terrain ? terrainVersion : version);
    w.u32(block.width);
    w.u32(block.height);
    w.text(block.tilesetPath);
    if (terrain) {
        w.u32(uint32_t(block.terrains.size()));
        for (const Terrain& t : block.terrains) {
            w.text(t.name);
            w.u32(uint32_t(t.layout));
            w.u32(t.firstTile);
            w.u32(uint32_t(t.edge));
        }
        // Each run carries its own row, so rows without runs take no bytes.
        w.u32(uint32_t(block.terrainCells.runCount()));
        for (uint32_t y = 0; y < block.terrainCells.rowCount(); ++y)
            for (const TerrainCells::Run& run : block.terrainCells.row(y)) {
                w.u32(y);
                w.u32(run.x);
                w.u32(run.length);
                w.u32(run.terrain);
            }
    }
    const size_t start = w.bytes.size();
    // The buffer is resized once and the cells are written in place. For example, a 4 x 3 block
    // adds 12 * 13 = 156 bytes.
    w.bytes.resize(start + block.cells.size() * cellBytes);
    unsigned char* out = reinterpret_cast<unsigned char*>(&w.bytes[start]);
    auto put = [&out](uint32_t v) {
        out[0] = uint8_t(v);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v >> 16);
        out[3] = uint8_t(v >> 24);
        out += 4;
    };
    for (const TileInfo& c : block.cells) {
        put(c.tile);
        put(uint32_t(c.pattern));
        put(c.uid);
        *out++ = c.empty ? 1 : 0;
    }
    return w.bytes;
}

namespace {

// Takes the cells of a pasted block from the budget before the block is made.
bool takeBlock(uint32_t width, uint64_t height, DocumentBudget& budget)
{
    // A false result means the budget refused the cells, and the message built here names the
    // block's size.
    return budget.takeCells(width, height,
                            wxString::Format(_("The block of %u x %llu cells on the clipboard"), width,
                                             static_cast<unsigned long long>(height)));
}

// The terrains of a block and its runs, each on the block and of one of them; false when damaged.
bool readTerrain(Reader& r, uint32_t width, uint32_t height, TileBlock& block)
{
    // The cells follow: a damaged size never makes a huge row list.
    if (uint64_t(width) * height > r.left() / cellBytes) return false;
    uint32_t count = 0, runs = 0;
    // Each terrain takes at least 16 bytes: a text length and three numbers. For example, 100
    // bytes left allow at most 6 terrains, so a damaged count fails before looping.
    if (!r.u32(count) || count > r.left() / 16) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Terrain t;
        uint32_t layout = 0, edge = 0;
        if (!r.text(t.name) || !r.u32(layout) || !r.u32(t.firstTile) || !r.u32(edge) || !isKnownLayout(layout) ||
            edge > uint32_t(TerrainEdge::empty))
            return false;
        t.layout = TerrainLayout(layout);
        t.edge = TerrainEdge(edge);
        block.terrains.push_back(std::move(t));
    }
    // The runs are bounded the same way, which is why the four reads below need no checks: 16
    // bytes per run are known to remain.
    if (!r.u32(runs) || runs > r.left() / runBytes) return false;
    for (uint32_t i = 0; i < runs; ++i) {
        uint32_t y = 0;
        TerrainCells::Run run;
        r.u32(y);
        r.u32(run.x);
        r.u32(run.length);
        r.u32(run.terrain);
        // A run must lie inside the block, name a terrain read above, and be accepted by
        // appendRun.
        if (y >= height || run.terrain >= count || run.end() > width || !block.terrainCells.appendRun(y, run))
            return false;
    }
    return true;
}

}  // namespace

bool decodeTiles(const void* data, size_t size, TileBlock& block, DocumentBudget* budget)
{
    Reader r(data, size);
    uint32_t v = 0, width = 0, height = 0;
    // The block is decoded into this local value and handed over only after every check passes.
    TileBlock read;
    if (!r.tag(tilesTag) || !r.u32(v) || (v != version && v != terrainVersion) || !r.u32(width) || !r.u32(height) ||
        !r.text(read.tilesetPath))
        return false;
    // Version 2 must carry at least one run, matching what encodeTiles writes.
    if (v == terrainVersion && (!readTerrain(r, width, height, read) || read.terrainCells.empty())) return false;
    // The cells must fill the rest exactly: a damaged size never makes a huge allocation.
    const uint64_t count = uint64_t(width) * height;
    // For example, a 2 x 3 block needs exactly 78 bytes left. A block with zero cells is refused.
    if (count == 0 || r.left() / cellBytes != count || r.left() % cellBytes != 0) return false;
    // Without a budget, the block is checked against an empty document's budget.
    DocumentBudget alone;
    if (!takeBlock(width, height, budget ? *budget : alone)) return false;
    read.width = width;
    read.height = height;
    // The cast cannot overflow because count is at most the remaining bytes divided by 13.
    read.cells.resize(size_t(count));
    const unsigned char* p = r.here();
    auto get = [&p]() {
        const uint32_t x = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        return x;
    };
    for (TileInfo& c : read.cells) {
        c.tile = get();
        // The pattern was written with the bits of a signed number and is cast back here.
        c.pattern = int32_t(get());
        c.uid = get();
        c.empty = *p++ != 0;
    }
    block = std::move(read);
    return true;
}

std::string tilesAsText(const TileBlock& block)
{
    // Stride equals width because a block's cells are stored row after row with no gaps.
    return tileCsv(block.cells.data(), block.width, block.height, block.width);
}

bool tilesFromText(std::string text, TileBlock& block, DocumentBudget* budget, int32_t tileCount)
{
    // Oversized text is refused before any parsing or allocation.
    if (text.size() > limits::maxFileBytes) {
        wxLogWarning(_("The text on the clipboard holds %llu bytes, %llu more than the %llu Yarb pastes."),
                     static_cast<unsigned long long>(text.size()),
                     static_cast<unsigned long long>(text.size() - limits::maxFileBytes),
                     static_cast<unsigned long long>(limits::maxFileBytes));
        return false;
    }
    DocumentBudget alone;
    DocumentBudget& b = budget ? *budget : alone;
    CsvRows rows;
    std::wstring badValue;
    // These are the cells the document may still take, or 0 when it is already at the limit. Past
    // this count, readCsvRows only measures the grid.
    const uint64_t cellsLeft = b.cells() < limits::maxCells ? limits::maxCells - b.cells() : 0;
    // Passing true makes tabs separate values, as well as commas and spaces.
    if (!readCsvRows(text, true, rows, badValue, cellsLeft)) {
        wxLogError("%s", badValue);
        return false;
    }
    // Text holding only separators or empty lines gives a width of 0.
    if (rows.height == 0 || rows.width == 0) {
        wxLogWarning(_("The clipboard holds no tiles to paste."));
        return false;
    }
    // When the grid is too large, the measured width and height still arrive here, so the message
    // can name the full size.
    if (!takeBlock(rows.width, rows.height, b)) {
        wxLogWarning("%s", b.problem());
        return false;
    }
    TileBlock read;
    read.width = rows.width;
    read.height = uint32_t(rows.rowEnds.size());
    // Cells past the end of a short row keep their default value, which pads the row.
    read.cells.resize(size_t(read.width) * read.height);
    size_t from = 0;
    for (uint32_t y = 0; y < read.height; ++y) {
        TileInfo* row = read.cells.data() + size_t(y) * read.width;
        // Each row copies values from the previous row's end up to its own. For example, with
        // rowEnds {3, 5} and width 3, the second row takes values 3 and 4, and its third cell
        // stays at the default.
        for (size_t i = from; i < rows.rowEnds[y]; ++i) (row++)->tile = rows.values[i];
        from = rows.rowEnds[y];
    }
    // Tile numbers are checked only after the whole block is built.
    if (const std::optional<TileOutside> outside = firstTileOutside(read.cells, read.width, tileCount)) {
        wxLogWarning("%s", tileOutsideMessage(*outside, tileCount));
        return false;
    }
    block = std::move(read);
    return true;
}

std::string encodeSprites(const std::vector<SpriteCopy>& sprites)
{
    Writer w;
    w.tag(spritesTag);
    w.u32(version);
    w.u32(uint32_t(sprites.size()));
    for (const SpriteCopy& s : sprites) {
        w.text(s.typeName);
        // The signed positions are stored by their bits, and decodeSprites casts them back, so -5
        // round-trips.
        w.u32(uint32_t(s.pxX));
        w.u32(uint32_t(s.pxY));
        w.u32(uint32_t(s.properties.size()));
        for (const auto& [name, value] : s.properties) {
            w.text(name);
            w.text(value);
        }
    }
    return w.bytes;
}

bool decodeSprites(const void* data, size_t size, std::vector<SpriteCopy>& sprites)
{
    Reader r(data, size);
    uint32_t v = 0, count = 0;
    // Only version 1 is accepted for sprites.
    if (!r.tag(spritesTag) || !r.u32(v) || v != version || !r.u32(count)) return false;
    std::vector<SpriteCopy> read;
    // The count is not bounded in advance, but each sprite needs at least 16 bytes, so a damaged
    // count fails once the bytes run out.
    for (uint32_t i = 0; i < count; ++i) {
        SpriteCopy s;
        uint32_t x = 0, y = 0, props = 0;
        if (!r.text(s.typeName) || !r.u32(x) || !r.u32(y) || !r.u32(props)) return false;
        s.pxX = int32_t(x);
        s.pxY = int32_t(y);
        for (uint32_t k = 0; k < props; ++k) {
            std::wstring name, value;
            if (!r.text(name) || !r.text(value)) return false;
            // When a property name repeats, the later value replaces the earlier one.
            s.properties[name] = value;
        }
        read.push_back(std::move(s));
    }
    // Trailing bytes after the last sprite make the whole decode fail.
    if (r.left() != 0) return false;
    sprites = std::move(read);
    return true;
}

}  // namespace clipboardData
