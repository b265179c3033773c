/*
 * Composites premultiplied ARGB pixels into a buffer that covers one device rectangle, then hands
 * it to a device context in one copy. begin sizes the buffer and fills it opaquely. The copy,
 * fill, outline and blend methods write into it, clipping to the area unless the image is known to
 * lie inside. flushTo draws the buffer and marks it for a lazy clear, so later drawing starts from
 * transparent pixels that lie over whatever the context received meanwhile. Each drawing method
 * calls clearIfFlushed first.
 */
#include "ui/CanvasBuffer.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "ui/ScaledBitmapCache.h"

namespace {

// Source-over for premultiplied pixels: dst times (255 - source alpha) / 255, plus src. A fully
// clear source leaves dst as it is, and a fully opaque one replaces it without the arithmetic.
inline uint32_t over(uint32_t src, uint32_t dst)
{
    const uint32_t inv = 255 - (src >> 24);
    if (inv == 255) return dst;
    if (inv == 0) return src;
    // Premultiplied "over", two channels at a time.
    uint32_t rb = (dst & 0x00ff00ffu) * inv;
    uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * inv;
    // Divides by 255 as (v + v/256 + 128) / 256 on two 16-bit lanes at once. A lane peaks at 65025
    // + 254 + 128, so no carry crosses into the next lane. Example: channel 200 and inv 128 give
    // 25600, then (25600 + 100 + 128) >> 8 = 100.
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    // The alpha and green results are left in the high byte of each lane instead of being shifted
    // back, which puts them straight at bits 24 and 8.
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return src + (rb | ag);
}

inline uint32_t argb(const wxColour& c)
{
    // Opaque ARGB: with full alpha, premultiplying changes nothing.
    return 0xff000000u | (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue();
}

// Rows of N pixels: a width known when compiling lets the copies unroll and vectorise.
template <int N>
void copyRows(const ScaledImage& image, uint32_t* dst, size_t stride)
{
    // Assumes image.width == N with rows stored back to back, so the source advances N pixels per
    // row and the destination advances one full buffer row.
    const uint32_t* src = image.pixels.data();
    for (int row = 0; row < image.height; ++row, src += N, dst += stride) {
        switch (image.coverage) {
        case ScaledImage::opaque:
            std::memcpy(dst, src, N * 4);
            break;
        case ScaledImage::masked:
            for (int i = 0; i < N; ++i) {
                // The arithmetic shift spreads the top bit: all ones when alpha is 128 or more,
                // zero otherwise, so the source or the destination is chosen without a branch.
                const uint32_t keep = static_cast<uint32_t>(static_cast<int32_t>(src[i]) >> 31);
                dst[i] = (src[i] & keep) | (dst[i] & ~keep);
            }
            break;
        case ScaledImage::blended:
            for (int i = 0; i < N; ++i) dst[i] = over(src[i], dst[i]);
            break;
        }
    }
}

}  // namespace

void CanvasBuffer::copyInside(const ScaledImage& image, int x, int y)
{
    clearIfFlushed();
    // Nothing is clipped here: the caller guarantees that the image lies inside the area, as
    // inside() checks.
    uint32_t* dst = pixels_.data() + static_cast<size_t>(y - area_.y) * area_.width + (x - area_.x);
    const size_t stride = static_cast<size_t>(area_.width);
    switch (image.width) {
    case 4: copyRows<4>(image, dst, stride); return;
    case 8: copyRows<8>(image, dst, stride); return;
    case 16: copyRows<16>(image, dst, stride); return;
    case 32: copyRows<32>(image, dst, stride); return;
    case 64: copyRows<64>(image, dst, stride); return;
    // Other widths go through the clipping path, which applies the same coverage rules row by row.
    default: copy(image, x, y); return;
    }
}

void CanvasBuffer::begin(const wxRect& area, const wxColour& background)
{
    area_ = area;
    // Negative sizes become zero, so the buffer is empty and every later draw clips to nothing.
    area_.width = std::max(0, area_.width);
    area_.height = std::max(0, area_.height);
    pixels_.assign(static_cast<size_t>(area_.width) * area_.height, argb(background));
    // The buffer is fully opaque after begin, so the first flush may replace the context's pixels
    // outright.
    opaque_ = true;
    pendingClear_ = false;
}

void CanvasBuffer::copy(const ScaledImage& image, int x, int y)
{
    clearIfFlushed();
    // Intersects the image with the area; GetRight() is the last column, hence the + 1 for an
    // exclusive end.
    const int x0 = std::max(x, area_.x), x1 = std::min(x + image.width, area_.GetRight() + 1);
    const int y0 = std::max(y, area_.y), y1 = std::min(y + image.height, area_.GetBottom() + 1);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        // The source starts at the clipped row and column inside the image, and the destination at
        // the same device point inside the buffer.
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row - y) * image.width + (x0 - x);
        uint32_t* dst = pixels_.data() + static_cast<size_t>(row - area_.y) * area_.width + (x0 - area_.x);
        switch (image.coverage) {
        case ScaledImage::opaque:
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
            break;
        case ScaledImage::masked:
            // Every pixel is fully opaque (top bit set) or fully clear: a branchless select.
            for (int i = 0; i < n; ++i) {
                const uint32_t keep = static_cast<uint32_t>(static_cast<int32_t>(src[i]) >> 31);
                dst[i] = (src[i] & keep) | (dst[i] & ~keep);
            }
            break;
        case ScaledImage::blended:
            for (int i = 0; i < n; ++i) dst[i] = over(src[i], dst[i]);
            break;
        }
    }
}

