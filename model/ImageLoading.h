#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "model/DocumentLimits.h"
#include "model/Picture.h"

// The image formats Yarb reads. PNG, JPEG and GIF (its first frame) are read here, without a
// display or the GUI toolkit; the others go to the reader set with setOtherImageReader. Every
// size is learnt from the file's header, and checked, before anything is decoded.
enum class ImageFormat { unknown, png, jpeg, gif, bmp, tga, pnm, ico, cur, pcx, tiff };

// Why an image gave no picture.
struct ImageProblem {
    enum class Kind {
        none,
        unreadable,     // no image Yarb knows, or damaged
        fileTooLarge,   // the file holds more than limits::maxFileBytes (`bytes`)
        tooManyPixels,  // the header declares more pixels than allowed (`width` x `height`)
        unsupported,    // an image format Yarb does not read (`format` names it)
    };
    Kind kind = Kind::none;
    std::string format;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t bytes = 0;
};

// The format and size a file declares in its header, without decoding its pixels. GIF: the
// first frame, while every frame and the screen must fit `maxPixels`; ICO and CUR: the largest
// of their images. False (with the problem) when the header is no image Yarb reads, or declares
// more than `maxPixels`.
struct ImageHeader {
    ImageFormat format = ImageFormat::unknown;
    uint64_t width = 0;
    uint64_t height = 0;
};
bool readImageHeader(const std::string& bytes, ImageHeader& header, uint64_t maxPixels = limits::maxPixels,
                     ImageProblem* problem = nullptr);

// Reads an image without showing anything to the user: the callers report failures with their
// own messages. Transparency (an alpha channel, or a transparent colour) becomes the alpha
// plane. An image of more than `maxPixels` is refused from its header, before any decoding.
bool loadImageFile(const std::wstring& path, Picture& out, uint64_t maxPixels = limits::maxPixels,
                   ImageProblem* problem = nullptr);
// The same from the bytes of a file.
bool decodeImage(const std::string& bytes, Picture& out, uint64_t maxPixels = limits::maxPixels,
                 ImageProblem* problem = nullptr);
// The header of an image file (see readImageHeader).
bool readImageFileHeader(const std::wstring& path, ImageHeader& header, uint64_t maxPixels = limits::maxPixels,
                         ImageProblem* problem = nullptr);

// The picture as the bytes of a PNG file; false when it is not ok or cannot be encoded.
bool encodePng(const Picture& picture, std::string& out);

// Reads BMP, TGA, PNM, ICO, CUR, PCX and TIFF files (and PNG or JPEG files the built-in readers
// cannot take), as the given format only, or refuses them. The programs set one that uses the
// toolkit's image readers; without one they are refused.
using OtherImageReader = std::function<bool(const std::string& bytes, ImageFormat format, Picture& out)>;
void setOtherImageReader(OtherImageReader reader);
