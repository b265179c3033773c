#pragma once
#include <string>

#include <wx/image.h>

#include "model/ImageLoading.h"
#include "model/Picture.h"

// Between the document's pictures and the toolkit's images, for the controls that show them.
// Both copy the pixels; a mask colour becomes transparency.
wxImage toWxImage(const Picture& picture);
Picture toPicture(const wxImage& image);

// Reads a file's bytes with the toolkit's reader of `format` (the format its header was checked for).
bool readImageWithToolkit(const std::string& bytes, ImageFormat format, Picture& out);
