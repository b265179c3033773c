/*
 * Turns the text of a Tiled layer's data into 32-bit gids, from comma-separated decimals or from
 * base64 that may be zlib, gzip or zstd compressed. The base64 path decodes the text and passes
 * the bytes to inflateBytes or unzstdBytes with a limit of four bytes per expected gid. It then
 * packs each four little-endian bytes into a gid. Both decoders keep at most one gid past
 * `expected`, so a surplus shows without the whole oversized layer being held.
 */
#include "interop/TileData.h"

#include <algorithm>
#include <cstring>

#include <wx/base64.h>
#include <wx/intl.h>
#include <wx/string.h>
#include <zlib.h>
#include <zstd.h>

namespace {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Inflates a zlib (RFC 1950) or gzip (RFC 1952) stream, stopping past `limit` bytes.
bool inflateBytes(const std::vector<unsigned char>& in, bool gzip, size_t limit, std::vector<unsigned char>& out,
                  std::wstring& why)
{
    z_stream z{};
    if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) {
        why = _("the decompressor could not be started").ToStdWstring();
        return false;
    }
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    // Output grows by 64 KiB a pass and is trimmed to what was written, so the loop ends holding
    // at most limit + 65536 bytes.
    while (rc != Z_STREAM_END && out.size() <= limit) {
        const size_t before = out.size();
        out.resize(before + 65536);
        z.next_out = out.data() + before;
        z.avail_out = 65536;
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        if (rc == Z_STREAM_END) break;
        // When all input is used up and no progress is possible, the stream was cut short.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            rc = Z_DATA_ERROR;
            z.msg = const_cast<char*>("the stream ends too early");
        }
        if (rc != Z_OK) break;
    }
    const std::string msg = z.msg ? z.msg : "";
    inflateEnd(&z);
    // A stream that was still running when the output passed the limit counts as a success: the
    // caller gets more bytes than expected.
    if (rc != Z_STREAM_END && out.size() <= limit) {
        why = wxString::Format(_("the %s stream is damaged: %s"), gzip ? "gzip" : "zlib",
                               msg.empty() ? wxString(_("unknown error")) : wxString::FromUTF8(msg))
                  .ToStdWstring();
        return false;
    }
    return true;
}

// Decompresses one or more zstd frames, stopping past `limit` bytes.
bool unzstdBytes(const std::vector<unsigned char>& in, size_t limit, std::vector<unsigned char>& out,
                 std::wstring& why)
{
    ZSTD_DCtx* ctx = ZSTD_createDCtx();
    if (!ctx) {
        why = _("the decompressor could not be started").ToStdWstring();
        return false;
    }
    ZSTD_inBuffer src{in.data(), in.size(), 0};
    size_t rc = 1;
    // rc is 0 only when a frame is finished and flushed. Starting it at 1 runs the first pass, and
    // the loop goes on through several frames in a row.
    while ((src.pos < src.size || rc != 0) && out.size() <= limit) {
        const size_t before = out.size();
        out.resize(before + 65536);
        ZSTD_outBuffer dst{out.data() + before, 65536, 0};
        const size_t consumed = src.pos;
        rc = ZSTD_decompressStream(ctx, &dst, &src);
        out.resize(before + dst.pos);
        if (ZSTD_isError(rc)) break;
        if (dst.pos == 0 && src.pos == consumed) {  // no progress: the input ends inside a frame
            rc = size_t(-1);
            break;
        }
    }
    ZSTD_freeDCtx(ctx);
    if (rc != 0 && out.size() <= limit) {
        const char* name = rc == size_t(-1) ? "the stream ends too early" : ZSTD_getErrorName(rc);
        why = wxString::Format(_("the %s stream is damaged: %s"), "zstd", wxString::FromUTF8(name)).ToStdWstring();
        return false;
    }
    return true;
}

}  // namespace

