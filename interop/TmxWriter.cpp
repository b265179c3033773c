/*
 * Exports a document as one orthogonal Tiled map through a Writer that builds the XML in memory.
 * build first fixes the grid and map size, then numbers the tilesets: layer images first, then
 * sprite strips, then one collection of single sprite images. Next it writes the map element, the
 * document-wide properties, the tilesets and, bottom layer first, each layer's tile layer followed
 * by its object group. writeMapProperties also records sprite type indices and name counts that
 * writeObject relies on, so it must run before the layers. writeTmx writes pending converted
 * strips first, then replaces the target file in one step and logs what the cells could not keep.
 */
#include "interop/TmxWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include <pugixml.hpp>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "interop/TmxProperties.h"
#include "interop/TmxTerrains.h"
#include "model/AutoPath.h"
#include "model/FileBytes.h"
#include "model/ImageLoading.h"
#include "model/YarbMap.h"
#include "persistence/AtomicFile.h"
#include "persistence/ConvertedImageFiles.h"

namespace {

// Collects pugixml's output in memory, so the file is written in a single call only once the whole
// XML exists.
struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// One tileset element: a one-row strip of `count` square tiles of `size` pixels, whose gids run
// from firstGid to firstGid + count - 1.
struct TilesetOut {
    std::wstring path;
    uint32_t firstGid = 0;
    uint32_t count = 0;
    uint32_t size = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};

// The sprite images that stand alone: one tileset of separate images, one tile each.
struct CollectionOut {
    uint32_t firstGid = 0;
    std::vector<const SpriteType*> images;  // one type per image path
    std::map<std::wstring, uint32_t> idOf;  // image path -> local id
};

// A kept size of an object, or `fallback` when there is none or it is no number.
int32_t keptSize(const PropertyMap& props, const wchar_t* name, int32_t fallback)
{
    const auto it = props.find(name);
    if (it == props.end()) return fallback;
    try {
        size_t used = 0;
        const long long v = std::stoll(it->second, &used);
        if (used == it->second.size() && v >= 0 && v <= INT32_MAX) return int32_t(v);
    } catch (const std::exception&) {
    }
    return fallback;
}

// percent / 100 as an exact decimal ("0.5", "-0.05", "2").
std::string parallaxFactor(int32_t percent)
{
    // The sign is taken off first so that the division and remainder below work on a non-negative
    // value: -5 gives v = 5, "-0", then frac 5 adds ".05". 150 gives "1.5" and 200 gives "2".
    const int64_t v = percent < 0 ? -int64_t(percent) : int64_t(percent);
    std::string s = (percent < 0 ? "-" : "") + std::to_string(v / 100);
    const int frac = int(v % 100);
    if (frac) {
        s += '.';
        s += char('0' + frac / 10);
        if (frac % 10) s += char('0' + frac % 10);
    }
    return s;
}

inline void appendNumber(std::string& out, uint32_t v)
{
    // A uint32_t has at most 10 digits, so 12 chars always leave room and to_chars cannot fail.
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Builds the XML of one document, element by element in the order Tiled writes them.
class Writer {
public:
    Writer(const YarbMap& doc, const std::wstring& path);

    void build(pugi::xml_document& xml);
    // Some cell had a pattern, a fill id or the empty flag, which the file has no place for.
    bool cellsLoseData() const { return cellsLoseData_; }

private:
    // Paths in the map are made relative to the map's folder where tryToMakeRelative can; an empty
    // path stays empty.
    std::wstring relative(const std::wstring& p) const { return p.empty() ? p : tryToMakeRelative(p, folder_); }

    void chooseGrid();
    void collectLayerTilesets();
    void collectSpriteImages();
    // The gid of a sprite's image, or 0 when it is drawn as a rectangle.
    uint32_t gidOf(const SpriteType* t) const;

    pugi::xml_node writeMapElement(pugi::xml_document& xml) const;
    void writeMapProperties(pugi::xml_node map);
    void writeTilesets(pugi::xml_node map) const;
    void writeCollection(pugi::xml_node map) const;
    void writeTileLayer(pugi::xml_node map, const Layer& l, const std::string& name);
    void writeCells(const Layer& l, uint32_t first, uint32_t count, bool& lost);
    void writeObjectGroup(pugi::xml_node map, const Layer& l, const std::string& name);
    void writeObject(pugi::xml_node group, const Sprite& s);

    const YarbMap& doc_;
    const std::wstring folder_;
    // Filled reversed from the document's layer list in the constructor.
    std::vector<const Layer*> layers_;  // in drawing order, bottom first
    uint32_t tileSize_ = 0;
    uint32_t mapW_ = 0, mapH_ = 0;
    std::vector<TilesetOut> tilesets_;
    std::map<std::wstring, size_t> tilesetOf_;                      // image path -> tileset
    // Keyed by tile size as well as image, since a strip is cut by the frame's height.
    std::map<std::pair<std::wstring, uint32_t>, size_t> stripOf_;  // (image path, tile size) -> tileset
    CollectionOut collection_;
    // Gids start at 1 because in Tiled gid 0 is an empty cell.
    uint32_t nextGid_ = 1;
    // Filled by writeMapProperties; writeObject reads both maps, so objects can only be written
    // after the map's properties.
    std::map<const SpriteType*, int> typeIndex_;
    std::map<std::wstring, int> typesNamed_;  // how many sprite types have each name
    // Tile layers and object groups share one id sequence; the final values become nextlayerid and
    // nextobjectid.
    unsigned layerId_ = 1, objectId_ = 1;
    bool cellsLoseData_ = false;
    // One buffer reused for every layer's CSV; writeCells clears it each time.
    std::string csv_;
};

Writer::Writer(const YarbMap& doc, const std::wstring& path) : doc_(doc), folder_(directoryOf(path))
{
    // Tiled lists layers in drawing order, bottom first.
    for (auto it = doc.layerList.layers.rbegin(); it != doc.layerList.layers.rend(); ++it)
        layers_.push_back(it->get());
}

void Writer::build(pugi::xml_document& xml)
{
    // Order matters: collectSpriteImages seeds stripOf_ from the layer tilesets, and the
    // collection's first gid is whatever remains after every strip.
    chooseGrid();
    collectLayerTilesets();
    collectSpriteImages();

    pugi::xml_node map = writeMapElement(xml);
    // Appended now so they sit among the map's attributes, but their values are known only after
    // every layer and object has taken an id.
    pugi::xml_attribute nextLayerId = map.append_attribute("nextlayerid");
    pugi::xml_attribute nextObjectId = map.append_attribute("nextobjectid");
    writeMapProperties(map);
    writeTilesets(map);
    writeCollection(map);
    for (const Layer* l : layers_) {
        const std::string name = toUtf8(l->name);
        writeTileLayer(map, *l, name);
        if (!l->spriteList.sprites.empty()) writeObjectGroup(map, *l, name);
    }
    nextLayerId.set_value(layerId_);
    nextObjectId.set_value(objectId_);
}

void Writer::chooseGrid()
{
    // The map's grid: the tiles of the main layer, else of the first layer, else of any.
    const LayerList& list = doc_.layerList;
    const Layer* sizer = list.front();
    for (const auto& l : list.layers)
        if (l->isMain) {
            sizer = l.get();
            break;
        }
    // A layer with no tiles does not decide the grid, which then falls to the first layer in list
    // order that has tiles, or to 16 pixels.
    tileSize_ = sizer && sizer->tileset.tileCount > 0 ? sizer->tileset.tileSize : 0;
    for (const auto& l : list.layers)
        if (!tileSize_ && l->tileset.tileCount > 0) tileSize_ = l->tileset.tileSize;
    if (!tileSize_) tileSize_ = 16;

    // Every layer is padded to a map that covers them all.
    for (const Layer* l : layers_) {
        mapW_ = std::max(mapW_, l->matrix.width);
        mapH_ = std::max(mapH_, l->matrix.height);
    }
    // With no layers the map takes the document's base size, with negative values clamped to 0.
    if (layers_.empty()) {
        mapW_ = uint32_t(std::max(doc_.map.baseWidth, 0));
        mapH_ = uint32_t(std::max(doc_.map.baseHeight, 0));
    }
}

void Writer::collectLayerTilesets()
{
    // One tileset per image, numbered in the order the layers use them.
    for (const Layer* l : layers_) {
        const TileSet& ts = l->tileset;
        // Layers sharing an image share its tileset, even when their tile sizes differ; the first
        // layer using it sets its size.
        if (ts.tileCount <= 0 || ts.path.empty() || tilesetOf_.count(ts.path.path)) continue;
        tilesetOf_[ts.path.path] = tilesets_.size();
        tilesets_.push_back(TilesetOut{ts.path.path, nextGid_, uint32_t(ts.tileCount), ts.tileSize,
                                       ts.image.width(), ts.image.height()});
        // Example: a 64-tile image then a 10-tile one get firstGid 1 and 65, and nextGid_ becomes
        // 75.
        nextGid_ += uint32_t(ts.tileCount);
    }
}

void Writer::collectSpriteImages()
{
    // Sprites with an image become tile objects: a frame of a strip through a tileset over the
    // strip (the layer's, when it has the same tiles), a single image through the collection.
    for (size_t i = 0; i < tilesets_.size(); ++i) stripOf_[{tilesets_[i].path, tilesets_[i].size}] = i;
    for (const SpriteType& t : doc_.spriteTypeList.types) {
        if (!t.image.isOk() || t.imgPath.empty()) continue;
        // A negative tileIndex means the type's image stands alone: it goes into the collection
        // under the next local id, once per image path.
        if (t.tileIndex < 0) {
            if (collection_.idOf.emplace(t.imgPath.path, uint32_t(collection_.images.size())).second)
                collection_.images.push_back(&t);
            continue;
        }
        const uint32_t size = uint32_t(t.image.height());
        // A strip already known, including a layer tileset with the same image and tile size, is
        // reused.
        if (stripOf_.count({t.imgPath.path, size})) continue;
        // The strip's width is on disk; the type holds its frame only.
        ImageHeader header;
        // Example: frame 2 of 16-pixel tiles, with the file 128x16, gives 8 tiles. If the header
        // cannot be read or does not match, the strip gets only frames 0 to 2, and its width is
        // taken as 48.
        uint32_t count = uint32_t(t.tileIndex) + 1;
        if (readImageFileHeader(t.imgPath.path, header, UINT64_MAX) && header.height == size &&
            header.width / size >= count && header.width <= uint64_t(INT_MAX))
            count = uint32_t(header.width / size);
        stripOf_[{t.imgPath.path, size}] = tilesets_.size();
        tilesets_.push_back(
            TilesetOut{t.imgPath.path, nextGid_, count, size, int(uint64_t(count) * size), int(size)});
        nextGid_ += count;
    }
    collection_.firstGid = nextGid_;
}

uint32_t Writer::gidOf(const SpriteType* t) const
{
    if (!t || !t->image.isOk() || t->imgPath.empty()) return 0;
    // at() expects the type to have been collected by collectSpriteImages; both use the same
    // conditions on image and path.
    if (t->tileIndex < 0) return collection_.firstGid + collection_.idOf.at(t->imgPath.path);
    const TilesetOut& ts = tilesets_[stripOf_.at({t->imgPath.path, uint32_t(t->image.height())})];
    // A frame beyond the strip's count gives 0, and the sprite is then written without a gid.
    return uint32_t(t->tileIndex) < ts.count ? ts.firstGid + uint32_t(t->tileIndex) : 0;
}

pugi::xml_node Writer::writeMapElement(pugi::xml_document& xml) const
{
    pugi::xml_node decl = xml.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node map = xml.append_child("map");
    map.append_attribute("version").set_value("1.8");
    map.append_attribute("orientation").set_value("orthogonal");
    map.append_attribute("renderorder").set_value("right-down");
    map.append_attribute("width").set_value(mapW_);
    map.append_attribute("height").set_value(mapH_);
    map.append_attribute("tilewidth").set_value(tileSize_);
    map.append_attribute("tileheight").set_value(tileSize_);
    map.append_attribute("infinite").set_value(0);
    const Color8& bg = doc_.map.bgColor;
    char colour[8];
    // Eight bytes hold "#rrggbb" and its terminating NUL; the colour's alpha is not written.
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", bg.r, bg.g, bg.b);
    map.append_attribute("backgroundcolor").set_value(colour);
    return map;
}

void Writer::writeMapProperties(pugi::xml_node map)
{
    // What TMX has no place for.
    TmxPropertyWriter props;
    const MapSettings& m = doc_.map;
    props.add(tmxprop::name, m.name);
    props.addInt(tmxprop::baseWidth, m.baseWidth);
    props.addInt(tmxprop::baseHeight, m.baseHeight);
    props.addFile(tmxprop::baseTileset, relative(m.baseTileset.path));
    props.addInt(tmxprop::screenWidth, m.screenPxWidth);
    props.addInt(tmxprop::screenHeight, m.screenPxHeight);
    props.add(tmxprop::customCode, doc_.customCode);
    for (const auto& [name, value] : doc_.customValues) props.add(tmxprop::valuePrefix + toUtf8(name), value);
    props.addInt(tmxprop::fillCounter, doc_.uidCounter);
    const ImportExport& ie = doc_.importExport;
    props.addFile(tmxprop::csvDir, relative(ie.csvDirPath.path));
    props.addFile(tmxprop::as3Dir, relative(ie.as3DirPath.path));
    props.add(tmxprop::package, ie.package);
    props.addBool(tmxprop::useBaseClass, ie.useBaseClass);
    props.add(tmxprop::baseClassName, ie.baseClassName);
    props.add(tmxprop::csvFilenameFormat, ie.csvFilenameFormat);
    props.add(tmxprop::as3FilenameFormat, ie.as3FilenameFormat);
    // The Haxe settings are written only when they differ from their defaults.
    if (!ie.haxeAtDefaults()) {
        props.addFile(tmxprop::haxeDir, relative(ie.haxeDirPath.path));
        props.add(tmxprop::haxePackage, ie.haxePackage);
        props.addFile(tmxprop::haxeGameDir, relative(ie.haxeGameDirPath.path));
        props.addBool(tmxprop::haxeEmbedTileData, ie.haxeEmbedTileData);
    }
    int index = 0;
    for (const SpriteType& t : doc_.spriteTypeList.types) {
        const std::string p = tmxprop::typePrefix + std::to_string(index) + ".";
        props.add(p + tmxprop::typeName, t.name);
        props.add(p + tmxprop::typeCreateCode, t.createCode);
        props.addFile(p + tmxprop::typeImage, relative(t.imgPath.path));
        props.addInt(p + tmxprop::typeFrame, t.tileIndex);
        // Indices follow the document's type order, matching the yarb.type.<index> properties
        // written just above.
        typeIndex_[&t] = index++;
        ++typesNamed_[t.name];
    }
    props.writeTo(map);
}

void Writer::writeTilesets(pugi::xml_node map) const
{
    for (const TilesetOut& ts : tilesets_) {
        pugi::xml_node node = map.append_child("tileset");
        node.append_attribute("firstgid").set_value(ts.firstGid);
        node.append_attribute("name").set_value(toUtf8(wxFileName(ts.path).GetName().ToStdWstring()).c_str());
        node.append_attribute("tilewidth").set_value(ts.size);
        node.append_attribute("tileheight").set_value(ts.size);
        node.append_attribute("tilecount").set_value(ts.count);
        // As many columns as tiles: every tileset here is written as a single row.
        node.append_attribute("columns").set_value(ts.count);
        pugi::xml_node image = node.append_child("image");
        image.append_attribute("source").set_value(toUtf8(relative(ts.path)).c_str());
        image.append_attribute("width").set_value(ts.imageWidth);
        image.append_attribute("height").set_value(ts.imageHeight);
    }
}

void Writer::writeCollection(pugi::xml_node map) const
{
    if (collection_.images.empty()) return;
    // The collection's tile size is the largest width and height among its images.
    int maxW = 0, maxH = 0;
    for (const SpriteType* t : collection_.images) {
        maxW = std::max(maxW, t->image.width());
        maxH = std::max(maxH, t->image.height());
    }
    pugi::xml_node node = map.append_child("tileset");
    node.append_attribute("firstgid").set_value(collection_.firstGid);
    node.append_attribute("name").set_value("sprites");
    node.append_attribute("tilewidth").set_value(maxW);
    node.append_attribute("tileheight").set_value(maxH);
    node.append_attribute("tilecount").set_value(collection_.images.size());
    // Columns 0 with a tile element per image is how Tiled marks an image collection.
    node.append_attribute("columns").set_value(0);
    for (size_t id = 0; id < collection_.images.size(); ++id) {
        const SpriteType* t = collection_.images[id];
        pugi::xml_node tile = node.append_child("tile");
        tile.append_attribute("id").set_value(id);
        pugi::xml_node image = tile.append_child("image");
        image.append_attribute("width").set_value(t->image.width());
        image.append_attribute("height").set_value(t->image.height());
        image.append_attribute("source").set_value(toUtf8(relative(t->imgPath.path)).c_str());
    }
}

void Writer::writeTileLayer(pugi::xml_node map, const Layer& l, const std::string& name)
{
    pugi::xml_node node = map.append_child("layer");
    node.append_attribute("id").set_value(layerId_++);
    node.append_attribute("name").set_value(name.c_str());
    // Every tile layer takes the map's size; the layer's own width and height are kept in the
    // properties below.
    node.append_attribute("width").set_value(mapW_);
    node.append_attribute("height").set_value(mapH_);
    if (l.hidden) node.append_attribute("visible").set_value(0);
    if (l.pxOffsetX) node.append_attribute("offsetx").set_value(l.pxOffsetX);
    if (l.pxOffsetY) node.append_attribute("offsety").set_value(l.pxOffsetY);
    if (l.scrollFactorX != 100) node.append_attribute("parallaxx").set_value(parallaxFactor(l.scrollFactorX).c_str());
    if (l.scrollFactorY != 100) node.append_attribute("parallaxy").set_value(parallaxFactor(l.scrollFactorY).c_str());
    TmxPropertyWriter lp;
    lp.addInt(tmxprop::firstVisible, l.firstVisible);
    lp.addInt(tmxprop::firstCollidable, l.firstCollidable);
    lp.addBool(tmxprop::mainLayer, l.isMain);
    lp.addInt(tmxprop::layerWidth, l.matrix.width);
    lp.addInt(tmxprop::layerHeight, l.matrix.height);
    // The document's own tileset path is kept, whether or not it became a tileset of the map.
    lp.addFile(tmxprop::layerTileset, relative(l.tileset.path.path));
    writeTerrainProperties(l, lp);
    lp.writeTo(node);

    const auto found = l.tileset.path.empty() ? tilesetOf_.end() : tilesetOf_.find(l.tileset.path.path);
    // A layer without a tileset gets first and count 0, so all its cells are written as 0.
    const uint32_t first = found == tilesetOf_.end() ? 0 : tilesets_[found->second].firstGid;
    const uint32_t count = found == tilesetOf_.end() ? 0 : tilesets_[found->second].count;
    if (found != tilesetOf_.end() && l.tileset.tileSize != tileSize_)
        wxLogWarning(_("Layer \"%s\" has tiles of %u pixels on a map of %u-pixel tiles: Tiled draws them on the "
                       "map's grid."),
                     l.name, l.tileset.tileSize, tileSize_);
    bool lost = false;
    writeCells(l, first, count, lost);
    node.append_child("data").append_attribute("encoding").set_value("csv");
    node.child("data").append_child(pugi::node_pcdata).set_value(csv_.c_str());
    if (lost)
        wxLogWarning(_("Layer \"%s\" has tile numbers that its tileset does not hold: they are written as empty "
                       "cells."),
                     l.name);
}

void Writer::writeCells(const Layer& l, uint32_t first, uint32_t count, bool& lost)
{
    csv_.clear();
    // About four bytes per cell ("123,") plus the leading and final newline.
    csv_.reserve(size_t(mapW_) * mapH_ * 4 + 2);
    csv_ += '\n';
    const uint32_t w = l.matrix.width, h = l.matrix.height;
    for (uint32_t y = 0; y < mapH_; ++y) {
        for (uint32_t x = 0; x < mapW_; ++x) {
            uint32_t gid = 0;
            if (x < w && y < h) {
                const TileInfo& cell = l.matrix.array[size_t(y) * w + x];
                // Tiled shows the cells the game never draws as empty; other tiles below the
                // first visible one stay, so the designer sees solid ground that is not drawn.
                if (isEmptyCell(cell, l.firstVisible)) gid = 0;
                else if (cell.tile < count) gid = cell.tile + first;
                else lost |= cell.tile != 0;
                // Only cells inside the layer are checked; padding cells have no data to lose.
                cellsLoseData_ |= cell.pattern != -1 || cell.uid != 0 || cell.empty;
            }
            appendNumber(csv_, gid);
            // A comma follows every cell but the map's last, so a 2x2 map reads "\n1,2,\n3,4\n".
            if (x + 1 < mapW_ || y + 1 < mapH_) csv_ += ',';
        }
        csv_ += '\n';
    }
}

void Writer::writeObjectGroup(pugi::xml_node map, const Layer& l, const std::string& name)
{
    pugi::xml_node group = map.append_child("objectgroup");
    // The object group follows its tile layer and takes the next id.
    group.append_attribute("id").set_value(layerId_++);
    group.append_attribute("name").set_value(name.c_str());
    if (l.hidden) group.append_attribute("visible").set_value(0);
    for (const Sprite& s : l.spriteList.sprites) writeObject(group, s);
}

void Writer::writeObject(pugi::xml_node group, const Sprite& s)
{
    pugi::xml_node obj = group.append_child("object");
    obj.append_attribute("id").set_value(objectId_++);
    const auto named = s.properties.find(spriteprop::name);
    if (named != s.properties.end() && !named->second.empty())
        obj.append_attribute("name").set_value(toUtf8(named->second).c_str());
    if (s.type) obj.append_attribute("type").set_value(toUtf8(s.type->name).c_str());
    // An object's size is the one it came with, else its image's.
    const bool image = s.type && s.type->image.isOk();
    // -1 marks "no size"; width and height are written only when both are known.
    const int32_t width = keptSize(s.properties, spriteprop::width, image ? s.type->image.width() : -1);
    const int32_t height = keptSize(s.properties, spriteprop::height, image ? s.type->image.height() : -1);
    const uint32_t gid = gidOf(s.type);
    if (gid) obj.append_attribute("gid").set_value(gid);
    obj.append_attribute("x").set_value(s.pxX);
    // A tile object stands on its bottom-left corner.
    obj.append_attribute("y").set_value(gid ? int64_t(s.pxY) + std::max(height, 0) : int64_t(s.pxY));
    if (width >= 0 && height >= 0) {
        obj.append_attribute("width").set_value(width);
        obj.append_attribute("height").set_value(height);
    }
    TmxPropertyWriter sp;
    // The name, width and height became the object's attributes, so they are not repeated as
    // properties.
    for (const auto& [name, value] : s.properties)
        if (name != spriteprop::name && name != spriteprop::width && name != spriteprop::height)
            sp.add(toUtf8(name), value);
    // The name alone cannot tell sprite types that share it apart.
    if (s.type && typesNamed_[s.type->name] > 1) sp.addInt(tmxprop::objectType, typeIndex_[s.type]);
    sp.writeTo(obj);
}

// Replaces the file at `path` with the XML in one step; false, after saying why, when it cannot.
bool saveXml(const pugi::xml_document& xml, const std::wstring& path)
{
    StringWriter out;
    // Indented with one space, in UTF-8.
    xml.save(out, " ", pugi::format_indent, pugi::encoding_utf8);
    AtomicFile file(toFsPath(path));
    if (!file.open()) {
        wxLogError(_("Error opening path %s to write a Tiled map to: %s"), path,
                   wxString::FromUTF8(std::strerror(file.error())));
        return false;
    }
    int err = 0;
    // A short write takes errno; a failed commit takes the AtomicFile's own error.
    if (writeAll(file.fd(), out.bytes.data(), out.bytes.size()) != out.bytes.size()) err = errno;
    else if (!file.commit(false)) err = file.error();
    if (err) {
        wxLogError(_("Error writing the Tiled map %s: %s. The previous file is unchanged."), path,
                   wxString::FromUTF8(std::strerror(err)));
        return false;
    }
    return true;
}

}  // namespace

bool writeTmx(YarbMap& doc, const std::wstring& target)
{
    // The map names its tileset images: strips not on disk yet go there first.
    if (!writeConvertedImages(doc)) return false;
    wxFileName fn(target);
    // The path is made absolute so that `folder_`, and every path made relative to it, is measured
    // from the map's real folder.
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const std::wstring path = fn.GetFullPath().ToStdWstring();
    Writer writer(doc, path);
    pugi::xml_document xml;
    writer.build(xml);
    if (!saveXml(xml, path)) return false;
    // Patterns, fill ids and the empty flag are the editor's bookkeeping: the tiles are exact, so
    // leaving them out is worth a line, not a warning.
    if (writer.cellsLoseData())
        wxLogStatus(_("Exported the Tiled map %s without the cells' patterns, fill ids and empty flags, which a Tiled "
                      "map has no place for; the tiles are exact."),
                    path);
    else
        wxLogStatus(_("Exported the Tiled map %s"), path);
    return true;
}
