/*
 * Tracks how many layer cells and image pixels a document uses, against limits::maxCells and
 * limits::maxPixels. The constructor that takes a document sets both counts from it. takeCells and
 * loadImage each check one request against what is left, add it to the count only on success, and
 * otherwise leave a message in problem_, which every call clears first. loadImage caches each
 * accepted picture by path, so asking for it again costs nothing more.
 */
#include "model/DocumentBudget.h"

#include <set>

#include <wx/intl.h>

#include "model/ConvertedImages.h"
#include "model/FileBytes.h"
#include "model/ImageLoading.h"
#include "model/YarbMap.h"

namespace {

uint64_t sum(uint64_t a, uint64_t b)
{
    // Saturating addition: a total that would wrap stays at UINT64_MAX, so it still compares as
    // over any limit.
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

uint64_t product(uint64_t a, uint64_t b)
{
    // Saturating multiplication; a zero factor gives 0 without dividing.
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

}  // namespace

DocumentBudget::DocumentBudget(const YarbMap& doc, const Layer* except) : converted_(&doc.convertedImages)
{
    // Pictures that report the same identity() are counted once, however many layers or sprite
    // types use them.
    std::set<const void*> counted;
    const auto count = [&](const Picture& p) {
        if (p.isOk() && counted.insert(p.identity()).second)
            pixels_ = sum(pixels_, product(uint64_t(p.width()), uint64_t(p.height())));
    };
    for (const auto& layer : doc.layerList.layers) {
        // The cells of the excepted layer are left out, but its tileset image is still counted.
        if (layer.get() != except) cells_ = sum(cells_, layer->matrix.array.size());
        count(layer->tileset.image);
    }
    for (const SpriteType& t : doc.spriteTypeList.types) count(t.image);
}

bool DocumentBudget::takeCells(uint64_t width, uint64_t height, const wxString& what)
{
    problem_.clear();
    const uint64_t total = sum(cells_, product(width, height));
    // With 1000 cells held, a 20 x 30 grid gives 1600; it is refused only when that exceeds
    // maxCells, and then cells_ stays at 1000.
    if (total > limits::maxCells) {
        problem_ = wxString::Format(_("%s is too large: the map's layers would hold %llu cells, %llu more than the "
                                      "%llu one map may hold."),
                                    what, static_cast<unsigned long long>(total),
                                    static_cast<unsigned long long>(total - limits::maxCells),
                                    static_cast<unsigned long long>(limits::maxCells));
        return false;
    }
    cells_ = total;
    return true;
}

bool DocumentBudget::loadImage(const std::wstring& path, Picture& out)
{
    problem_.clear();
    const auto known = pictures_.find(path);
    // A repeated path returns the cached picture and adds no pixels.
    if (known != pictures_.end()) {
        out = known->second;
        return true;
    }
    // Pixels still free, or 0 once the count has reached or passed the limit.
    const uint64_t left = pixels_ < limits::maxPixels ? limits::maxPixels - pixels_ : 0;
    Picture picture;
    ImageProblem why;
    const ConvertedImage* converted = converted_ ? converted_->find(path) : nullptr;
    // A converted picture is judged here by its size; a file goes to loadImageFile with the same
    // allowance, which reports any refusal through why.
    if (converted && uint64_t(converted->picture.width()) * uint64_t(converted->picture.height()) > left) {
        why.kind = ImageProblem::Kind::tooManyPixels;
        why.width = uint64_t(converted->picture.width());
        why.height = uint64_t(converted->picture.height());
    }
    // A strip converted from a Tiled map and not yet written is taken from the document.
    bool loaded = false;
    if (!converted) loaded = loadImageFile(path, picture, left, &why);
    else if (why.kind == ImageProblem::Kind::none) {
        picture = converted->picture;
        loaded = true;
    }
    if (!loaded) {
        switch (why.kind) {
        case ImageProblem::Kind::tooManyPixels: {
            // sum and product saturate, so even a huge declared size gives a total that can be
            // printed.
            const uint64_t total = sum(pixels_, product(why.width, why.height));
            problem_ = wxString::Format(_("The image %s of %llu x %llu pixels is too large: the map's images would "
                                          "hold %llu pixels, %llu more than the %llu one map may hold."),
                                        path, static_cast<unsigned long long>(why.width),
                                        static_cast<unsigned long long>(why.height),
                                        static_cast<unsigned long long>(total),
                                        static_cast<unsigned long long>(total - limits::maxPixels),
                                        static_cast<unsigned long long>(limits::maxPixels));
            break;
        }
        case ImageProblem::Kind::fileTooLarge:
            problem_ = fileTooLargeMessage(path, why.bytes);
            break;
        case ImageProblem::Kind::unsupported:
            problem_ = wxString::Format(_("The image %s is in the %s format, which Yarb does not read: use PNG, JPEG, "
                                          "GIF, BMP, TGA, PNM, ICO, CUR, PCX or TIFF."),
                                        path, wxString::FromUTF8(why.format));
            break;
        default:
            // Any other kind leaves problem_ empty, so callers report an unreadable image in their
            // own way.
            break;
        }
        return false;
    }
    // Only pictures actually loaded are added, once each, since the cache answers later requests
    // for the same path.
    pixels_ += uint64_t(picture.width()) * uint64_t(picture.height());
    pictures_.emplace(path, picture);
    out = picture;
    return true;
}

wxString describeLayer(const std::wstring& name, uint64_t width, uint64_t height)
{
    return wxString::Format(_("Layer \"%s\" of %llu x %llu cells"), name, static_cast<unsigned long long>(width),
                            static_cast<unsigned long long>(height));
}

wxString describeLayerCells(const std::wstring& name, uint64_t cells)
{
    return wxString::Format(_("Layer \"%s\" of %llu cells"), name, static_cast<unsigned long long>(cells));
}