bool decodeCsvGids(const char* text, uint64_t expected, std::vector<uint32_t>& gids, std::wstring& why)
{
    gids.clear();
    const char* p = text;
    while (isBlank(*p)) ++p;
    // Blank text gives zero gids and success; the count is not checked against `expected` here.
    if (!*p) return true;  // no values at all
    for (;;) {
        while (isBlank(*p)) ++p;
        const char* start = p;
        // Digits stop being taken once the value passes 32 bits, so v cannot overflow: 99999999999
        // stops at 9999999999 with one 9 unread, and fails the check below.
        uint64_t v = 0;
        while (*p >= '0' && *p <= '9' && v <= 0xFFFFFFFFull) v = v * 10 + unsigned(*p++ - '0');
        const char* end = p;
        while (isBlank(*p)) ++p;
        // An empty value: a leading comma, two commas in a row, or a trailing one as in 1,2,.
        if (end == start && (*start == ',' || *start == '\0')) {
            why = _("a value is missing between two commas or after the last one").ToStdWstring();
            return false;
        }
        // A sign, a letter, a value over 32 bits, or two values parted only by blanks (1 2) end
        // here; the message quotes at most 20 characters of the token.
        if (end == start || v > 0xFFFFFFFFull || (*p != ',' && *p != '\0')) {
            const char* stop = start;
            while (*stop && *stop != ',' && !isBlank(*stop) && stop - start < 20) ++stop;
            why = wxString::Format(_("\"%s\" is not a tile number"), wxString::FromUTF8(start, size_t(stop - start)))
                      .ToStdWstring();
            return false;
        }
        gids.push_back(static_cast<uint32_t>(v));
        // Stopping at expected + 1 values bounds memory by the layer's size, not by the text's
        // length.
        if (gids.size() > expected) return true;  // the caller reports the surplus
        if (*p == '\0') return true;
        ++p;  // the comma; a value must follow it
    }
}

bool decodeBase64Gids(const char* text, const std::string& compression, uint64_t expected,
                      std::vector<uint32_t>& gids, std::wstring& why)
{
    gids.clear();
    const size_t length = std::strlen(text);
    std::vector<unsigned char> raw(wxBase64DecodedSize(length) + 3);
    size_t bad = 0;
    const size_t got = wxBase64Decode(raw.data(), raw.size(), text, length, wxBase64DecodeMode_SkipWS, &bad);
    if (got == wxCONV_FAILED) {
        why = _("the base64 text is damaged").ToStdWstring();
        return false;
    }
    raw.resize(got);

    // One byte past the expected size is enough to tell a stream that is too long.
    const uint64_t wanted = expected * 4;
    // A 100 x 50 layer expects 5000 gids, so the limit is 20000 bytes; the clamp keeps the value
    // within size_t.
    const size_t limit = wanted < SIZE_MAX / 2 ? size_t(wanted) : SIZE_MAX / 2;
    std::vector<unsigned char> bytes;
    if (compression.empty()) bytes.swap(raw);
    else if (compression == "zlib" || compression == "gzip") {
        if (!inflateBytes(raw, compression == "gzip", limit, bytes, why)) return false;
    } else if (compression == "zstd") {
        if (!unzstdBytes(raw, limit, bytes, why)) return false;
    } else {
        why = wxString::Format(_("the compression \"%s\" is unknown"), wxString::FromUTF8(compression)).ToStdWstring();
        return false;
    }
    // A leftover tail of 1 to 3 bytes is an error only within the limit; past it the data is too
    // long anyway.
    if (bytes.size() % 4 != 0 && bytes.size() <= limit) {
        why = wxString::Format(_("its %zu bytes are no whole number of 4-byte tile numbers"), bytes.size())
                  .ToStdWstring();
        return false;
    }
    // At most expected + 1 gids are taken, as in decodeCsvGids: up to 85536 inflated bytes for
    // 5000 expected gids still give only 5001.
    const size_t count = std::min<size_t>(bytes.size() / 4, limit / 4 + 1);
    gids.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* b = bytes.data() + 4 * i;
        gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
}
