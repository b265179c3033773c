#include "model/ImageLoading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include <png.h>
#include <stb/stb_image.h>

#include "model/AutoPath.h"

namespace {

// Images larger than this are refused rather than risk the memory of a hostile file.
constexpr size_t maxPixels = size_t(1) << 28;
// Image files larger than this are not images anyone draws tiles in.
constexpr off_t maxFileBytes = off_t(1) << 30;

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

bool decodeOther(const std::string& bytes, Picture& out)
{
    if (bytes.size() > size_t(0x7fffffff)) return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = int(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &comp)) return false;
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > maxPixels) return false;
    const int channels = comp == 2 || comp == 4 ? 4 : 3;
    stbi_uc* px = stbi_load_from_memory(data, size, &w, &h, &comp, channels);
    if (!px) return false;
    bool ok = false;
    try {
        out = fromInterleaved(w, h, px, channels);
        ok = out.isOk();
    } catch (const std::bad_alloc&) {
    }
    stbi_image_free(px);
    return ok;
}

}  // namespace

bool decodeImage(const std::string& bytes, Picture& out)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0) return decodePng(bytes, out);
    return decodeOther(bytes, out);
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

const char* readableImageWildcard()
{
    return "*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tga;*.psd;*.pnm;*.ppm;*.pgm";
}
