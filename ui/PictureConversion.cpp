/*
 * Converts between the document's Picture and the toolkit's wxImage by copying the colour plane
 * and, when there is one, the alpha plane; the toolkit reader fills a ToolkitImage whose planes
 * are then moved into a Picture.
 */
#include "ui/PictureConversion.h"

#include <cstring>

#include "toolkitimage/ToolkitImageReader.h"

namespace {

// Leaves the image's planes moved-from, so it is only called as the last use of the image.
Picture pictureOf(ToolkitImage& image)
{
    return Picture(image.width, image.height, std::move(image.rgb), std::move(image.alpha));
}

}  // namespace

wxImage toWxImage(const Picture& picture)
{
    if (!picture.isOk()) return wxImage();
    // The pixel count is taken in size_t so width times height cannot overflow int; the colour
    // plane holds 3 bytes per pixel and the alpha plane one.
    const size_t n = size_t(picture.width()) * size_t(picture.height());
    wxImage image(picture.width(), picture.height(), false);
    std::memcpy(image.GetData(), picture.rgb(), n * 3);
    if (picture.hasAlpha()) {
        image.SetAlpha();
        std::memcpy(image.GetAlpha(), picture.alpha(), n);
    }
    return image;
}

Picture toPicture(const wxImage& source)
{
    ToolkitImage image;
    // When planesOf fails the result is a default Picture.
    return planesOf(source, image) ? pictureOf(image) : Picture();
}

bool readImageWithToolkit(const std::string& bytes, ImageFormat format, Picture& out)
{
    ToolkitImage image;
    // Success needs both a read that worked and a valid Picture built from its planes.
    if (!readWithToolkit(bytes, format, image)) return false;
    out = pictureOf(image);
    return out.isOk();
}
