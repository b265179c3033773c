#pragma once
#include <string>

#include "model/Picture.h"

// Reads a PNG, JPEG or GIF image (the formats a Flash game embeds; GIF: its first frame) without
// showing anything to the user: the callers report failures with their own messages. Needs no
// display and no GUI toolkit. Transparency (an alpha channel, or a transparent colour) becomes
// the alpha plane.
bool loadImageFile(const std::wstring& path, Picture& out);
// The same from the bytes of a file.
bool decodeImage(const std::string& bytes, Picture& out);

// The picture as the bytes of a PNG file; false when it is not ok or cannot be encoded.
bool encodePng(const Picture& picture, std::string& out);

// The extensions loadImageFile reads, as a file dialog's wildcard ("*.png;*.jpg;...").
const char* readableImageWildcard();
