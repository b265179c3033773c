#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <wx/gdicmn.h>

#include "model/Picture.h"

// Pixels ready to be copied unscaled: premultiplied ARGB, one 32-bit word per pixel, rows packed.
struct ScaledImage {
    enum Coverage { opaque, masked, blended };  // masked: every pixel fully opaque or fully clear

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    Coverage coverage = opaque;

    // The rectangle `from` of `image` scaled to width x height by nearest neighbour: destination
    // pixel i takes source pixel i * from.width / width, so every source pixel becomes a block of
    // equal size whenever the factor is whole. The alpha plane gives the coverage.
    static ScaledImage fromImage(const Picture& image, const wxRect& from, int width, int height);
};

// Pixel art scaled once per image and zoom and kept for the paints that follow. Entries hold a
// reference to their source image, so a replaced or edited image is never confused with the old
// one; entries whose image is referenced nowhere else go at the next frame.
class ScaledBitmapCache {
public:
    // Images larger than this many pixels are not kept; callers scale them while copying.
    static constexpr int64_t maxEntryPixels = int64_t(4096) * 4096;

    // The whole image scaled to width x height, or null when that is too big to keep.
    const ScaledImage* scaled(const Picture& image, int width, int height);
    // Tile `index` of a strip of square tiles of side `tileSize`, scaled to side x side.
    const ScaledImage* tile(const Picture& image, uint32_t tileSize, uint32_t index, int side);

    // Starts a paint: drops entries of images that are gone and, over the memory budget,
    // the entries least recently used.
    void beginFrame();
    void clear();

    size_t entryCount() const { return wholes_.size() + strips_.size(); }
    // How many scalings were made so far (each image and zoom once while it stays cached).
    uint64_t scalings() const { return scalings_; }

    size_t budgetBytes = size_t(256) << 20;

private:
    using Key = std::tuple<const void*, int, int>;
    struct Whole {
        Picture source;
        ScaledImage image;
        uint64_t lastUsed = 0;
    };
    struct Strip {
        Picture source;
        std::vector<std::unique_ptr<ScaledImage>> tiles;
        uint64_t lastUsed = 0;
    };

    size_t bytes() const;

    std::map<Key, Whole> wholes_;
    std::map<Key, Strip> strips_;
    uint64_t frame_ = 0;
    uint64_t scalings_ = 0;
};
