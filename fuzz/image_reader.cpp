// Feeds arbitrary bytes to the image reader that tilesets and sprite images go through: a map
// from someone else can name any file as its tileset. Reading must end in a whole picture or a
// refusal, never in a crash, a hang or a leak; a picture read is written back and read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/ImageLoading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Picture picture;
    if (!decodeImage(std::string(reinterpret_cast<const char*>(data), size), picture)) {
        if (picture.isOk()) std::abort();  // a refusal leaves the picture as it was
        return 0;
    }
    if (!picture.isOk() || picture.width() <= 0 || picture.height() <= 0) std::abort();
    if (int64_t(picture.width()) * picture.height() > 4096 * 4096) return 0;  // big but sound: not re-encoded
    std::string png;
    Picture again;
    if (!encodePng(picture, png) || !decodeImage(png, again)) std::abort();
    const size_t n = size_t(picture.width()) * size_t(picture.height());
    if (again.width() != picture.width() || again.height() != picture.height() ||
        std::string(reinterpret_cast<const char*>(again.rgb()), n * 3) !=
            std::string(reinterpret_cast<const char*>(picture.rgb()), n * 3))
        std::abort();
    return 0;
}
