// yarb-image-formats: the toolkit's image readers for yarb-export, which links no GUI toolkit
// and loads this module only when a map names an image that is no PNG, JPEG or GIF.
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkitimage/ToolkitImageReader.h"

// Reads the image in `data` as `format` (an ImageFormat, its header already checked); on success the planes are malloc'd for the caller to free (alpha is
// null for an opaque image). Returns 1 on success, 0 otherwise.
extern "C" __attribute__((visibility("default"))) int yarbReadImageAs(int format, const char* data, size_t size,
                                                                       int* width, int* height, unsigned char** rgb,
                                                                       unsigned char** alpha)
{
    ToolkitImage image;
    if (!readWithToolkit(std::string(data, size), static_cast<ImageFormat>(format), image)) return 0;
    auto* outRgb = static_cast<unsigned char*>(std::malloc(image.rgb.size()));
    auto* outAlpha = image.alpha.empty() ? nullptr : static_cast<unsigned char*>(std::malloc(image.alpha.size()));
    if (!outRgb || (!image.alpha.empty() && !outAlpha)) {
        std::free(outRgb);
        std::free(outAlpha);
        return 0;
    }
    std::memcpy(outRgb, image.rgb.data(), image.rgb.size());
    if (outAlpha) std::memcpy(outAlpha, image.alpha.data(), image.alpha.size());
    *width = image.width;
    *height = image.height;
    *rgb = outRgb;
    *alpha = outAlpha;
    return 1;
}
