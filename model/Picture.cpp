/*
 * Builds pictures whose pixel planes are checked once against their size and then shared
 * read-only; cutting a part copies its rows into a new picture.
 */
#include "model/Picture.h"

#include <algorithm>
#include <cstring>

// Negative sizes give empty planes, and the main constructor then refuses the size, leaving a
// picture that is not ok.
Picture::Picture(int width, int height)
    : Picture(width, height, std::vector<unsigned char>(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 3),
              {})
{
}

Picture::Picture(int width, int height, std::vector<unsigned char> rgb, std::vector<unsigned char> alpha)
{
    if (width <= 0 || height <= 0) return;
    const size_t pixels = size_t(width) * size_t(height);
    if (rgb.size() != pixels * 3 || (!alpha.empty() && alpha.size() != pixels)) return;
    auto d = std::make_shared<Data>();
    d->width = width;
    d->height = height;
    d->rgb = std::move(rgb);
    d->alpha = std::move(alpha);
    data_ = std::move(d);
}

Picture Picture::part(int x, int y, int w, int h) const
{
    if (!data_) return Picture();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are taken in 64 bits, so a large w or h cannot overflow; part(8, -2, 5, 5) of a 10
    // by 10 picture clips to x 8..10 and y 0..3, a 2 by 3 picture.
    const int x1 = int(std::min<int64_t>(int64_t(x) + w, width()));
    const int y1 = int(std::min<int64_t>(int64_t(y) + h, height()));
    if (x1 <= x0 || y1 <= y0) return Picture();
    const int pw = x1 - x0, ph = y1 - y0;
    std::vector<unsigned char> outRgb(size_t(pw) * size_t(ph) * 3);
    // The part has an alpha plane only when this picture has one.
    std::vector<unsigned char> outAlpha(hasAlpha() ? size_t(pw) * size_t(ph) : 0);
    for (int row = 0; row < ph; ++row) {
        const size_t from = size_t(y0 + row) * size_t(width()) + size_t(x0);
        const size_t to = size_t(row) * size_t(pw);
        std::memcpy(&outRgb[to * 3], &data_->rgb[from * 3], size_t(pw) * 3);
        if (hasAlpha()) std::memcpy(&outAlpha[to], &data_->alpha[from], size_t(pw));
    }
    return Picture(pw, ph, std::move(outRgb), std::move(outAlpha));
}
