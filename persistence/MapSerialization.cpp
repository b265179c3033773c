/*
 * Supplies the boost::serialization load functions through which the program's XML input archive
 * rebuilds a map, its sprite types and its layers. Each load() first notes its class with the
 * archive and refuses class versions newer than it knows, then reads fields in the file's element
 * order, filling the fields that older versions lack with defaults. Collections go through small
 * wrapper structs whose serialize() reads the count and item version and then one item at a time.
 * Sprite types and layers work with archive state: listed types are registered as they are read,
 * so that a sprite's type pointer can be checked against them. Layers created through pointers are
 * handed back by the archive as owning pointers. Any value that would not fit the model throws
 * ArchiveFormatError.
 */
#include "persistence/MapSerialization.h"

#include <list>
#include <stdexcept>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/string.h>

#include "persistence/ArchiveFormatError.h"
#include "persistence/SpriteTypeFile.h"

using boost::serialization::make_nvp;

namespace {

using StringPair = std::pair<std::wstring, std::wstring>;

void checkVersion(const char* what, unsigned int version, unsigned int current)
{
    // Only versions above current are refused; older ones are read by each load's own version
    // branches. For example, a map of version 4 against current 3 throws with kind newer, while
    // version 2 is read.
    if (version > current)
        throw ArchiveFormatError(std::string(what) + " has class version " + std::to_string(version) +
                                 ", newer than this program reads (" + std::to_string(current) + ")",
                                 ArchiveFormatError::Kind::newer);
}

// Reads the count and item version that begin every collection.
size_t loadCount(YarbXmlIArchive& ar)
{
    boost::serialization::collection_size_type count;
    ar >> make_nvp("count", count);
    // The item_version element is read only when the archive reports one, and its value is
    // dropped; it serves only to move past the element.
    if (ar.hasItemVersion()) {
        boost::serialization::item_version_type itemVersion(0);
        ar >> make_nvp("item_version", itemVersion);
    }
    // The count is not bounded here: a reader loops on it and stops early only when reading an
    // item throws.
    return count;
}

// Readers for the collections the archive wrote with its std::list, std::vector and std::map
// support. They read item by item instead of sizing the container from the count first, so a
// damaged count costs no more memory than the file holds. Each stands for one container
// type of the file, which the archive records with its class information.
struct SpriteTypesIn {  // std::list<SpriteType>
    std::list<SpriteType>& types;
};
struct CellsIn {  // std::vector<TileInfo>
    std::vector<TileInfo>& cells;
};
struct LayerPointersIn {  // std::list<Layer*>
    std::list<std::unique_ptr<Layer>>& layers;
};
struct LayerValuesIn {  // std::list<Layer>, in old files
    std::list<std::unique_ptr<Layer>>& layers;
};
struct SpritesIn {  // std::list<Sprite>
    std::list<Sprite>& sprites;
};
struct StringMapIn {  // std::map<std::wstring, std::wstring>
    std::map<std::wstring, std::wstring>& map;
};
struct TerrainsIn {  // std::vector<Terrain>
    std::vector<Terrain>& terrains;
};
struct TerrainRunsIn {  // std::vector<TerrainRunItem>
    Layer& layer;
};

void serialize(YarbXmlIArchive& ar, SpriteTypesIn& in, const unsigned int version)
{
    ar.noteClass<SpriteTypesIn>();
    checkVersion("The sprite type list", version, 0);
    const size_t count = loadCount(ar);
    // Each type is created in place before it is read, and list nodes never move, so the address
    // that addListedType records stays valid for the sprites that point to it later.
    in.types.clear();
    for (size_t i = 0; i < count; ++i) {
        SpriteType& type = in.types.emplace_back();
        ar >> make_nvp("item", type);
        ar.addListedType(&type);
    }
}

void serialize(YarbXmlIArchive& ar, CellsIn& in, const unsigned int version)
{
    ar.noteClass<CellsIn>();
    checkVersion("A cell array", version, 0);
    const size_t count = loadCount(ar);
    // The archive is told the count before any cell is read. The reservation uses what
    // reserveLimit returns rather than the raw count, and the vector still grows item by item
    // beyond it.
    ar.takeCells(count);
    in.cells.clear();
    in.cells.reserve(ar.reserveLimit(count));
    for (size_t i = 0; i < count; ++i) ar >> make_nvp("item", in.cells.emplace_back());
}

void serialize(YarbXmlIArchive& ar, LayerPointersIn& in, const unsigned int version)
{
    ar.noteClass<LayerPointersIn>();
    checkVersion("The layer list", version, 0);
    const size_t count = loadCount(ar);
    for (size_t i = 0; i < count; ++i) {
        // Reading into a null pointer makes the archive create the layer through
        // load_construct_data below, which records it with createdLayer. adoptLayer then returns
        // the owning pointer that goes onto the list.
        Layer* layer = nullptr;
        ar.expectPointer<Layer>();
        ar >> make_nvp("item", layer);
        in.layers.push_back(ar.adoptLayer(layer));
    }
}

void serialize(YarbXmlIArchive& ar, LayerValuesIn& in, const unsigned int version)
{
    ar.noteClass<LayerValuesIn>();
    checkVersion("The layer list", version, 0);
    const size_t count = loadCount(ar);
    for (size_t i = 0; i < count; ++i) {
        // Each layer is read into a newly created 1 x 1 layer.
        auto layer = std::make_unique<Layer>();
        ar >> make_nvp("item", *layer);
        in.layers.push_back(std::move(layer));
    }
}

void serialize(YarbXmlIArchive& ar, SpritesIn& in, const unsigned int version)
{
    ar.noteClass<SpritesIn>();
    checkVersion("A sprite list", version, 0);
    const size_t count = loadCount(ar);
    in.sprites.clear();
    for (size_t i = 0; i < count; ++i) ar >> make_nvp("item", in.sprites.emplace_back());
}

void serialize(YarbXmlIArchive& ar, StringMapIn& in, const unsigned int version)
{
    ar.noteClass<StringMapIn>();
    checkVersion("A value map", version, 0);
    const size_t count = loadCount(ar);
    in.map.clear();
    for (size_t i = 0; i < count; ++i) {
        StringPair item;
        ar.noteClass<StringPair>();
        ar >> make_nvp("item", item);
        in.map.emplace(std::move(item.first), std::move(item.second));  // the first of equal keys stays
    }
}

void serialize(YarbXmlIArchive& ar, TerrainsIn& in, const unsigned int version)
{
    ar.noteClass<TerrainsIn>();
    checkVersion("A terrain list", version, 0);
    const size_t count = loadCount(ar);
    in.terrains.clear();
    for (size_t i = 0; i < count; ++i) ar >> make_nvp("item", in.terrains.emplace_back());
}

void serialize(YarbXmlIArchive& ar, TerrainRunsIn& in, const unsigned int version)
{
    ar.noteClass<TerrainRunsIn>();
    checkVersion("A terrain cell list", version, 0);
    const size_t count = loadCount(ar);
    // Runs are checked against the layer's grid and terrain list, so this reader must run after
    // both have been read; Layer's load reads matrix and terrains first.
    Layer& l = in.layer;
    for (size_t i = 0; i < count; ++i) {
        TerrainRunItem item;
        ar >> make_nvp("item", item);
        const std::string where = "terrain cells at row " + std::to_string(item.row) + ", column " +
                                  std::to_string(item.column) + " (" + std::to_string(item.length) + " cells)";
        // The column and length are added in 64 bits so that a huge length cannot wrap past the
        // check. For example, column 5 and length 10 on a width of 12 give 15 > 12, which throws.
        if (item.row >= l.matrix.height || uint64_t(item.column) + item.length > l.matrix.width)
            throw ArchiveFormatError(where + " lie outside the layer's grid of " + std::to_string(l.matrix.width) +
                                     " x " + std::to_string(l.matrix.height));
        if (item.terrain >= l.terrains.size())
            throw ArchiveFormatError(where + " belong to terrain " + std::to_string(item.terrain) +
                                     " of a layer with " + std::to_string(l.terrains.size()) + " terrains");
        if (!l.terrainCells.appendRun(item.row, TerrainCells::Run{item.column, item.length, item.terrain}))
            throw ArchiveFormatError(where + " are empty or overlap the cells before them");
    }
}

uint8_t loadColour(YarbXmlIArchive& ar, const char* name)
{
    // A component is read as unsigned short and narrowed only after the range check, so a value of
    // 300 throws "bgColor.r is 300, above 255" instead of wrapping to 44.
    unsigned short value = 0;
    ar >> make_nvp(name, value);
    if (value > 255) throw ArchiveFormatError(std::string(name) + " is " + std::to_string(value) + ", above 255");
    return static_cast<uint8_t>(value);
}

}  // namespace

