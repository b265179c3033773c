/*
 * Checks an image file's header for its format and size before any decoder allocates, then decodes
 * PNG, JPEG and the first GIF frame with their libraries into a Picture of an RGB plane and an
 * optional alpha plane. Other formats, and what the PNG and JPEG decoders fail on, go to a reader
 * set from outside with setOtherImageReader. readImageHeader is the gate: decodeImage calls it
 * first, and each decoder checks the pixel count again. Failures are described through an optional
 * ImageProblem, and encodePng writes a Picture back as PNG bytes.
 */
#include "model/ImageLoading.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <png.h>

#include <gif_lib.h>
#include <turbojpeg.h>

#include "model/FileBytes.h"

namespace {

// What a built-in reader made of a file: a picture, or nothing it can read (the toolkit may).
enum class Decoded { picture, unreadable };

// Holds an empty function until setOtherImageReader installs one; decodeImage then refuses
// whatever the built-in decoders cannot read.
OtherImageReader& otherReader()
{
    static OtherImageReader reader;
    return reader;
}

// The whole problem is reset before its kind is set, so no width, height or format from an earlier
// call stays in it; returning false lets callers return this directly.
bool refuse(ImageProblem* problem, ImageProblem::Kind kind)
{
    if (problem) {
        *problem = ImageProblem();
        problem->kind = kind;
    }
    return false;
}

// --- Headers -----------------------------------------------------------------------------------

const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Little- and big-endian numbers at `at`; 0 past the end, which no header accepts as a size.
uint32_t le16(const std::string& b, size_t at)
{
    // The second test catches `at + 2` wrapping round for an offset near the top of size_t.
    if (at + 2 > b.size() || at + 2 < at) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t le32(const std::string& b, size_t at)
{
    if (at + 4 > b.size() || at + 4 < at) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t be16(const std::string& b, size_t at)
{
    if (at + 2 > b.size() || at + 2 < at) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}
uint32_t be32(const std::string& b, size_t at)
{
    if (at + 4 > b.size() || at + 4 < at) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
// Reads the value as a signed 32-bit number and takes its absolute value, so 0xFFFFFF00 (-256)
// gives 256.
uint64_t magnitude(uint32_t v)
{
    const auto s = static_cast<int32_t>(v);
    return s < 0 ? uint64_t(-int64_t(s)) : uint64_t(s);
}

struct Size {
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t pixels() const { return width * height; }
};

// Expects the signature, then the IHDR chunk's length and type, with width and height big-endian
// at 16 and 20 past `at`; taking `at` lets iconSize read a PNG stored inside an icon.
bool pngSize(const std::string& b, size_t at, Size& size)
{
    if (b.size() < at + 24 || std::memcmp(b.data() + at, pngSignature, 8) != 0 ||
        std::memcmp(b.data() + at + 12, "IHDR", 4) != 0)
        return false;
    size = {be32(b, at + 16), be32(b, at + 20)};
    return true;
}

// Only the header is parsed; buffers over 0xffffffff bytes are refused before their length is cast
// to unsigned long.
bool jpegSize(const std::string& b, Size& size)
{
    if (b.size() > size_t(0xffffffff)) return false;
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    const bool ok = tjDecompressHeader3(jpeg, reinterpret_cast<const unsigned char*>(b.data()),
                                        static_cast<unsigned long>(b.size()), &w, &h, &subsampling,
                                        &colourspace) == 0;
    tjDestroy(jpeg);
    // Negative sizes become 0, which readImageHeader refuses as unreadable.
    if (ok) size = {uint64_t(std::max(w, 0)), uint64_t(std::max(h, 0))};
    return ok;
}

// The first frame's size and the largest of the screen and every frame, walking the blocks as
// the GIF reader does, without decoding any.
bool gifSize(const std::string& b, Size& first, Size& largest)
{
    // The logical screen's size at 6 and 8 starts `largest`, so the screen counts even when every
    // frame is smaller. When the flags byte at 10 has its high bit set, a global colour table of 3
    // * 2^(n+1) bytes follows the 13-byte header: flags 0x87 give 3 * 256 = 768 bytes.
    if (b.size() < 13) return false;
    largest = {le16(b, 6), le16(b, 8)};
    size_t at = 13;
    const unsigned flags = static_cast<unsigned char>(b[10]);
    if (flags & 0x80) at += 3 * (size_t(2) << (flags & 7));
    // Each sub-block starts with its length byte, and a zero length ends the chain; a length that
    // runs past the end leaves `at` beyond the size, which also ends the outer loop.
    const auto skipSubBlocks = [&b, &at] {
        while (at < b.size()) {
            const size_t n = static_cast<unsigned char>(b[at++]);
            if (n == 0) return;
            at += n;
        }
    };
    bool found = false;
    while (at < b.size()) {
        const char kind = b[at];
        // An image descriptor is ',' then left, top, width and height as 16-bit values and a flags
        // byte, 10 bytes in all; its own colour table follows when that flag's high bit is set.
        if (kind == ',') {
            if (at + 10 > b.size()) break;
            const Size frame{le16(b, at + 5), le16(b, at + 7)};
            const unsigned local = static_cast<unsigned char>(b[at + 9]);
            if (!found) first = frame;
            found = true;
            if (frame.pixels() > largest.pixels()) largest = frame;
            at += 10;
            if (local & 0x80) at += 3 * (size_t(2) << (local & 7));
            ++at;  // the code size
            skipSubBlocks();
        } else if (kind == '!') {
            // An extension is '!' and a label byte, then its sub-blocks.
            at += 2;
            skipSubBlocks();
        } else {
            break;  // the trailer, or what no reader goes past
        }
    }
    // A file with a screen but no frame is not counted as known.
    return found;
}

bool bmpSize(const std::string& b, size_t at, Size& size)
{
    // The DIB header's first field is its own length: 12 for the core header with 16-bit sizes, 16
    // or more for the later headers with signed 32-bit sizes. `at` is 14 in a BMP file, past the
    // file header, and the image's offset inside an icon.
    const uint32_t header = le32(b, at);
    if (header == 12) size = {le16(b, at + 4), le16(b, at + 6)};
    else if (header >= 16) size = {magnitude(le32(b, at + 4)), magnitude(le32(b, at + 8))};
    else return false;
    return true;
}

// ICO and CUR: the largest of the images the directory lists, each a PNG or a DIB.
bool iconSize(const std::string& b, Size& size)
{
    // The directory is a 6-byte header with the count at 4, then 16-byte entries holding the
    // image's offset at 12. Any image that is neither a PNG nor a DIB refuses the whole file, and
    // equal sizes go to the later entry.
    const uint32_t count = le16(b, 4);
    if (count == 0 || b.size() < 6 + size_t(count) * 16) return false;
    size = Size();
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = 6 + size_t(i) * 16;
        const size_t at = le32(b, entry + 12);
        Size image;
        if (at >= b.size()) return false;
        if (!pngSize(b, at, image)) {
            // A bitmap's height covers the picture and its mask, one above the other.
            if (!bmpSize(b, at, image)) return false;
            // A 32 x 32 icon image stores a DIB height of 64.
            image.height /= 2;
        }
        if (image.pixels() >= size.pixels()) size = image;
    }
    return true;
}

bool pcxSize(const std::string& b, Size& size)
{
    // The header is 128 bytes; the window's corners are inclusive, so x0 = 0 and x1 = 319 give 320
    // columns.
    if (b.size() < 128) return false;
    const uint32_t x0 = le16(b, 4), y0 = le16(b, 6), x1 = le16(b, 8), y1 = le16(b, 10);
    if (x1 < x0 || y1 < y0) return false;
    size = {x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

// TIFF: the first directory's ImageWidth and ImageLength, the image the toolkit reads.
bool tiffSize(const std::string& b, Size& size)
{
    // The caller has matched "II" or "MM", so b holds at least 4 bytes. The first directory's
    // offset is at 4; each 12-byte entry after its 2-byte count holds tag, type and a value at 8.
    // Tags 256 and 257 are taken as SHORT (3) or LONG (4) only, any other type refuses, and both
    // tags must be present.
    const bool little = b[0] == 'I';
    const auto u16 = [&](size_t at) { return little ? le16(b, at) : be16(b, at); };
    const auto u32 = [&](size_t at) { return little ? le32(b, at) : be32(b, at); };
    const size_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > b.size()) return false;
    const uint32_t entries = u16(ifd);
    bool width = false, height = false;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = ifd + 2 + size_t(i) * 12;
        if (at + 12 > b.size()) return false;
        const uint32_t tag = u16(at), type = u16(at + 2);
        if (tag != 256 && tag != 257) continue;
        uint64_t value = 0;
        if (type == 3) value = u16(at + 8);
        else if (type == 4) value = u32(at + 8);
        else return false;
        if (tag == 256) {
            size.width = value;
            width = true;
        } else {
            size.height = value;
            height = true;
        }
    }
    return width && height;
}

// PNM: "P1" to "P6", then width and height in decimal, with white space and comments between.
bool pnmSize(const std::string& b, Size& size)
{
    // Starts after the two-character magic; each number is clamped at 2^32 while its digits are
    // read, so a long run of digits cannot overflow and readImageHeader then refuses it as over
    // UINT32_MAX. A field with no digits refuses.
    size_t at = 2;
    uint64_t values[2] = {0, 0};
    for (uint64_t& v : values) {
        for (;;) {
            while (at < b.size() && std::strchr(" \t\r\n\v\f", b[at]) && b[at]) ++at;
            if (at < b.size() && b[at] == '#') {
                while (at < b.size() && b[at] != '\n') ++at;
                continue;
            }
            break;
        }
        const size_t start = at;
        while (at < b.size() && b[at] >= '0' && b[at] <= '9') {
            v = std::min<uint64_t>(v * 10 + uint64_t(b[at] - '0'), uint64_t(1) << 32);
            ++at;
        }
        if (at == start) return false;
    }
    size = {values[0], values[1]};
    return true;
}

bool tgaSize(const std::string& b, Size& size)
{
    // With no signature, only a plausible header is taken: a colour-map type of 0 or 1, an image
    // type from the list and a usual pixel depth, with width and height at 12 and 14.
    if (b.size() < 18) return false;
    const unsigned mapType = static_cast<unsigned char>(b[1]), type = static_cast<unsigned char>(b[2]);
    const unsigned depth = static_cast<unsigned char>(b[16]);
    if (mapType > 1 || !std::strchr("\x01\x02\x03\x09\x0a\x0b", char(type)) || type == 0) return false;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    size = {le16(b, 12), le16(b, 14)};
    return true;
}

// Formats the toolkit could read but Yarb does not, named in the message.
const char* unsupportedFormat(const std::string& b)
{
    const auto has = [&b](size_t at, const char* text, size_t n) {
        return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
    };
    if (has(0, "/* XPM */", 9)) return "XPM";
    if (has(0, "FORM", 4)) return "IFF";
    if (has(0, "RIFF", 4) && has(8, "ACON", 4)) return "ANI";
    if (has(0, "RIFF", 4) && has(8, "WEBP", 4)) return "WebP";
    if (has(0, "8BPS", 4)) return "PSD";
    if (has(0, "II+\0", 4) || has(0, "MM\0+", 4)) return "BigTIFF";
    return nullptr;
}

}  // namespace

// The first signature that matches picks the format and its size reader; a matched signature with
// a bad header is unreadable rather than tried as another format. The header reports the first
// frame's size, but the limit is checked on the larger of that and the largest frame or screen: a
// 10 x 10 first frame on a 4000 x 4000 screen is refused when maxPixels is below 16 million.
bool readImageHeader(const std::string& b, ImageHeader& header, uint64_t maxPixels, ImageProblem* problem)
{
    header = ImageHeader();
    Size size, largest;
    bool known = false;
    ImageFormat format = ImageFormat::unknown;
    const auto starts = [&b](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
    if (starts(reinterpret_cast<const char*>(pngSignature), 8)) {
        format = ImageFormat::png;
        known = pngSize(b, 0, size);
    } else if (starts("\xff\xd8\xff", 3)) {
        format = ImageFormat::jpeg;
        known = jpegSize(b, size);
    } else if (starts("GIF87a", 6) || starts("GIF89a", 6)) {
        format = ImageFormat::gif;
        known = gifSize(b, size, largest);
    } else if (starts("BM", 2)) {
        format = ImageFormat::bmp;
        known = bmpSize(b, 14, size);
    } else if ((starts("\0\0\1\0", 4) || starts("\0\0\2\0", 4)) && iconSize(b, size)) {
        // The most common TGA header starts the same way as a cursor; it has no icon directory.
        format = b[2] == 1 ? ImageFormat::ico : ImageFormat::cur;
        known = true;
    } else if (starts("II*\0", 4) || starts("MM\0*", 4)) {
        format = ImageFormat::tiff;
        known = tiffSize(b, size);
    } else if (b.size() >= 2 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6') {
        format = ImageFormat::pnm;
        known = pnmSize(b, size);
    } else if (starts("\x0a", 1) && b.size() >= 3 && b[2] == 1) {
        format = ImageFormat::pcx;
        known = pcxSize(b, size);
    } else if (const char* name = unsupportedFormat(b)) {
        if (problem) {
            *problem = ImageProblem();
            problem->kind = ImageProblem::Kind::unsupported;
            problem->format = name;
        }
        return false;
    } else if (tgaSize(b, size)) {  // no signature: its header's values only
        format = ImageFormat::tga;
        known = true;
    }
    // A zero width or height counts as unreadable, not as too many pixels.
    if (!known || size.width == 0 || size.height == 0) return refuse(problem, ImageProblem::Kind::unreadable);
    const Size& checked = largest.pixels() > size.pixels() ? largest : size;
    // Each side must fit in 32 bits and the product within maxPixels; the problem then carries the
    // size that was checked, which may be the screen's or a later frame's.
    if (checked.width > UINT32_MAX || checked.height > UINT32_MAX || checked.pixels() > maxPixels) {
        if (problem) {
            *problem = ImageProblem();
            problem->kind = ImageProblem::Kind::tooManyPixels;
            problem->width = checked.width;
            problem->height = checked.height;
        }
        return false;
    }
    header.format = format;
    header.width = size.width;
    header.height = size.height;
    return true;
}

namespace {

// Splits interleaved pixels of `channels` bytes (3 or 4) into the picture's planes.
Picture fromInterleaved(int w, int h, const unsigned char* px, int channels)
{
    // For four channels the RGB bytes and the alpha bytes are split apart; when every alpha is 255
    // the plane is dropped, so a fully opaque RGBA image ends without alpha.
    const size_t n = size_t(w) * size_t(h);
    std::vector<unsigned char> rgb(n * 3);
    std::vector<unsigned char> alpha;
    if (channels == 3) {
        std::memcpy(rgb.data(), px, n * 3);
    } else {
        alpha.resize(n);
        bool opaque = true;
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(&rgb[i * 3], px + i * 4, 3);
            alpha[i] = px[i * 4 + 3];
            opaque = opaque && alpha[i] == 255;
        }
        if (opaque) alpha.clear();
    }
    return Picture(w, h, std::move(rgb), std::move(alpha));
}

// The PNG file without its colour-space chunks (gAMA, cHRM, sRGB, iCCP). The game draws the
// stored values as they are, so the editor shows them as they are too, not corrected to sRGB.
// A file whose chunks do not add up is left as it is, for the reader to refuse.
std::string withoutColourSpace(const std::string& png)
{
    // The 8-byte signature is kept; each chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, so it spans length + 12 bytes. Whatever follows the last whole chunk
    // is appended unchanged.
    std::string out = png.substr(0, 8);
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        const uint64_t length = uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
        // Written as a subtraction that cannot wrap, since the loop guarantees `at + 12` is within
        // the size.
        if (length > png.size() - at - 12) return png;
        const std::string type = png.substr(at + 4, 4);
        if (type != "gAMA" && type != "cHRM" && type != "sRGB" && type != "iCCP")
            out.append(png, at, size_t(length) + 12);
        at += size_t(length) + 12;
    }
    out.append(png, at, std::string::npos);
    return out;
}

// The decoders below run only after the header was checked; each checks again what its library
// found, so no library allocates for more pixels than allowed.

Decoded decodePng(const std::string& file, uint64_t maxPixels, Picture& out)
{
    // The simplified libpng API reads the header first; the pixel count is checked again before
    // the buffer is sized, and RGB or RGBA output is requested so libpng converts palette and grey
    // images.
    const std::string bytes = withoutColourSpace(file);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return Decoded::unreadable;
    if (uint64_t(image.width) * image.height > maxPixels) {
        png_image_free(&image);
        return Decoded::unreadable;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> px;
    try {
        // PNG_IMAGE_SIZE gives the buffer for packed rows of the chosen format.
        px.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return Decoded::unreadable;
    }
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return Decoded::unreadable;  // frees it
    try {
        out = fromInterleaved(int(image.width), int(image.height), px.data(), alpha ? 4 : 3);
    } catch (const std::bad_alloc&) {
        return Decoded::unreadable;
    }
    return out.isOk() ? Decoded::picture : Decoded::unreadable;
}

Decoded decodeJpeg(const std::string& bytes, uint64_t maxPixels, Picture& out)
{
    if (bytes.size() > size_t(0xffffffff)) return Decoded::unreadable;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned long size = static_cast<unsigned long>(bytes.size());
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return Decoded::unreadable;
    Decoded result = Decoded::unreadable;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    // Only positive sizes within maxPixels are decoded; the buffer holds width * height * 3 bytes,
    // and the pitch of 0 asks for rows packed at that width.
    if (tjDecompressHeader3(jpeg, data, size, &w, &h, &subsampling, &colourspace) == 0 && w > 0 && h > 0 &&
        uint64_t(w) * uint64_t(h) <= maxPixels) {
        try {
            std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
            // A damaged stream decodes as far as it goes (a warning), as other viewers show it.
            if (tjDecompress2(jpeg, data, size, rgb.data(), w, 0, h, TJPF_RGB, 0) == 0 ||
                tjGetErrorCode(jpeg) == TJERR_WARNING) {
                // JPEG has no alpha, so the picture gets an empty alpha plane.
                out = Picture(w, h, std::move(rgb), {});
                result = Decoded::picture;
            }
        } catch (const std::bad_alloc&) {
        }
    }
    tjDestroy(jpeg);
    return result;
}

struct GifSource {
    const std::string* bytes;
    size_t at;
};

// The input callback giflib calls: copies at most what remains after `at`, so a truncated file
// gives a short read that giflib reports as an error; a negative request copies nothing.
int readGifBytes(GifFileType* gif, GifByteType* to, int wanted)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(wanted, 0)), source->bytes->size() - source->at);
    std::memcpy(to, source->bytes->data() + source->at, n);
    source->at += n;
    return int(n);
}

