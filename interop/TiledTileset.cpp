/*
 * Reads one Tiled tileset, embedded in a map or from a TSX file, and later cuts its image into one
 * row of square tiles. read loads any TSX and hands the tileset element to readTileset.
 * readTileset takes the attributes and, for an image tileset, only the image header, recounting
 * the tiles from the real size. Failures wait in problem_ until unusable reports them. loadImage
 * must succeed before cutStrip, whose layout rests on that header.
 */
#include "interop/TiledTileset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "interop/TmxProperties.h"
#include "interop/XmlText.h"
#include "model/AutoPath.h"
#include "model/DocumentBudget.h"
#include "model/FileBytes.h"
#include "model/ImageLoading.h"

namespace {

// Missing, malformed, negative or above 2^30: all read as 0, so 0 stands for an absent value.
int intAttribute(const pugi::xml_node& node, const char* name)
{
    const std::optional<int64_t> v = parseTmxInteger(std::string(node.attribute(name).value()));
    return v && *v >= 0 && *v <= 1 << 30 ? int(*v) : 0;
}

std::optional<uint32_t> parseColour(std::string text)
{
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    // Accepts 6 or 8 hex digits of either case; with 8, only the last six survive the mask, so
    // 80ff00ff gives 0xFF00FF.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        const char* digits = "0123456789abcdef";
        const char* d = c ? std::strchr(digits, c | 0x20) : nullptr;
        if (!d) return std::nullopt;
        v = v << 4 | uint32_t(d - digits);
    }
    return v & 0xFFFFFF;
}

}  // namespace

std::wstring resolveTiledPath(const std::wstring& folder, const std::wstring& path)
{
    if (path.empty()) return path;
    wxFileName fn(path);
    // Dots are collapsed and a relative path is joined to `folder`; an absolute one keeps its own
    // root.
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, folder);
    return fn.GetFullPath().ToStdWstring();
}

void TiledTileset::read(const pugi::xml_node& element, const std::wstring& mapFolder)
{
    const std::optional<int64_t> first = parseTmxInteger(std::string(element.attribute("firstgid").value()));
    // A firstgid that is missing, malformed, not positive or beyond 28 bits becomes 0.
    firstGid = first && *first > 0 && *first <= 0x0FFFFFFF ? uint32_t(*first) : 0;
    const std::wstring source = fromUtf8(element.attribute("source").value());
    if (source.empty()) {
        readTileset(element, mapFolder);
        return;
    }
    const std::wstring tsx = resolveTiledPath(mapFolder, source);
    // The file name labels the tileset until its own name is read, so the failure messages below
    // can name it.
    label = wxFileName(tsx).GetFullName().ToStdWstring();
    std::string bytes;
    uint64_t tooLarge = 0;
    // Failures are kept in problem_ instead of being returned: the map still loads, and unusable
    // gives the message when the tileset is needed.
    if (!readWholeFile(tsx, bytes, limits::maxFileBytes, &tooLarge)) {
        problem_ = (tooLarge ? fileTooLargeMessage(tsx, tooLarge)
                             : wxString::Format(_("The tileset file %s cannot be read."), tsx))
                       .ToStdWstring();
        return;
    }
    maskNulCharacters(bytes);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        problem_ = wxString::Format(_("The tileset file %s is not valid XML: %s (at byte %lld)."), tsx,
                                    parsed.description(), static_cast<long long>(parsed.offset))
                       .ToStdWstring();
        return;
    }
    if (const std::string where = forbiddenXmlText(doc); !where.empty()) {
        problem_ = (wxString::Format(_("The tileset file %s cannot be used."), tsx) + "\n" +
                    wxString::Format(_("The file is damaged: %s"), wxString::FromUTF8(where)))
                       .ToStdWstring();
        return;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "tileset") != 0) {
        problem_ = wxString::Format(_("The file %s is not a Tiled tileset."), tsx).ToStdWstring();
        return;
    }
    // Paths inside a TSX file are relative to that file's folder, not the map's.
    readTileset(root, directoryOf(tsx));
    if (label.empty()) label = wxFileName(tsx).GetFullName().ToStdWstring();
}

