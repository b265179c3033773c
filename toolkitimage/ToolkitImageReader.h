#pragma once
#include <string>
#include <vector>

#include "model/ImageLoading.h"

class wxImage;

// The toolkit's own image readers, for the files the core's readers leave to others (BMP, TIFF,
// TGA, ...), after the core checked their headers. Planes as in a Picture: RGB, and alpha only when the image has transparency (a
// mask colour becomes transparency). Used by the editor and, loaded on demand, by yarb-export.
struct ToolkitImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> alpha;
};

// Reads the bytes as `format` only: the toolkit never guesses another format, whose size nobody checked.
bool readWithToolkit(const std::string& bytes, ImageFormat format, ToolkitImage& out);

// The planes of a toolkit image (a mask colour becomes transparency); false when it is not ok.
bool planesOf(const wxImage& image, ToolkitImage& out);
