#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "model/Picture.h"

class DocumentBudget;

// One <tileset> of a Tiled map, embedded in the map or read from its TSX file. Tiled loads a map
// whose tilesets it cannot use, so reading never fails here: what makes a tileset unusable is
// kept and reported only when a layer or a sprite needs the tileset. Reading learns the image's
// size from its header; its pixels are decoded only for a tileset that must be cut into a strip.
class TiledTileset {
public:
    uint32_t firstGid = 0;
    std::wstring label;  // the name shown in messages: the tileset's name, else its file
    int tileWidth = 0;
    int tileHeight = 0;
    int margin = 0;
    int spacing = 0;
    std::wstring imagePath;  // absolute; empty for a collection of separate images
    Picture image;           // after loadImage
    uint32_t tileCount = 0;
    std::wstring stripPath;  // the one-row strip Yarb uses: the image itself or a converted copy
    // The strip gets a transparent tile in front, so that the tileset's first tile is not Yarb's
    // empty tile 0: every local tile number moves up by one.
    bool shifted = false;

    // One image of a collection of separate images.
    struct CollectionTile {
        std::wstring path;  // absolute
        int width = 0;      // as the tileset gives them, 0 when it does not
        int height = 0;
    };

    // `element` is the map's <tileset>; a `source` attribute names the TSX file, relative to
    // the map's folder `mapFolder`.
    void read(const pugi::xml_node& element, const std::wstring& mapFolder);

    // Decodes the image, within what the document may still take; false, with `why`, when it cannot.
    bool loadImage(DocumentBudget& budget, std::wstring& why);

    // True when the image is already a strip of square tiles that Yarb can use as it is.
    bool isStrip() const;
    bool isCollection() const { return collection_; }
    // The image of local tile `id` of a collection, or null when it has none.
    const CollectionTile* collectionTile(uint32_t id) const;
    // Why layers and sprites cannot use the tileset, or empty when they can. A collection serves
    // sprites only.
    std::wstring unusable(bool forSprites = false) const;
    // The tiles cut out of the image by Tiled's rule, in a single row (transparent colour applied),
    // after a transparent tile when `shifted`, once loadImage succeeded.
    Picture cutStrip() const;

private:
    void readTileset(const pugi::xml_node& tileset, const std::wstring& folder);

    std::wstring problem_;  // the TSX file could not be read
    bool collection_ = false;
    std::map<uint32_t, CollectionTile> collectionTiles_;  // by local id
    std::optional<uint32_t> trans_;  // colour key, 0xRRGGBB
    int columnsAttribute_ = 0;
    int imageHeightAttribute_ = 0;
    int imageWidth_ = 0;  // from the image's header, 0 when it cannot be read
    int imageHeight_ = 0;
};

// A relative path from a Tiled file made absolute against `folder`; absolute paths stay.
std::wstring resolveTiledPath(const std::wstring& folder, const std::wstring& path);
