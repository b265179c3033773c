#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The pixels of a tileset or sprite image: 8-bit RGB, three bytes per pixel in rows, with an
// optional alpha plane of one byte per pixel. The pixels never change once made, so copies share
// them and cost a reference count; `identity()` tells whether two copies hold the same pixels.
class Picture {
public:
    Picture() = default;
    // An opaque picture of the given size, every pixel black.
    Picture(int width, int height);
    // Takes the planes as they are: `rgb` holds 3 * width * height bytes, `alpha` is either empty
    // (opaque) or width * height bytes. Planes of the wrong size give a picture that is not ok.
    Picture(int width, int height, std::vector<unsigned char> rgb, std::vector<unsigned char> alpha);

    bool isOk() const { return data_ != nullptr; }
    int width() const { return data_ ? data_->width : 0; }
    int height() const { return data_ ? data_->height : 0; }
    bool hasAlpha() const { return data_ && !data_->alpha.empty(); }
    const unsigned char* rgb() const { return data_ ? data_->rgb.data() : nullptr; }
    // Null for an opaque picture.
    const unsigned char* alpha() const { return hasAlpha() ? data_->alpha.data() : nullptr; }

    // The rectangle (x, y, w, h) of this picture, clipped to it; not ok when nothing is left.
    Picture part(int x, int y, int w, int h) const;

    const void* identity() const { return data_.get(); }
    // How many pictures share these pixels (0 for a picture that is not ok).
    long useCount() const { return data_.use_count(); }

private:
    struct Data {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
        std::vector<unsigned char> alpha;
    };
    std::shared_ptr<const Data> data_;
};
