#include "model/ImageLoading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <png.h>

#include <gif_lib.h>
#include <turbojpeg.h>

#include "model/AutoPath.h"

namespace {

// Images larger than this are refused rather than let a small hostile file claim gigabytes. The
// game's own bitmaps hold at most 16 777 215 pixels, so no tileset the game can use comes near.
constexpr size_t maxPixels = size_t(1) << 26;
// Image files larger than this are not images anyone draws tiles in.
constexpr off_t maxFileBytes = off_t(1) << 30;

OtherImageReader& otherReader()
{
    static OtherImageReader reader;
    return reader;
}

bool readWholeFile(const std::wstring& path, std::string& out)
{
    // Non-blocking: a pipe or device given as an image is refused instead of waited on.
    const int fd = ::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= maxFileBytes;
    if (ok) {
        try {
            out.assign(size_t(st.st_size), '\0');
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    size_t done = 0;
    while (ok && done < out.size()) {
        const ssize_t n = ::read(fd, &out[done], out.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    ::close(fd);
    return ok;
}

// Splits interleaved pixels of `channels` bytes (3 or 4) into the picture's planes.
Picture fromInterleaved(int w, int h, const unsigned char* px, int channels)
{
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
    std::string out = png.substr(0, 8);
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        const uint64_t length = uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
        if (length > png.size() - at - 12) return png;
        const std::string type = png.substr(at + 4, 4);
        if (type != "gAMA" && type != "cHRM" && type != "sRGB" && type != "iCCP")
            out.append(png, at, size_t(length) + 12);
        at += size_t(length) + 12;
    }
    out.append(png, at, std::string::npos);
    return out;
}

bool decodePng(const std::string& file, Picture& out)
{
    const std::string bytes = withoutColourSpace(file);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const int channels = alpha ? 4 : 3;
    if (image.width == 0 || image.height == 0 || image.width > 0x7fffffffu || image.height > 0x7fffffffu ||
        size_t(image.width) * image.height > maxPixels) {
        png_image_free(&image);
        return false;
    }
    std::vector<unsigned char> px;
    try {
        px.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return false;  // frees the image
    try {
        out = fromInterleaved(int(image.width), int(image.height), px.data(), channels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return out.isOk();
}

bool decodeJpeg(const std::string& bytes, Picture& out)
{
    if (bytes.size() > size_t(0xffffffff)) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned long size = static_cast<unsigned long>(bytes.size());
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    bool ok = tjDecompressHeader3(jpeg, data, size, &w, &h, &subsampling, &colourspace) == 0 && w > 0 && h > 0 &&
              size_t(w) * size_t(h) <= maxPixels;
    try {
        if (ok) {
            std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
            // A damaged stream decodes as far as it goes (a warning), as other viewers show it.
            ok = tjDecompress2(jpeg, data, size, rgb.data(), w, 0, h, TJPF_RGB, 0) == 0 ||
                 tjGetErrorCode(jpeg) == TJERR_WARNING;
            if (ok) out = Picture(w, h, std::move(rgb), {});
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    tjDestroy(jpeg);
    return ok && out.isOk();
}

// A JPEG header that claims more pixels than any tileset has.
bool jpegClaimsTooMuch(const std::string& bytes)
{
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    const bool tooMuch = tjDecompressHeader3(jpeg, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<unsigned long>(bytes.size()), &w, &h, &subsampling,
                                             &colourspace) == 0 &&
                         size_t(w) * size_t(h) > maxPixels;
    tjDestroy(jpeg);
    return tooMuch;
}

struct GifSource {
    const std::string* bytes;
    size_t at;
};

int readGifBytes(GifFileType* gif, GifByteType* to, int wanted)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(wanted, 0)), source->bytes->size() - source->at);
    std::memcpy(to, source->bytes->data() + source->at, n);
    source->at += n;
    return int(n);
}

// The first frame of a GIF image; its transparent colour becomes transparency.
bool decodeGif(const std::string& bytes, Picture& out)
{
    GifSource source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
    if (!gif) return false;
    bool ok = gif->SWidth > 0 && gif->SHeight > 0 && size_t(gif->SWidth) * size_t(gif->SHeight) <= maxPixels &&
              DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    try {
        if (ok) {
            const SavedImage& frame = gif->SavedImages[0];
            const GifImageDesc& d = frame.ImageDesc;
            const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
            ok = colours && d.Width > 0 && d.Height > 0 && frame.RasterBits &&
                 size_t(d.Width) * size_t(d.Height) <= maxPixels;
            if (ok) {
                GraphicsControlBlock control;
                control.TransparentColor = NO_TRANSPARENT_COLOR;
                DGifSavedExtensionToGCB(gif, 0, &control);
                const size_t n = size_t(d.Width) * size_t(d.Height);
                std::vector<unsigned char> rgb(n * 3);
                std::vector<unsigned char> alpha;
                if (control.TransparentColor != NO_TRANSPARENT_COLOR) alpha.assign(n, 255);
                for (size_t i = 0; i < n; ++i) {
                    const int index = frame.RasterBits[i];
                    if (index < colours->ColorCount) {
                        const GifColorType& c = colours->Colors[index];
                        rgb[i * 3] = c.Red;
                        rgb[i * 3 + 1] = c.Green;
                        rgb[i * 3 + 2] = c.Blue;
                    }
                    if (index == control.TransparentColor) alpha[i] = 0;
                }
                out = Picture(d.Width, d.Height, std::move(rgb), std::move(alpha));
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    DGifCloseFile(gif, &error);
    return ok && out.isOk();
}

}  // namespace

bool decodeImage(const std::string& bytes, Picture& out)
{
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    auto bigEndian = [b](size_t at) { return uint64_t(b[at]) << 24 | uint64_t(b[at + 1]) << 16 | b[at + 2] << 8 | b[at + 3]; };
    const bool png = bytes.size() >= 8 && std::memcmp(b, pngSignature, 8) == 0;
    const bool jpeg = bytes.size() >= 3 && std::memcmp(b, "\xff\xd8\xff", 3) == 0;
    const bool gif = bytes.size() >= 6 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0);
    // What the header claims decides before any reader allocates for it.
    if (png && bytes.size() >= 24 && bigEndian(16) * bigEndian(20) > maxPixels) return false;
    if (gif && bytes.size() >= 10 && uint64_t(b[6] | b[7] << 8) * uint64_t(b[8] | b[9] << 8) > maxPixels) return false;
    if (jpeg && bytes.size() <= size_t(0xffffffff) && jpegClaimsTooMuch(bytes)) return false;
    if (png && decodePng(bytes, out)) return true;
    if (jpeg && decodeJpeg(bytes, out)) return true;
    if (gif && decodeGif(bytes, out)) return true;
    // Whatever these readers cannot read (other formats, CMYK JPEG, ...) the toolkit may.
    Picture other;
    if (!otherReader() || !otherReader()(bytes, other) || !other.isOk()) return false;
    if (size_t(other.width()) * size_t(other.height()) > maxPixels) return false;
    out = other;
    return true;
}

bool loadImageFile(const std::wstring& path, Picture& out)
{
    if (path.empty()) return false;
    std::string bytes;
    if (!readWholeFile(path, bytes)) return false;
    return decodeImage(bytes, out);
}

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

void setOtherImageReader(OtherImageReader reader)
{
    otherReader() = std::move(reader);
}
