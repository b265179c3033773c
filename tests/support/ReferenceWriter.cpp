#include "support/ReferenceWriter.h"

#include <cerrno>
#include <locale>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_archive_exception.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/string.h>

#include "model/ProcessEnvironment.h"
#include "persistence/AtomicFile.h"
#include "persistence/MapSerialization.h"
#include "persistence/ReferenceArchive.h"
#include "support/Utf8FileWriter.h"

using boost::serialization::make_nvp;

// get_helper keys helpers by the address it is given, so the static char is a stable key. The
// first call on an archive creates a default ArchiveBaseFolder and later calls return that same
// one, which is how writeObject's folder reaches the AutoPath saves.
ArchiveBaseFolder& baseFolderOf(boost::archive::xml_woarchive& ar)
{
    static const char key = 0;  // tells this helper from others the archive may hold
    return ar.get_helper<ArchiveBaseFolder>(const_cast<char*>(&key));
}

namespace {

// The export settings of a map that uses the Haxe settings: the second version of the class,
// which the program writes only for such maps.
struct HaxeImportExport {
    // Holds only a reference, so it must not outlive the ImportExport it wraps; save(YarbMap)
    // keeps it as a local for a single archive call.
    const ImportExport& ie;
};

// A layer of a map whose layers have terrains: the third version of the class, which the
// program writes only for such maps.
struct TerrainLayer {
    // A pointer rather than a reference, so the wrappers can be stored in a vector and later
    // addressed through pointers.
    const Layer* layer;
};

}  // namespace

// The archive writes each class version with the first object of that type. TerrainLayer objects
// are written through pointers, and tracking gives each one an object id.
BOOST_CLASS_VERSION(HaxeImportExport, 2)
BOOST_CLASS_VERSION(TerrainLayer, 3)
BOOST_CLASS_TRACKING(TerrainLayer, boost::serialization::track_always)

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, HaxeImportExport& h, const unsigned int version)
{
    // Writes the plain ImportExport fields first and the four Haxe fields after them, so a
    // version-2 entry is the plain layout followed by the extra fields.
    save(ar, h.ie, version);
    ar << make_nvp("haxeDirPath", h.ie.haxeDirPath);
    ar << make_nvp("haxePackage", h.ie.haxePackage);
    ar << make_nvp("haxeGameDirPath", h.ie.haxeGameDirPath);
    ar << make_nvp("haxeEmbedTileData", h.ie.haxeEmbedTileData);
}

// Declared here because the TerrainLayer serializer below calls it before its definition.
void save(boost::archive::xml_woarchive& ar, const Layer& l, const unsigned int);

template <class Archive>
void serialize(Archive& ar, TerrainLayer& t, const unsigned int version)
{
    const Layer& l = *t.layer;
    save(ar, l, version);
    ar << make_nvp("terrains", l.terrains);
    // Terrain cells are held as runs per row and are flattened into row, column, length and
    // terrain items so that the archive writes one vector. A run in row 3 that starts at x = 2
    // with length 4 in terrain 1 becomes {3, 2, 4, 1}.
    std::vector<TerrainRunItem> runs;
    for (uint32_t y = 0; y < l.terrainCells.rowCount(); ++y)
        for (const TerrainCells::Run& run : l.terrainCells.row(y)) runs.push_back({y, run.x, run.length, run.terrain});
    ar << make_nvp("terrainCells", runs);
    ar << make_nvp("letGameAutoTile", l.letGameAutoTile);
}

void save(boost::archive::xml_woarchive& ar, const Terrain& t, const unsigned int)
{
    // The enums are cast to uint32_t first, so the archive writes their numeric values.
    const uint32_t layout = static_cast<uint32_t>(t.layout), edge = static_cast<uint32_t>(t.edge);
    ar << make_nvp("name", t.name);
    ar << make_nvp("layout", layout);
    ar << make_nvp("firstTile", t.firstTile);
    ar << make_nvp("edge", edge);
}

void save(boost::archive::xml_woarchive& ar, const TerrainRunItem& r, const unsigned int)
{
    ar << make_nvp("row", r.row);
    ar << make_nvp("column", r.column);
    ar << make_nvp("length", r.length);
    ar << make_nvp("terrain", r.terrain);
}

void save(boost::archive::xml_woarchive& ar, const YarbMap& m, const unsigned int)
{
    // A sprite is written as a reference to its type, which must be in the list written
    // above it: anything else would make a file that cannot be read back.
    std::unordered_set<const SpriteType*> listed;
    // Holds the addresses of the list's own elements, so a sprite whose type is only an equal copy
    // stored elsewhere still fails the check.
    for (const SpriteType& t : m.spriteTypeList.types) listed.insert(&t);
    for (const auto& layer : m.layerList.layers)
        for (const Sprite& s : layer->spriteList.sprites)
            if (!listed.count(s.type))
                throw std::logic_error("a sprite on layer \"" + wxString(layer->name).utf8_string() +
                                       "\" has no sprite type of this map");

    // The type list is written before the layers, so each type object is already tracked when a
    // sprite's type pointer comes up, and the archive writes only a reference to it.
    ar << make_nvp("spriteTypeList", m.spriteTypeList);
    ar << make_nvp("map", m.map);
    ar << make_nvp("layerList", m.layerList);
    // When haxeAtDefaults() holds, the plain class is written. Otherwise the version-2 wrapper is
    // written under the same element name.
    if (m.importExport.haxeAtDefaults()) {
        ar << make_nvp("importExport", m.importExport);
    } else {
        const HaxeImportExport haxe{m.importExport};
        ar << make_nvp("importExport", haxe);
    }
    ar << make_nvp("customCode", m.customCode);
    ar << make_nvp("customValues", m.customValues);
    ar << make_nvp("uidCounter", m.uidCounter);
}

