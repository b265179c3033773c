#pragma once
#include <functional>
#include <string>

#include "model/Picture.h"

// Reads a PNG, JPEG or GIF image (the formats a Flash game embeds; GIF: its first frame) without
// showing anything to the user: the callers report failures with their own messages. Needs no
// display and no GUI toolkit. Transparency (an alpha channel, or a transparent colour) becomes
// the alpha plane. Files in any other format go to the reader set with setOtherImageReader.
bool loadImageFile(const std::wstring& path, Picture& out);
// The same from the bytes of a file.
bool decodeImage(const std::string& bytes, Picture& out);

// The picture as the bytes of a PNG file; false when it is not ok or cannot be encoded.
bool encodePng(const Picture& picture, std::string& out);

// Reads the files that are no PNG, JPEG or GIF (BMP, TIFF, TGA, ...), or refuses them. The
// programs set one that uses the toolkit's image readers; without one they are refused.
using OtherImageReader = std::function<bool(const std::string& bytes, Picture& out)>;
void setOtherImageReader(OtherImageReader reader);