void TiledTileset::readTileset(const pugi::xml_node& ts, const std::wstring& folder)
{
    const std::wstring name = fromUtf8(ts.attribute("name").value());
    if (!name.empty()) label = name;
    tileWidth = intAttribute(ts, "tilewidth");
    tileHeight = intAttribute(ts, "tileheight");
    margin = intAttribute(ts, "margin");
    spacing = intAttribute(ts, "spacing");
    columnsAttribute_ = intAttribute(ts, "columns");
    tileCount = uint32_t(intAttribute(ts, "tilecount"));

    const pugi::xml_node img = ts.child("image");
    const std::wstring source = fromUtf8(img.attribute("source").value());
    // No image, or one without a source, means a collection of separate images; its tilecount
    // attribute is kept as read.
    if (!img || source.empty()) {
        collection_ = true;
        for (pugi::xml_node tile : ts.children("tile")) {
            const std::optional<int64_t> id = parseTmxInteger(std::string(tile.attribute("id").value()));
            const pugi::xml_node image = tile.child("image");
            const std::wstring path = fromUtf8(image.attribute("source").value());
            // Tiles with a bad id or no image path are skipped; a repeated id keeps the last one.
            if (!id || *id < 0 || *id > 0x0FFFFFFF || path.empty()) continue;
            collectionTiles_[uint32_t(*id)] = CollectionTile{resolveTiledPath(folder, path),
                                                              intAttribute(image, "width"),
                                                              intAttribute(image, "height")};
        }
        return;
    }
    imagePath = resolveTiledPath(folder, source);
    stripPath = imagePath;
    if (label.empty()) label = wxFileName(imagePath).GetFullName().ToStdWstring();
    imageHeightAttribute_ = intAttribute(img, "height");
    if (img.attribute("trans")) trans_ = parseColour(img.attribute("trans").value());

    // Only the header is read here: a tileset no layer uses is never decoded. An image that
    // cannot be read, or is too large, is reported when a layer needs it.
    ImageHeader header;
    // If the header cannot be read or is too large for int, the size stays 0 and tileCount and
    // columns stay as the attributes gave them; isStrip then judges from the attributes.
    if (!readImageFileHeader(imagePath, header, UINT64_MAX) || header.width > INT32_MAX || header.height > INT32_MAX)
        return;
    imageWidth_ = int(header.width);
    imageHeight_ = int(header.height);
    // Tiled counts the tiles in the real image: from (margin, margin), step tile + spacing,
    // while a whole tile fits.
    const auto fit = [](int size, int margin, int tile, int spacing) {
        // Example: width 100, margin 2, tile 16, spacing 1 gives (98 + 1) / 17 = 5 tiles, at x 2,
        // 19, 36, 53 and 70; a sixth would end at 103.
        return tile > 0 && size - margin >= tile ? (size - margin + spacing) / (tile + spacing) : 0;
    };
    const int columns = fit(imageWidth_, margin, tileWidth, spacing);
    const int rows = fit(imageHeight_, margin, tileHeight, spacing);
    tileCount = uint32_t(columns) * uint32_t(rows);
    columnsAttribute_ = columns;
    imageHeightAttribute_ = imageHeight_;
}

bool TiledTileset::loadImage(DocumentBudget& budget, std::wstring& why)
{
    if (image.isOk()) return true;
    Picture read;
    // The decoded image must have the header's size, since tileCount and cutStrip's layout were
    // worked out from the header.
    if (budget.loadImage(imagePath, read) && read.width() == imageWidth_ && read.height() == imageHeight_) {
        image = read;
        return true;
    }
    why = !budget.problem().empty()
              ? budget.problem().ToStdWstring()
              : wxString::Format(_("The image %s of the tileset %s cannot be read, so its tiles cannot be put in a "
                                   "row."),
                                 imagePath, label)
                    .ToStdWstring();
    return false;
}