void save(boost::archive::xml_woarchive& ar, const MapSettings& m, const unsigned int)
{
    ar << make_nvp("name", m.name);
    ar << make_nvp("baseWidth", m.baseWidth);
    ar << make_nvp("baseHeight", m.baseHeight);
    ar << make_nvp("baseTileset", m.baseTileset);
    // The colour is written as three separate elements, one per component.
    ar << make_nvp("bgColor.r", m.bgColor.r);
    ar << make_nvp("bgColor.g", m.bgColor.g);
    ar << make_nvp("bgColor.b", m.bgColor.b);
    ar << make_nvp("screenPxWidth", m.screenPxWidth);
    ar << make_nvp("screenPxHeight", m.screenPxHeight);
}

void save(boost::archive::xml_woarchive& ar, const ImportExport& ie, const unsigned int)
{
    ar << make_nvp("csvDirPath", ie.csvDirPath);
    ar << make_nvp("as3DirPath", ie.as3DirPath);
    ar << make_nvp("package", ie.package);
    ar << make_nvp("useBaseClass", ie.useBaseClass);
    ar << make_nvp("baseClassName", ie.baseClassName);
    ar << make_nvp("csvFilenameFormat", ie.csvFilenameFormat);
    ar << make_nvp("as3FilenameFormat", ie.as3FilenameFormat);
}

void save(boost::archive::xml_woarchive& ar, const AutoPath& p, const unsigned int)
{
    // Stored relative to the archive's base folder, which writeObject sets before anything is
    // written.
    const std::wstring relative = p.relative(baseFolderOf(ar).folder);
    ar << make_nvp("path", relative);
}

void save(boost::archive::xml_woarchive& ar, const SpriteTypeList& l, const unsigned int)
{
    ar << make_nvp("types", l.types);
}

void save(boost::archive::xml_woarchive& ar, const SpriteType& t, const unsigned int)
{
    ar << make_nvp("name", t.name);
    ar << make_nvp("createCode", t.createCode);
    ar << make_nvp("imgPath", t.imgPath);
    ar << make_nvp("tileIndex", t.tileIndex);
}

void save(boost::archive::xml_woarchive& ar, const LayerList& l, const unsigned int)
{
    // A single layer that uses terrains switches the whole list to TerrainLayer, so every element
    // of the list has the same type and version.
    bool terrains = false;
    for (const auto& layer : l.layers) terrains = terrains || usesTerrains(*layer);
    if (!terrains) {
        // The list holds pointers to the layers owned by the map, so the archive writes each layer
        // through a pointer.
        std::list<const Layer*> layers;
        for (const auto& layer : l.layers) layers.push_back(layer.get());
        ar << make_nvp("layers", layers);
        return;
    }
    std::vector<TerrainLayer> wrapped;
    // The reserve is required because pointers into `wrapped` are taken while it grows, and a
    // reallocation would leave the earlier pointers dangling.
    wrapped.reserve(l.layers.size());
    std::list<const TerrainLayer*> layers;
    for (const auto& layer : l.layers) layers.push_back(&wrapped.emplace_back(TerrainLayer{layer.get()}));
    ar << make_nvp("layers", layers);
}

void save(boost::archive::xml_woarchive& ar, const Layer& l, const unsigned int)
{
    ar << make_nvp("name", l.name);
    ar << make_nvp("firstVisible", l.firstVisible);
    ar << make_nvp("firstCollidable", l.firstCollidable);
    ar << make_nvp("hidden", l.hidden);
    ar << make_nvp("tileset", l.tileset);
    ar << make_nvp("matrix", l.matrix);
    ar << make_nvp("pxOffsetX", l.pxOffsetX);
    ar << make_nvp("pxOffsetY", l.pxOffsetY);
    ar << make_nvp("isMain", l.isMain);
    ar << make_nvp("scrollFactorX", l.scrollFactorX);
    ar << make_nvp("scrollFactorY", l.scrollFactorY);
    ar << make_nvp("spriteList", l.spriteList);
}

void save(boost::archive::xml_woarchive& ar, const TileSet& t, const unsigned int)
{
    ar << make_nvp("path", t.path);
}

