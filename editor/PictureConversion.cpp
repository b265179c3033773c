/*
 * Copies pixels between the document's Picture and wxImage in both directions, and reads encoded
 * image bytes through the toolkit reader into a Picture. An invalid source or a failed allocation
 * gives an empty result rather than a partial image.
 */
#include "editor/PictureConversion.h"

#include <cstdlib>
#include <cstring>

#include "editor/ToolkitImageReader.h"

wxImage toWxImage(const Picture& picture)
{
    if (!picture.isOk()) return wxImage();
    // The multiplication is done in size_t so large images do not overflow int.
    const size_t n = size_t(picture.width()) * size_t(picture.height());
    // wxImage takes buffers from malloc and frees them itself.
    auto* rgb = static_cast<unsigned char*>(std::malloc(n * 3));
    if (!rgb) return wxImage();
    std::memcpy(rgb, picture.rgb(), n * 3);
    // With static_data false, the wxImage owns the malloc'd buffer and frees it later.
    wxImage image(picture.width(), picture.height(), rgb, false);
    if (picture.hasAlpha()) {
        auto* alpha = static_cast<unsigned char*>(std::malloc(n));
        // The image already owns rgb, so returning here frees it with the image.
        if (!alpha) return wxImage();
        std::memcpy(alpha, picture.alpha(), n);
        image.SetAlpha(alpha, false);
    }
    return image;
}

Picture toPicture(const wxImage& source)
{
    if (!source.IsOk()) return Picture();
    wxImage image = source;
    if (image.HasMask() && !image.HasAlpha()) {
        // Copy gives the image its own pixel data, so InitAlpha changes the copy and not the
        // caller's source.
        image = source.Copy();
        image.InitAlpha();  // the mask becomes transparency
    }
    const size_t n = size_t(image.GetWidth()) * size_t(image.GetHeight());
    std::vector<unsigned char> rgb(image.GetData(), image.GetData() + n * 3);
    std::vector<unsigned char> alpha;
    if (image.HasAlpha()) alpha.assign(image.GetAlpha(), image.GetAlpha() + n);
    return Picture(image.GetWidth(), image.GetHeight(), std::move(rgb), std::move(alpha));
}

bool readImageWithToolkit(const std::string& bytes, Picture& out)
{
    ToolkitImage image;
    // On success the decoded buffers are moved into the Picture rather than copied. The result is
    // false when the read fails or the resulting Picture is not valid.
    if (!readWithToolkit(bytes, image)) return false;
    out = Picture(image.width, image.height, std::move(image.rgb), std::move(image.alpha));
    return out.isOk();
}
