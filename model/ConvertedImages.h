#pragma once
#include <string>
#include <vector>

#include "model/Picture.h"

// An image the program made that is not on disk yet: the strip cut from a Tiled tileset. It
// has the path it is going to be written to and the bytes of that PNG file.
struct ConvertedImage {
    std::wstring path;
    Picture picture;
    std::string png;
};

// The document's images that wait to be written. Layers and sprite types name them by their
// path like any image file; loading such a path takes the picture from here. They go to disk
// only when something needs them there (saving the map, the ActionScript export, a Tiled map
// export), so opening a Tiled map writes nothing.
class ConvertedImages {
public:
    void add(ConvertedImage image);
    // The image that will have this path, or null.
    const ConvertedImage* find(const std::wstring& path) const;
    // Forgets an image once it is on disk.
    void remove(const std::wstring& path);
    bool empty() const { return images_.empty(); }
    const std::vector<ConvertedImage>& images() const { return images_; }

private:
    std::vector<ConvertedImage> images_;
};

// Reads the image at `path`: from `converted` when it holds one of that path, else from the file.
bool loadImage(const std::wstring& path, const ConvertedImages* converted, Picture& out);