// The first frame of a GIF image; its transparent colour becomes transparency. Only that frame
// is decoded: the frames after it cost nothing.
Decoded decodeGif(const std::string& bytes, uint64_t maxPixels, Picture& out)
{
    GifSource source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
    if (!gif) return Decoded::unreadable;
    GraphicsControlBlock control;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    bool ok = false;
    try {
        // Extensions are read and skipped, keeping the graphics control block; the first image
        // descriptor is decoded and ends the loop; any other record or error ends it with no
        // picture.
        for (bool more = true; more;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
            if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) break;
                // The last control block before the frame gives its transparent colour.
                if (code == GRAPHICS_EXT_FUNC_CODE && block) DGifExtensionToGCB(block[0], block + 1, &control);
                // The remaining sub-blocks are read until giflib hands back no block.
                while (block && more)
                    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) more = false;
                continue;
            }
            if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) break;
            more = false;
            const GifImageDesc& d = gif->Image;
            // The frame's own colour map comes first, then the global one; with neither, the frame
            // is refused.
            const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!colours || d.Width <= 0 || d.Height <= 0 || uint64_t(d.Width) * uint64_t(d.Height) > maxPixels) break;
            const size_t w = size_t(d.Width), h = size_t(d.Height);
            std::vector<GifPixelType> raster(w * h);
            bool read = true;
            if (d.Interlace) {
                // Four passes: every eighth row from 0, every eighth from 4, every fourth from 2, every second from 1.
                const size_t offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4 && read; ++pass)
                    for (size_t y = offsets[pass]; y < h && read; y += steps[pass])
                        read = DGifGetLine(gif, raster.data() + y * w, d.Width) == GIF_OK;
            } else {
                for (size_t y = 0; y < h && read; ++y) read = DGifGetLine(gif, raster.data() + y * w, d.Width) == GIF_OK;
            }
            if (!read) break;
            const size_t n = w * h;
            std::vector<unsigned char> rgb(n * 3);
            std::vector<unsigned char> alpha;
            if (control.TransparentColor != NO_TRANSPARENT_COLOR) alpha.assign(n, 255);
            for (size_t i = 0; i < n; ++i) {
                const int index = raster[i];
                // An index past the table leaves its pixel black, as the vector starts zeroed.
                if (index < colours->ColorCount) {
                    const GifColorType& c = colours->Colors[index];
                    rgb[i * 3] = c.Red;
                    rgb[i * 3 + 1] = c.Green;
                    rgb[i * 3 + 2] = c.Blue;
                }
                if (index == control.TransparentColor) alpha[i] = 0;
            }
            out = Picture(d.Width, d.Height, std::move(rgb), std::move(alpha));
            ok = out.isOk();
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Reached on every path, including an allocation failure, so the handle is always closed.
    DGifCloseFile(gif, &error);
    return ok ? Decoded::picture : Decoded::unreadable;
}

}  // namespace