void CanvasBuffer::copyScaled(const ScaledImage& image, int x, int y, int w, int h)
{
    clearIfFlushed();
    // An empty target or image draws nothing, and this check also keeps the divisions below off
    // zero.
    if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) return;
    const int x0 = std::max(x, area_.x), x1 = std::min<int64_t>(int64_t(x) + w, area_.GetRight() + 1);
    const int y0 = std::max(y, area_.y), y1 = std::min<int64_t>(int64_t(y) + h, area_.GetBottom() + 1);
    for (int row = y0; row < y1; ++row) {
        // Nearest source row: the offset inside the target, scaled by image.height / h. Example: h
        // 10, image.height 5 and row - y 7 give 35 / 10 = 3.
        const int sy = static_cast<int>(int64_t(row - y) * image.height / h);
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        uint32_t* dst = pixels_.data() + static_cast<size_t>(row - area_.y) * area_.width;
        for (int col = x0; col < x1; ++col) {
            const uint32_t p = src[int64_t(col - x) * image.width / w];
            // Each pixel goes through over whatever the coverage; pixels with full alpha take its
            // replace shortcut.
            dst[col - area_.x] = over(p, dst[col - area_.x]);
        }
    }
}

void CanvasBuffer::fill(int x, int y, int w, int h, const wxColour& colour)
{
    clearIfFlushed();
    const int64_t left = std::max<int64_t>(x, area_.x), right = std::min<int64_t>(int64_t(x) + w, area_.GetRight() + 1);
    const int64_t top = std::max<int64_t>(y, area_.y), bottom = std::min<int64_t>(int64_t(y) + h, area_.GetBottom() + 1);
    // A zero or negative size, or a rectangle off the area, leaves nothing to fill.
    if (left >= right || top >= bottom) return;
    const uint32_t c = argb(colour);
    for (int64_t yy = top; yy < bottom; ++yy) {
        // The row pointer is shifted by -area_.x so that device columns left..right index it
        // directly.
        uint32_t* row = pixels_.data() + static_cast<size_t>(yy - area_.y) * area_.width - area_.x;
        std::fill(row + left, row + right, c);
    }
}

void CanvasBuffer::outline(int x, int y, int w, int h, const wxColour& colour)
{
    clearIfFlushed();
    if (w <= 0 || h <= 0) return;
    const uint32_t c = argb(colour);
    // The inclusive last column and row, in 64 bits so that a large x + w cannot overflow.
    const int64_t right = int64_t(x) + w - 1, bottom = int64_t(y) + h - 1;
    auto hline = [&](int64_t yy) {
        if (yy < area_.y || yy > area_.GetBottom()) return;
        const int64_t a = std::max<int64_t>(x, area_.x), b = std::min<int64_t>(right, area_.GetRight());
        uint32_t* row = pixels_.data() + static_cast<size_t>(yy - area_.y) * area_.width - area_.x;
        for (int64_t i = a; i <= b; ++i) row[i] = c;
    };
    auto vline = [&](int64_t xx) {
        if (xx < area_.x || xx > area_.GetRight()) return;
        const int64_t a = std::max<int64_t>(y, area_.y), b = std::min<int64_t>(bottom, area_.GetBottom());
        for (int64_t i = a; i <= b; ++i) pixels_[static_cast<size_t>(i - area_.y) * area_.width + (xx - area_.x)] = c;
    };
    // The corners are written by both a horizontal and a vertical line in the same colour; a
    // rectangle one pixel high or wide simply draws the same line twice.
    hline(y);
    hline(bottom);
    vline(x);
    vline(right);
}

