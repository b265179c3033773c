#include "model/ImageLoading.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <png.h>

#include <gif_lib.h>
#include <turbojpeg.h>

#include "model/FileBytes.h"

namespace {

// Images larger than this are refused rather than let a small hostile file claim gigabytes. The
// game's own bitmaps hold at most 16 777 215 pixels, so no tileset the game can use comes near.
constexpr size_t maxPixels = size_t(1) << 26;
// Image files larger than this are not images anyone draws tiles in.
constexpr uint64_t maxFileBytes = uint64_t(1) << 30;

// What a built-in reader made of a file: a picture; nothing it can read (the toolkit may);
// or a header claiming more pixels than any tileset has, which no reader gets to allocate for.
enum class Decoded { picture, unreadable, tooLarge };

OtherImageReader& otherReader()
{
    static OtherImageReader reader;
    return reader;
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

Decoded decodePng(const std::string& file, Picture& out)
{
    const std::string bytes = withoutColourSpace(file);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return Decoded::unreadable;
    if (uint64_t(image.width) * image.height > maxPixels) {
        png_image_free(&image);
        return Decoded::tooLarge;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> px;
    try {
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

Decoded decodeJpeg(const std::string& bytes, Picture& out)
{
    if (bytes.size() > size_t(0xffffffff)) return Decoded::unreadable;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned long size = static_cast<unsigned long>(bytes.size());
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return Decoded::unreadable;
    Decoded result = Decoded::unreadable;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(jpeg, data, size, &w, &h, &subsampling, &colourspace) == 0 && w > 0 && h > 0) {
        if (uint64_t(w) * uint64_t(h) > maxPixels) {
            result = Decoded::tooLarge;
        } else {
            try {
                std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
                // A damaged stream decodes as far as it goes (a warning), as other viewers show it.
                if (tjDecompress2(jpeg, data, size, rgb.data(), w, 0, h, TJPF_RGB, 0) == 0 ||
                    tjGetErrorCode(jpeg) == TJERR_WARNING) {
                    out = Picture(w, h, std::move(rgb), {});
                    result = Decoded::picture;
                }
            } catch (const std::bad_alloc&) {
            }
        }
    }
    tjDestroy(jpeg);
    return result;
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
Decoded decodeGif(const std::string& bytes, Picture& out)
{
    GifSource source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
    if (!gif) return Decoded::unreadable;
    if (uint64_t(std::max(gif->SWidth, 0)) * uint64_t(std::max(gif->SHeight, 0)) > maxPixels) {
        DGifCloseFile(gif, &error);
        return Decoded::tooLarge;
    }
    bool ok = gif->SWidth > 0 && gif->SHeight > 0 && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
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
    return ok && out.isOk() ? Decoded::picture : Decoded::unreadable;
}

}  // namespace

bool decodeImage(const std::string& bytes, Picture& out)
{
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Decoded decoded = Decoded::unreadable;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0)
        decoded = decodePng(bytes, out);
    else if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xff\xd8\xff", 3) == 0)
        decoded = decodeJpeg(bytes, out);
    else if (bytes.size() >= 6 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0))
        decoded = decodeGif(bytes, out);
    if (decoded != Decoded::unreadable) return decoded == Decoded::picture;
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
    if (!readWholeFile(path, bytes, maxFileBytes) || bytes.empty()) return false;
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
