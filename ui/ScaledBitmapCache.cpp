/*
 * Scales pixel art by nearest neighbour into premultiplied ARGB buffers and keeps them in two maps
 * keyed by image identity and size: whole images at a given width and height, and strips whose
 * tiles are scaled one at a time on first request. Each entry holds a Picture of its source, and
 * every lookup stamps it with the current frame number. beginFrame runs at the start of a paint;
 * it drops entries whose image nothing else references, then evicts the least recently stamped
 * entries until the total fits budgetBytes.
 */
#include "ui/ScaledBitmapCache.h"

#include <algorithm>

ScaledImage ScaledImage::fromImage(const Picture& image, const wxRect& from, int width, int height)
{
    ScaledImage out;
    // An empty source, target or rectangle gives a zero-sized image with coverage opaque, and no
    // pixel is read.
    if (!image.isOk() || width <= 0 || height <= 0 || from.width <= 0 || from.height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height);

    const int iw = image.width();
    const unsigned char* rgb = image.rgb();
    const unsigned char* alpha = image.alpha();

    // Source columns are the same for every row, so they are worked out once; from.width 16 scaled
    // to width 48 maps x 0..2 to column 0 and x 3..5 to column 1, each source pixel becoming a
    // 3-pixel block, and int64_t keeps x times from.width from overflowing int.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] = from.x + static_cast<int>(int64_t(x) * from.width / width);

    bool anyClear = false, anyPartial = false;
    for (int y = 0; y < height; ++y) {
        const int sy = from.y + static_cast<int>(int64_t(y) * from.height / height);
        uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const size_t si = static_cast<size_t>(sy) * iw + columns[static_cast<size_t>(x)];
            const unsigned r = rgb[si * 3], g = rgb[si * 3 + 1], b = rgb[si * 3 + 2];
            // Without an alpha plane every pixel counts as opaque.
            unsigned a = 255;
            if (alpha) a = alpha[si];
            if (a == 255) {
                dst[x] = 0xff000000u | (r << 16) | (g << 8) | b;
            } else if (a == 0) {
                dst[x] = 0;
                anyClear = true;
            } else {
                anyPartial = true;
                // Each colour is multiplied by alpha with rounding: c 200 at a 128 gives (25600 +
                // 127) / 255 = 100.
                auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
                dst[x] = (a << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
            }
        }
    }
    // A single partial pixel makes the whole image blended; otherwise a single clear pixel makes
    // it masked.
    out.coverage = anyPartial ? blended : anyClear ? masked : opaque;
    return out;
}

const ScaledImage* ScaledBitmapCache::scaled(const Picture& image, int width, int height)
{
    if (!image.isOk() || width <= 0 || height <= 0) return nullptr;
    if (int64_t(width) * height > maxEntryPixels) return nullptr;
    // The key includes the target size, so each zoom of an image gets its own entry.
    const Key key{image.identity(), width, height};
    auto it = wholes_.find(key);
    if (it == wholes_.end()) {
        Whole w;
        // Holding the source adds a reference, which beginFrame counts when it decides whether the
        // image is still used elsewhere.
        w.source = image;
        w.image = ScaledImage::fromImage(image, wxRect(0, 0, image.width(), image.height()), width, height);
        ++scalings_;
        it = wholes_.emplace(key, std::move(w)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.image;
}

const ScaledImage* ScaledBitmapCache::tile(const Picture& image, uint32_t tileSize, uint32_t index, int side)
{
    if (!image.isOk() || side <= 0 || tileSize == 0) return nullptr;
    if (int64_t(side) * side > maxEntryPixels) return nullptr;
    // Tiles run left to right along the top rows; a width of 70 with tileSize 16 gives 4 tiles,
    // and the 6 leftover columns are never used.
    const uint32_t count = static_cast<uint32_t>(image.width()) / tileSize;
    if (index >= count || tileSize > static_cast<uint32_t>(image.height())) return nullptr;
    // tileSize sits where a whole entry puts its width; strips live in their own map, so the two
    // kinds of key cannot collide.
    const Key key{image.identity(), static_cast<int>(tileSize), side};
    auto it = strips_.find(key);
    if (it == strips_.end()) {
        Strip s;
        s.source = image;
        // Slots start empty, and each tile is scaled only when it is first asked for.
        s.tiles.resize(count);
        it = strips_.emplace(key, std::move(s)).first;
    }
    Strip& strip = it->second;
    strip.lastUsed = frame_;
    std::unique_ptr<ScaledImage>& slot = strip.tiles[index];
    if (!slot) {
        const int ts = static_cast<int>(tileSize);
        slot = std::make_unique<ScaledImage>(
            ScaledImage::fromImage(image, wxRect(static_cast<int>(index) * ts, 0, ts, ts), side, side));
        ++scalings_;
    }
    // The pointer stays valid until beginFrame or clear erases the entry, because map nodes and
    // the unique_ptr storage do not move.
    return slot.get();
}

size_t ScaledBitmapCache::bytes() const
{
    size_t n = 0;
    // Counts only the pixel buffers, at 4 bytes each, not the map or vector overhead.
    for (const auto& [key, w] : wholes_) n += w.image.pixels.size() * 4;
    for (const auto& [key, s] : strips_)
        for (const auto& t : s.tiles)
            if (t) n += t->pixels.size() * 4;
    return n;
}

void ScaledBitmapCache::beginFrame()
{
    ++frame_;
    // An image that only the cache still holds has left the document.
    std::map<const void*, int> held;
    for (const auto& [key, w] : wholes_) ++held[std::get<0>(key)];
    for (const auto& [key, s] : strips_) ++held[std::get<0>(key)];
    auto gone = [&held](const Key& key, const Picture& img) {
        return !img.isOk() || img.useCount() <= held[std::get<0>(key)];
    };
    for (auto it = wholes_.begin(); it != wholes_.end();)
        it = gone(it->first, it->second.source) ? wholes_.erase(it) : std::next(it);
    for (auto it = strips_.begin(); it != strips_.end();)
        it = gone(it->first, it->second.source) ? strips_.erase(it) : std::next(it);

    // The total is recomputed after each eviction, so the loop stops once under budget or when
    // both maps are empty.
    size_t total = bytes();
    while (total > budgetBytes) {
        // Evict the entry used longest ago (never one of the frame just begun: none is yet).
        auto w = std::min_element(wholes_.begin(), wholes_.end(),
                                  [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        auto s = std::min_element(strips_.begin(), strips_.end(),
                                  [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (w == wholes_.end() && s == strips_.end()) break;
        // On a tie the whole-image entry is evicted before the strip.
        if (s == strips_.end() || (w != wholes_.end() && w->second.lastUsed <= s->second.lastUsed))
            wholes_.erase(w);
        else
            strips_.erase(s);
        total = bytes();
    }
}

void ScaledBitmapCache::clear()
{
    // Drops every entry and its source reference; the frame and scaling counters are kept.
    wholes_.clear();
    strips_.clear();
}