void CanvasBuffer::dashedOutline(int x, int y, int w, int h, const wxColour& first, const wxColour& second, int dash)
{
    clearIfFlushed();
    // The dash length must be positive, otherwise nothing is drawn.
    if (w <= 0 || h <= 0 || dash <= 0) return;
    const uint32_t colours[2] = {argb(first), argb(second)};
    const int64_t right = int64_t(x) + w - 1, bottom = int64_t(y) + h - 1;
    // The dash a pixel falls in depends on its place on the screen, so the edges meet in step.
    auto colourAt = [&](int64_t px, int64_t py) { return colours[((px + py) / dash) & 1]; };
    auto hline = [&](int64_t yy) {
        if (yy < area_.y || yy > area_.GetBottom()) return;
        const int64_t a = std::max<int64_t>(x, area_.x), b = std::min<int64_t>(right, area_.GetRight());
        uint32_t* row = pixels_.data() + static_cast<size_t>(yy - area_.y) * area_.width - area_.x;
        // Adding 2^20 to each coordinate keeps the sum positive for coordinates above -2^20. The
        // division then floors instead of truncating toward zero, which would make the dash around
        // 0 nearly twice as long. 2^21 is a multiple of 4, so with dash 4 the sums 0 to 3 take the
        // first colour and 4 to 7 the second.
        for (int64_t i = a; i <= b; ++i) row[i] = colourAt(i + (1 << 20), yy + (1 << 20));
    };
    auto vline = [&](int64_t xx) {
        if (xx < area_.x || xx > area_.GetRight()) return;
        const int64_t a = std::max<int64_t>(y, area_.y), b = std::min<int64_t>(bottom, area_.GetBottom());
        for (int64_t i = a; i <= b; ++i)
            pixels_[static_cast<size_t>(i - area_.y) * area_.width + (xx - area_.x)] =
                colourAt(xx + (1 << 20), i + (1 << 20));
    };
    hline(y);
    hline(bottom);
    vline(x);
    vline(right);
}

namespace {

// Half of one row of an image over the row below: each covered pixel becomes the average of
// each byte of both, rounded up (what the processor's byte average gives, one instruction for
// sixteen bytes); clear pixels keep what lies below.
inline void blendHalfRow(const uint32_t* src, uint32_t* dst, int n, ScaledImage::Coverage coverage)
{
    if (coverage == ScaledImage::blended) {
        // Shifting every byte right by one halves colour and alpha together; the mask drops the
        // bits shifted in from the byte above. The halved pixel stays premultiplied, so over
        // blends it at half its alpha.
        for (int i = 0; i < n; ++i) dst[i] = over((src[i] >> 1) & 0x7f7f7f7fu, dst[i]);  // premultiplied half
        return;
    }
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Computes (a + b + 1) >> 1 per byte, sixteen bytes at a time; for an opaque image the
        // average is stored as it is.
        __m128i out = _mm_avg_epu8(sv, dv);
        if (coverage == ScaledImage::masked) {
            const __m128i keep = _mm_srai_epi32(sv, 31);  // opaque pixels have the top bit set
            // A masked image keeps the destination wherever the source's top bit is clear.
            out = _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, dv));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = src[i], d = dst[i];
        // A per-byte average rounded up, with no carries between bytes: the shared bits minus half
        // of the differing ones. Example: s 3 and d 4 give 7 - (7 >> 1) = 4.
        const uint32_t avg = (s | d) - (((s ^ d) >> 1) & 0x7f7f7f7fu);
        // The scalar tail selects by the source's top bit for both opaque and masked coverage.
        const uint32_t keep = static_cast<uint32_t>(static_cast<int32_t>(s) >> 31);
        dst[i] = (avg & keep) | (d & ~keep);
    }
}