bool TiledTileset::isStrip() const
{
    // A margin, spacing, colour key, or tiles that are not square and positive all need a
    // converted strip.
    if (collection_ || margin != 0 || spacing != 0 || trans_ || tileWidth != tileHeight || tileHeight <= 0)
        return false;
    // With a known image size, the image must be exactly one tile high and hold tileCount whole
    // tiles across.
    if (imageHeight_ > 0)
        return imageHeight_ == tileHeight && imageWidth_ % tileHeight == 0 &&
               uint32_t(imageWidth_ / tileHeight) == tileCount;
    // Without the image the attributes tell the shape.
    return (imageHeightAttribute_ == 0 || imageHeightAttribute_ == tileHeight) &&
           (columnsAttribute_ == 0 || uint32_t(columnsAttribute_) == tileCount);
}

const TiledTileset::CollectionTile* TiledTileset::collectionTile(uint32_t id) const
{
    const auto it = collectionTiles_.find(id);
    return it == collectionTiles_.end() ? nullptr : &it->second;
}

std::wstring TiledTileset::unusable(bool forSprites) const
{
    if (!problem_.empty()) return problem_;
    // A collection with no TSX problem serves sprites as it is; an image tileset faces the same
    // checks for sprites as for layers.
    if (collection_ && forSprites) return std::wstring();
    if (collection_)
        return wxString::Format(_("The tileset %s is a collection of separate images: Yarb needs a tileset cut "
                                  "from one image."),
                                label)
            .ToStdWstring();
    if (tileWidth != tileHeight || tileWidth <= 0)
        return wxString::Format(_("The tileset %s has tiles of %d x %d pixels: Yarb's tiles are square."), label,
                                tileWidth, tileHeight)
            .ToStdWstring();
    // A tileset that passes as a strip by its attributes stays usable even when its image header
    // could not be read.
    if (!isStrip() && imageHeight_ == 0)
        return wxString::Format(_("The image %s of the tileset %s cannot be read, so its tiles cannot be put in a "
                                  "row."),
                                imagePath, label)
            .ToStdWstring();
    return std::wstring();
}

Picture TiledTileset::cutStrip() const
{
    const int t = tileWidth;
    // The same count as readTileset's, since loadImage made sure the decoded width equals the
    // header's.
    const int columns = (image.width() - margin + spacing) / (t + spacing);
    const int w = image.width();
    const unsigned char* rgb = image.rgb();
    const unsigned char* alpha = image.alpha();

    const int first = shifted ? 1 : 0;  // a transparent tile in front: the planes start zeroed
    // One column of t pixels per tile plus the blank one: 10 tiles of 16 pixels with `shifted`
    // make a 176-pixel row.
    const int outW = int(tileCount + uint32_t(first)) * t;
    std::vector<unsigned char> stripRgb(size_t(outW) * size_t(t) * 3);
    std::vector<unsigned char> stripAlpha(size_t(outW) * size_t(t));
    unsigned char* outRgb = stripRgb.data();
    unsigned char* outAlpha = stripAlpha.data();
    for (uint32_t i = 0; i < tileCount; ++i) {
        const int sx = margin + int(i % uint32_t(columns)) * (t + spacing);
        const int sy = margin + int(i / uint32_t(columns)) * (t + spacing);
        for (int y = 0; y < t; ++y) {
            for (int x = 0; x < t; ++x) {
                const size_t from = size_t(sy + y) * w + size_t(sx + x);
                // Tile i lands at column i + first, so with `shifted` the zeroed column 0 stays
                // fully transparent.
                const size_t to = size_t(y) * outW + size_t(i + uint32_t(first)) * t + size_t(x);
                std::memcpy(outRgb + 3 * to, rgb + 3 * from, 3);
                // Without an alpha plane every pixel starts opaque; a pixel whose RGB equals the
                // colour key then becomes fully transparent.
                unsigned char a = alpha ? alpha[from] : 255;
                if (trans_) {
                    const unsigned char* px = rgb + 3 * from;
                    const uint32_t c = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
                    if (c == *trans_) a = 0;
                }
                outAlpha[to] = a;
            }
        }
    }
    return Picture(outW, t, std::move(stripRgb), std::move(stripAlpha));
}