// The header gate runs first, so no decoder sees an unchecked size. A PNG or JPEG that its decoder
// cannot read still goes to the other reader as the checked format; a GIF never does. `out` is
// assigned and `problem` cleared only on success.
bool decodeImage(const std::string& bytes, Picture& out, uint64_t maxPixels, ImageProblem* problem)
{
    ImageHeader header;
    if (!readImageHeader(bytes, header, maxPixels, problem)) return false;
    Decoded decoded = Decoded::unreadable;
    Picture read;
    switch (header.format) {
    case ImageFormat::png:
        decoded = decodePng(bytes, maxPixels, read);
        break;
    case ImageFormat::jpeg:
        decoded = decodeJpeg(bytes, maxPixels, read);
        break;
    case ImageFormat::gif:
        // The toolkit's GIF reader would hold every frame: what giflib refuses stays refused.
        if (decodeGif(bytes, maxPixels, read) != Decoded::picture) return refuse(problem, ImageProblem::Kind::unreadable);
        decoded = Decoded::picture;
        break;
    default:
        break;
    }
    if (decoded != Decoded::picture) {
        // The other formats, and what these readers cannot read (a CMYK JPEG, ...), the toolkit
        // may read, as the format the header was checked for.
        if (!otherReader() || !otherReader()(bytes, header.format, read) || !read.isOk() ||
            uint64_t(read.width()) * uint64_t(read.height()) > maxPixels)
            return refuse(problem, ImageProblem::Kind::unreadable);
    }
    out = read;
    if (problem) *problem = ImageProblem();
    return true;
}