template <int N>
void blendHalfRows(const ScaledImage& image, uint32_t* dst, size_t stride)
{
    const uint32_t* src = image.pixels.data();
    // Same layout assumption as copyRows: width N and rows stored back to back.
    for (int row = 0; row < image.height; ++row, src += N, dst += stride) blendHalfRow(src, dst, N, image.coverage);
}

}  // namespace

void CanvasBuffer::blendHalf(const ScaledImage& image, int x, int y)
{
    clearIfFlushed();
    // The unclipped fixed-width path is taken only when the whole image lies inside the area.
    // Every other case falls through to the clipped loop below.
    if (inside(x, y, image.width, image.height)) {
        // Widths known when compiling let the common tile sizes unroll and vectorise.
        uint32_t* dst = pixels_.data() + static_cast<size_t>(y - area_.y) * area_.width + (x - area_.x);
        const size_t stride = static_cast<size_t>(area_.width);
        switch (image.width) {
        case 4: blendHalfRows<4>(image, dst, stride); return;
        case 8: blendHalfRows<8>(image, dst, stride); return;
        case 16: blendHalfRows<16>(image, dst, stride); return;
        case 32: blendHalfRows<32>(image, dst, stride); return;
        case 64: blendHalfRows<64>(image, dst, stride); return;
        default: break;
        }
    }
    const int x0 = std::max(x, area_.x), x1 = std::min(x + image.width, area_.GetRight() + 1);
    const int y0 = std::max(y, area_.y), y1 = std::min(y + image.height, area_.GetBottom() + 1);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row - y) * image.width + (x0 - x);
        uint32_t* dst = pixels_.data() + static_cast<size_t>(row - area_.y) * area_.width + (x0 - area_.x);
        blendHalfRow(src, dst, x1 - x0, image.coverage);
    }
}

uint32_t CanvasBuffer::pixel(int x, int y) const
{
    // A point outside the area reads as 0, a fully clear pixel. This does not clear after a flush,
    // so it shows the flushed pixels until the next drawing call.
    if (!area_.Contains(x, y)) return 0;
    return pixels_[static_cast<size_t>(y - area_.y) * area_.width + (x - area_.x)];
}

void CanvasBuffer::flushTo(wxDC& dc)
{
    if (area_.IsEmpty()) return;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    // The native context is used as a cairo context only when it is present and in a good state;
    // otherwise the toolkit path below draws.
    if (cr && cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        // Wraps pixels_ in cairo's premultiplied ARGB32 layout, four bytes per pixel with no row
        // padding. The vector keeps owning the memory, which must outlive the fill below.
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()), CAIRO_FORMAT_ARGB32,
                                                area_.width, area_.height, area_.width * 4);
        // save and restore keep this operator and source from leaking into the caller's later
        // drawing.
        cairo_save(cr);
        // SOURCE replaces the context's pixels with the opaque first batch. After a flush the
        // buffer starts out clear, so OVER keeps what was drawn on the context meanwhile.
        cairo_set_operator(cr, opaque_ ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(cr, surface, area_.x, area_.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, area_.x, area_.y, area_.width, area_.height);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
    } else {
        // Any other context: through a toolkit bitmap with alpha.
        wxImage img(area_.width, area_.height, false);
        img.InitAlpha();
        unsigned char* rgb = img.GetData();
        unsigned char* alpha = img.GetAlpha();
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const uint32_t p = pixels_[i];
            const unsigned a = p >> 24;
            // wxImage wants straight colour: each channel is divided by alpha with rounding and
            // capped at 255, and clear pixels become black. Example: a 128 and c 64 give (16320 +
            // 64) / 128 = 128.
            auto un = [a](unsigned c) { return a ? static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a)) : 0; };
            rgb[i * 3] = un((p >> 16) & 0xff);
            rgb[i * 3 + 1] = un((p >> 8) & 0xff);
            rgb[i * 3 + 2] = un(p & 0xff);
            alpha[i] = static_cast<unsigned char>(a);
        }
        dc.DrawBitmap(wxBitmap(img), area_.x, area_.y, true);
    }
    // From here on the buffer is an overlay: the next drawing call clears it to transparent, and
    // later flushes use OVER.
    opaque_ = false;
    pendingClear_ = true;
}

void CanvasBuffer::clearIfFlushed()
{
    if (!pendingClear_) return;
    // Zero is a fully clear premultiplied pixel, so only what is drawn after the flush covers the
    // context.
    std::fill(pixels_.begin(), pixels_.end(), 0u);
    pendingClear_ = false;
}