namespace boost {
namespace serialization {

// YarbMap -------------------------------------------------------------------------------------

void load(YarbXmlIArchive& ar, YarbMap& m, const unsigned int version)
{
    ar.noteClass<YarbMap>();
    checkVersion("The map", version, 3);
    // Version 0 maps hold no sprite type list, so m.spriteTypeList is left as it was.
    if (version >= 1) ar >> make_nvp("spriteTypeList", m.spriteTypeList);
    ar >> make_nvp("map", m.map);
    ar >> make_nvp("layerList", m.layerList);
    ar >> make_nvp("importExport", m.importExport);
    if (version >= 2) {
        ar >> make_nvp("customCode", m.customCode);
        StringMapIn values{m.customValues};
        ar >> make_nvp("customValues", values);
    }
    if (version >= 3) {
        ar >> make_nvp("uidCounter", m.uidCounter);
    } else {
        // Custom values used to be plain text; now each is an expression.
        m.uidCounter = 0;
        // For example, a stored value abc becomes "abc", an expression that yields the same text.
        for (auto& kv : m.customValues) kv.second = L"\"" + kv.second + L"\"";
    }
}

// Map -----------------------------------------------------------------------------------------

void load(YarbXmlIArchive& ar, MapSettings& m, const unsigned int version)
{
    ar.noteClass<MapSettings>();
    checkVersion("The map settings", version, 1);
    ar >> make_nvp("name", m.name);
    ar >> make_nvp("baseWidth", m.baseWidth);
    ar >> make_nvp("baseHeight", m.baseHeight);
    ar >> make_nvp("baseTileset", m.baseTileset);
    // The first version named all three components "bgColor.r".
    m.bgColor.r = loadColour(ar, "bgColor.r");
    // In version 0 the same element name is read three times in a row, one for each component.
    m.bgColor.g = loadColour(ar, version >= 1 ? "bgColor.g" : "bgColor.r");
    m.bgColor.b = loadColour(ar, version >= 1 ? "bgColor.b" : "bgColor.r");
    if (version >= 1) {
        ar >> make_nvp("screenPxWidth", m.screenPxWidth);
        ar >> make_nvp("screenPxHeight", m.screenPxHeight);
    }
    m.updateNames();
}

// ImportExport --------------------------------------------------------------------------------

void load(YarbXmlIArchive& ar, ImportExport& ie, const unsigned int version)
{
    ar.noteClass<ImportExport>();
    checkVersion("The export settings", version, 2);
    ar >> make_nvp("csvDirPath", ie.csvDirPath);
    ar >> make_nvp("as3DirPath", ie.as3DirPath);
    // Each version's fields follow those of the older versions, so a version 1 file simply ends
    // after as3FilenameFormat.
    if (version >= 1) {
        ar >> make_nvp("package", ie.package);
        ar >> make_nvp("useBaseClass", ie.useBaseClass);
        ar >> make_nvp("baseClassName", ie.baseClassName);
        ar >> make_nvp("csvFilenameFormat", ie.csvFilenameFormat);
        ar >> make_nvp("as3FilenameFormat", ie.as3FilenameFormat);
    }
    if (version >= 2) {
        ar >> make_nvp("haxeDirPath", ie.haxeDirPath);
        ar >> make_nvp("haxePackage", ie.haxePackage);
        ar >> make_nvp("haxeGameDirPath", ie.haxeGameDirPath);
        ar >> make_nvp("haxeEmbedTileData", ie.haxeEmbedTileData);
    }
}

// AutoPath: written relative to the base folder, held absolute.

void load(YarbXmlIArchive& ar, AutoPath& p, const unsigned int version)
{
    ar.noteClass<AutoPath>();
    checkVersion("A path", version, 0);
    std::wstring path;
    ar >> make_nvp("path", path);
    // The path exactly as written is kept in the archive before it is made absolute; SpriteType's
    // load reads it back through rawPath() for its image.
    ar.setRawPath(path);
    p.set(path, ar.baseFolder());
}

// Sprite types --------------------------------------------------------------------------------

void load(YarbXmlIArchive& ar, SpriteTypeList& l, const unsigned int version)
{
    ar.noteClass<SpriteTypeList>();
    checkVersion("The sprite type list", version, 0);
    SpriteTypesIn types{l.types};
    ar >> make_nvp("types", types);
    l.updateStripSize();
}

void load(YarbXmlIArchive& ar, SpriteType& t, const unsigned int version)
{
    ar.noteClass<SpriteType>();
    // A type that the archive created through a sprite's pointer (load_construct_data below),
    // rather than inside the list reader, is reported by isStrayType and refused.
    if (ar.isStrayType(&t)) throw ArchiveFormatError("a sprite points to a sprite type that is not in the list");
    checkVersion("A sprite type", version, 0);
    ar >> make_nvp("name", t.name);
    ar >> make_nvp("createCode", t.createCode);
    ar >> make_nvp("imgPath", t.imgPath);
    ar >> make_nvp("tileIndex", t.tileIndex);
    // When the image cannot be loaded here the type keeps the path and frame of the file, so
    // saving again does not lose them.
    loadSpriteTypeImage(t, ar.rawPath(), ar.imageFolder(), ar.budget());
}

void load_construct_data(YarbXmlIArchive& ar, SpriteType* t, const unsigned int)
{
    ::new (t) SpriteType();
    // This record is what lets the load above tell a pointer-created type from a listed one.
    ar.createdStrayType(t);
}

// Layers --------------------------------------------------------------------------------------

void load(YarbXmlIArchive& ar, LayerList& l, const unsigned int version)
{
    ar.noteClass<LayerList>();
    checkVersion("The layer list", version, 1);
    // The list is emptied before either layout is read, so layers already present never mix with
    // the file's.
    l.clear();
    if (version >= 1) {
        LayerPointersIn layers{l.layers};
        ar >> make_nvp("layers", layers);
    } else {
        LayerValuesIn layers{l.layers};
        ar >> make_nvp("layers", layers);
    }
    l.updateBounds();
}

void load_construct_data(YarbXmlIArchive& ar, Layer* t, const unsigned int)
{
    // A layer read through a pointer starts as a default 1 x 1 layer.
    ::new (t) Layer();
    // LayerPointersIn takes ownership of this layer through adoptLayer once the pointer read
    // returns.
    ar.createdLayer(t);
}

void load(YarbXmlIArchive& ar, Layer& l, const unsigned int version)
{
    ar.noteClass<Layer>();
    checkVersion("A layer", version, 3);
    ar >> make_nvp("name", l.name);
    ar.setLayerName(l.name);
    ar >> make_nvp("firstVisible", l.firstVisible);
    ar >> make_nvp("firstCollidable", l.firstCollidable);
    ar >> make_nvp("hidden", l.hidden);
    ar >> make_nvp("tileset", l.tileset);
    if (version >= 2) {
        ar >> make_nvp("matrix", l.matrix);
    } else {
        // Old layers held bare tile numbers.
        MapMatrix<unsigned int> bare;
        ar >> make_nvp("matrix", bare);
        // Each bare number becomes the tile of a default TileInfo at the same index. The sizes
        // agree because the bare grid has already passed checkCellCount.
        l.matrix = MapMatrix<TileInfo>(bare.width, bare.height);
        for (size_t i = 0; i < bare.array.size(); ++i) l.matrix.array[i].tile = bare.array[i];
    }
    ar >> make_nvp("pxOffsetX", l.pxOffsetX);
    ar >> make_nvp("pxOffsetY", l.pxOffsetY);
    ar >> make_nvp("isMain", l.isMain);
    if (version >= 1) {
        ar >> make_nvp("scrollFactorX", l.scrollFactorX);
        ar >> make_nvp("scrollFactorY", l.scrollFactorY);
    }
    if (version >= 2) ar >> make_nvp("spriteList", l.spriteList);
    if (version >= 3) {
        // Terrains come before their cells, so TerrainRunsIn can check each run's terrain index
        // against this list.
        TerrainsIn terrains{l.terrains};
        ar >> make_nvp("terrains", terrains);
        TerrainRunsIn cells{l};
        ar >> make_nvp("terrainCells", cells);
        ar >> make_nvp("letGameAutoTile", l.letGameAutoTile);
    }
    l.updateNames();
}

void load(YarbXmlIArchive& ar, Terrain& t, const unsigned int version)
{
    ar.noteClass<Terrain>();
    checkVersion("A terrain", version, 0);
    ar >> make_nvp("name", t.name);
    uint32_t layout = 0, edge = 0;
    ar >> make_nvp("layout", layout);
    // The layout is read as a plain number and cast only after isKnownLayout accepts it.
    if (!isKnownLayout(layout))
        throw ArchiveFormatError("a terrain has layout " + std::to_string(layout) + ", which this program does not know");
    t.layout = static_cast<TerrainLayout>(layout);
    ar >> make_nvp("firstTile", t.firstTile);
    ar >> make_nvp("edge", edge);
    // Edge values above TerrainEdge::empty's are refused before the cast, so t.edge only ever
    // holds values up to it.
    if (edge > uint32_t(TerrainEdge::empty))
        throw ArchiveFormatError("a terrain has edge rule " + std::to_string(edge) + ", which this program does not know");
    t.edge = static_cast<TerrainEdge>(edge);
}

void load(YarbXmlIArchive& ar, TerrainRunItem& r, const unsigned int version)
{
    ar.noteClass<TerrainRunItem>();
    checkVersion("A run of terrain cells", version, 0);
    ar >> make_nvp("row", r.row);
    ar >> make_nvp("column", r.column);
    ar >> make_nvp("length", r.length);
    ar >> make_nvp("terrain", r.terrain);
}

void load(YarbXmlIArchive& ar, TileSet& t, const unsigned int version)
{
    ar.noteClass<TileSet>();
    checkVersion("A tileset", version, 0);
    ar >> make_nvp("path", t.path);
    // A missing image is reported and the layer keeps its path and tiles.
    t.loadFrom(t.path.path, ar.budget());
}

// Grids ---------------------------------------------------------------------------------------

namespace {

void checkCellCount(size_t count, uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits so two 32-bit sizes cannot wrap. For example, 70000 x 70000
    // is 4,900,000,000 cells, which would wrap in 32-bit arithmetic.
    if (count != static_cast<uint64_t>(width) * height)
        throw ArchiveFormatError("a layer grid of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " holds " + std::to_string(count) + " cells");
}

}  // namespace

void load(YarbXmlIArchive& ar, MapMatrix<TileInfo>& m, const unsigned int version)
{
    ar.noteClass<MapMatrix<TileInfo>>();
    checkVersion("A layer grid", version, 0);
    CellsIn cells{m.array};
    // The array comes before width and height in the file, so the cell count can be checked only
    // after all three are read.
    ar >> make_nvp("array", cells);
    ar >> make_nvp("width", m.width);
    ar >> make_nvp("height", m.height);
    checkCellCount(m.array.size(), m.width, m.height);
}

void load(YarbXmlIArchive& ar, MapMatrix<unsigned int>& m, const unsigned int version)
{
    ar.noteClass<MapMatrix<unsigned int>>();
    checkVersion("A layer grid", version, 0);
    // A vector of numbers carries no class information of its own.
    ar.beginElement("array");
    const size_t count = loadCount(ar);
    ar.takeCells(count);
    m.array.clear();
    m.array.reserve(ar.reserveLimit(count));
    for (size_t i = 0; i < count; ++i) ar >> make_nvp("item", m.array.emplace_back());
    ar.endElement("array");
    ar >> make_nvp("width", m.width);
    ar >> make_nvp("height", m.height);
    checkCellCount(m.array.size(), m.width, m.height);
}

void load(YarbXmlIArchive& ar, TileInfo& c, const unsigned int version)
{
    ar.noteClass<TileInfo>();
    checkVersion("A cell", version, 1);
    ar >> make_nvp("tile", c.tile);
    ar >> make_nvp("empty", c.empty);
    if (version >= 1) {
        ar >> make_nvp("pattern", c.pattern);
        ar >> make_nvp("uid", c.uid);
    } else {
        c.pattern = -1;
        c.uid = 0;
    }
}

// Sprites -------------------------------------------------------------------------------------

void load(YarbXmlIArchive& ar, SpriteList& l, const unsigned int version)
{
    ar.noteClass<SpriteList>();
    checkVersion("A sprite list", version, 0);
    SpritesIn sprites{l.sprites};
    ar >> make_nvp("sprites", sprites);
}

void load(YarbXmlIArchive& ar, Sprite& s, const unsigned int version)
{
    ar.noteClass<Sprite>();
    checkVersion("A sprite", version, 1);
    SpriteType* type = nullptr;
    ar.expectPointer<SpriteType>();
    ar >> make_nvp("type", type);
    // A null pointer and a pointer to an unlisted type are both refused, so every sprite that is
    // read points to one of the list's types.
    if (!type) throw ArchiveFormatError("a sprite has no sprite type");
    if (!ar.isListedType(type)) throw ArchiveFormatError("a sprite points to a sprite type that is not in the list");
    s.type = type;
    ar >> make_nvp("pxX", s.pxX);
    ar >> make_nvp("pxY", s.pxY);
    // Sprites from version 0 files keep whatever properties s already held.
    if (version >= 1) {
        StringMapIn properties{s.properties};
        ar >> make_nvp("properties", properties);
    }
}

}  // namespace serialization
}  // namespace boost