void save(boost::archive::xml_woarchive& ar, const MapMatrix<TileInfo>& m, const unsigned int)
{
    // The matrix is written as its flat cell array followed by its width and height.
    ar << make_nvp("array", m.array);
    ar << make_nvp("width", m.width);
    ar << make_nvp("height", m.height);
}

void save(boost::archive::xml_woarchive& ar, const TileInfo& c, const unsigned int)
{
    ar << make_nvp("tile", c.tile);
    ar << make_nvp("empty", c.empty);
    ar << make_nvp("pattern", c.pattern);
    ar << make_nvp("uid", c.uid);
}

void save(boost::archive::xml_woarchive& ar, const SpriteList& l, const unsigned int)
{
    ar << make_nvp("sprites", l.sprites);
}

void save(boost::archive::xml_woarchive& ar, const Sprite& s, const unsigned int)
{
    // Copied into a pointer variable so the archive writes a pointer. Because the type object was
    // already written with the type list, the archive emits only a reference to it.
    const SpriteType* type = s.type;
    ar << make_nvp("type", type);
    ar << make_nvp("pxX", s.pxX);
    ar << make_nvp("pxY", s.pxY);
    ar << make_nvp("properties", s.properties);
}

}  // namespace serialization
}  // namespace boost

namespace xmlarchive {
namespace serialization {
namespace reference {

namespace {

// The archive library writes its own version into the header; files of this program carry
// version 5, which every reader of the format accepts.
const wchar_t* const kHeader =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    L"<!DOCTYPE boost_serialization>\n"
    L"<boost_serialization signature=\"serialization::archive\" version=\"5\">\n";
const wchar_t* const kTrailer = L"</boost_serialization>\n";

// Builds a FileProblem with a kind and an optional text, without any errno.
FileProblem problemOf(FileProblem::Kind kind, std::string detail = std::string())
{
    FileProblem p;
    p.kind = kind;
    p.detail = std::move(detail);
    return p;
}

template <class T>
bool writeObject(const std::string& name, int fd, const T& object, FileProblem& problem,
                 const std::wstring& baseFolder)
{
    Utf8FileWriter buffer(fd);
    // Uses the writer's saved errno when it has one and EIO otherwise, because a stream failure
    // may come without any file error.
    const auto writeFailed = [&] {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, buffer.error() ? buffer.error() : EIO);
        return false;
    };
    try {
        std::wostream os(&buffer);
        // The classic locale keeps numbers free of the process locale's formatting.
        os.imbue(std::locale::classic());
        os << kHeader;
        {
            // no_header because the header above is written by hand. no_codecvt because
            // Utf8FileWriter does the UTF-8 encoding itself.
            boost::archive::xml_woarchive ar(os, boost::archive::no_header | boost::archive::no_codecvt);
            baseFolderOf(ar).folder = baseFolder;
            // The enclosing block ends here, and the archive's destruction writes its closing
            // output before the stream state is checked.
            ar << boost::serialization::make_nvp(name.c_str(), object);
        }
        // The archive ends with an empty line of its own where the trailer goes.
        if (!os) return writeFailed();
        // If the text does not end with a newline, nothing is removed and the trailer is appended
        // directly.
        buffer.dropLast(L'\n');
        os << kTrailer;
        // flushAll writes the bytes still held by the writer, so a failure at the very end is
        // still reported.
        if (!os || !buffer.flushAll()) return writeFailed();
    } catch (const boost::archive::xml_archive_exception& e) {
        // Reported to the diagnostic stream and returned as badValue, with the archive's message
        // as the detail.
        reportXmlError(e.what());
        problem = problemOf(FileProblem::Kind::badValue, e.what());
        return false;
    } catch (const boost::archive::archive_exception& e) {
        // Only an output stream error counts as a write failure; any other archive exception is
        // rethrown to the caller.
        if (e.code != boost::archive::archive_exception::output_stream_error) throw;
        return writeFailed();
    }
    return true;
}

}  // namespace

// The two overloads share writeObject and differ only in the root object's type.
bool write(const std::string& name, int fd, const YarbMap& object, FileProblem& problem,
           const std::wstring& baseFolder)
{
    return writeObject(name, fd, object, problem, baseFolder);
}

bool write(const std::string& name, int fd, const SpriteTypeList& object, FileProblem& problem,
           const std::wstring& baseFolder)
{
    return writeObject(name, fd, object, problem, baseFolder);
}

bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup,
             FileProblem* problem)
{
    FileProblem local;
    // The caller may pass no problem; failures are then recorded in a local and only the false
    // result remains.
    FileProblem& reported = problem ? *problem : local;
    AtomicFile file(toFsPath(path));
    if (!file.open()) {
        reported = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, file.error());
        return false;
    }
    // Paths are stored relative to the target's absolute folder. A failed write returns before
    // commit is called.
    if (!write(name, file.fd(), object, reported, absoluteFolderOf(path))) return false;
    // keepBackup is passed on to the commit unchanged.
    if (!file.commit(keepBackup)) {
        reported = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, file.error());
        return false;
    }
    return true;
}

}  // namespace reference
}  // namespace serialization
}  // namespace xmlarchive
