#pragma once
#include <string>

class wxImage;

// Reads an image file of any registered format without showing anything to the user.
// Registers the standard image handlers on first use, so it works without a GUI start-up.
bool loadImageFile(const std::wstring& path, wxImage& out);