// An empty path or an empty file is unreadable; only a file over the byte limit sets tooLarge, and
// then the problem says fileTooLarge with that size.
bool loadImageFile(const std::wstring& path, Picture& out, uint64_t maxPixels, ImageProblem* problem)
{
    std::string bytes;
    uint64_t tooLarge = 0;
    if (path.empty() || !readWholeFile(path, bytes, limits::maxFileBytes, &tooLarge) || bytes.empty()) {
        if (tooLarge && problem) {
            *problem = ImageProblem();
            problem->kind = ImageProblem::Kind::fileTooLarge;
            problem->bytes = tooLarge;
            return false;
        }
        return refuse(problem, ImageProblem::Kind::unreadable);
    }
    return decodeImage(bytes, out, maxPixels, problem);
}

bool readImageFileHeader(const std::wstring& path, ImageHeader& header, uint64_t maxPixels, ImageProblem* problem)
{
    std::string bytes;
    uint64_t tooLarge = 0;
    // An empty file is not refused here: readImageHeader finds no signature and a header too short
    // for TGA, and reports it unreadable.
    if (path.empty() || !readWholeFile(path, bytes, limits::maxFileBytes, &tooLarge)) {
        if (tooLarge && problem) {
            *problem = ImageProblem();
            problem->kind = ImageProblem::Kind::fileTooLarge;
            problem->bytes = tooLarge;
            return false;
        }
        return refuse(problem, ImageProblem::Kind::unreadable);
    }
    return readImageHeader(bytes, header, maxPixels, problem);
}

// With alpha, the two planes are interleaved into RGBA; without, the RGB plane is passed as it
// stands. The size is asked for first, then the file is written into a buffer of that size and cut
// to the length actually written.
bool encodePng(const Picture& picture, std::string& out)
{
    if (!picture.isOk()) return false;
    const int w = picture.width(), h = picture.height();
    const size_t n = size_t(w) * size_t(h);
    const bool alpha = picture.hasAlpha();
    std::vector<unsigned char> px;
    if (alpha) {
        px.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(&px[i * 4], picture.rgb() + i * 3, 3);
            px[i * 4 + 3] = picture.alpha()[i];
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const void* source = alpha ? static_cast<const void*>(px.data()) : picture.rgb();
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, source, 0, nullptr)) return false;
    out.assign(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, source, 0, nullptr)) return false;
    out.resize(size);
    return true;
}

// Installs the fallback reader; an empty function turns it off.
void setOtherImageReader(OtherImageReader reader)
{
    otherReader() = std::move(reader);
}
