/*
 * Reads a Tiled TMX map into a YarbMap. Reader::run loads and parses the file with pugixml, checks
 * that the map is orthogonal and of a fixed size, and reads its tilesets sorted by first gid. It
 * then walks layers and groups in document order, collecting TileLayerIn records with the objects
 * of each group attached as SpriteIn. After the walk it picks tilesets for empty layers, marks
 * strips that need a transparent lead tile, turns the used tilesets into strip images held in the
 * document, and builds Yarb layers, sprite types and settings from the map's properties. Errors
 * are logged at once through fail and stop the read, while warnings are gathered and logged only
 * when the whole read succeeds.
 */
#include "interop/TmxReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "export/NameRules.h"
#include "interop/TileData.h"
#include "interop/TiledTileset.h"
#include "interop/TmxProperties.h"
#include "interop/TmxTerrains.h"
#include "interop/XmlText.h"
#include "model/AutoPath.h"
#include "model/DocumentBudget.h"
#include "model/FileBytes.h"
#include "model/ImageLoading.h"
#include "model/LayerNames.h"
#include "model/YarbMap.h"

namespace {

// The top three bits of a raw gid are Tiled's flip flags; the code only tests them to warn or to
// record a lost detail, and the cell or object keeps its unflipped tile.
constexpr uint32_t kFlipBits = 0xE0000000u;  // horizontal, vertical and diagonal flips
constexpr uint32_t kGidMask = 0x0FFFFFFFu;   // the fourth flag bit means nothing here but is cleared too
// Bounds for typed properties and for clamping the map size into an int32_t setting.
constexpr int64_t i32min = std::numeric_limits<int32_t>::min(), i32max = std::numeric_limits<int32_t>::max();
constexpr int64_t u32max = std::numeric_limits<uint32_t>::max();

// One typed Tiled object as read: x and y are pixels rounded by toInt32, and a tile object's y is
// already moved from its bottom edge to its top.
struct SpriteIn {
    std::wstring type;
    std::wstring name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;  // as the object gives it, 0 when it does not
    int32_t height = 0;
    PropertyMap properties;
    // Taken from the objectType property; typeFor uses it only when it is a valid position in
    // yarbTypes_ whose type has this same name.
    std::optional<int64_t> typeIndex;  // which of several sprite types of that name
    int tileset = -1;                  // a tile object's image: tileset and local tile
    uint32_t frame = 0;
};

// One <layer> after decoding, with `tiles` in row-major order of width x height cells.
struct TileLayerIn {
    std::wstring name;
    bool visible = true;
    double offsetX = 0, offsetY = 0, parallaxX = 1, parallaxY = 1;
    TmxPropertyMap properties;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> tiles;        // local tile numbers + 1, 0 for empty cells
    bool usesFirstTile = false;         // some cell holds the tileset's local tile 0
    // One past the largest column and row of a non-empty cell: a cell at index 7 of a layer 5 wide
    // is x 2, y 1, so the extent grows to at least 3 x 2.
    uint32_t extentW = 0, extentH = 0;  // the area that holds the non-empty cells
    int tileset = -1;                   // the tileset of its cells
    std::wstring tilesetPath;           // the strip the Yarb layer gets
    std::vector<SpriteIn> sprites;
};

// What a Tiled object can have that a sprite has no place for.
enum class ObjectDetail { rotation, flips, ellipses, points, polygons, polylines, texts, capsules, templates, hidden };

// Child elements that give an object a shape; readObjectGroup records the detail of each one it
// finds.
const std::pair<const char*, ObjectDetail> kShapes[] = {
    {"ellipse", ObjectDetail::ellipses}, {"point", ObjectDetail::points},     {"polygon", ObjectDetail::polygons},
    {"polyline", ObjectDetail::polylines}, {"text", ObjectDetail::texts}, {"capsule", ObjectDetail::capsules},
};

// The translated label run puts in its list of lost details, joined by ", ".
wxString describeDetail(ObjectDetail d)
{
    switch (d) {
    case ObjectDetail::rotation: return _("rotation");
    case ObjectDetail::flips: return _("flipped tiles");
    case ObjectDetail::ellipses: return _("ellipses");
    case ObjectDetail::points: return _("points");
    case ObjectDetail::polygons: return _("polygons");
    case ObjectDetail::polylines: return _("polylines");
    case ObjectDetail::texts: return _("text");
    case ObjectDetail::capsules: return _("capsules");
    case ObjectDetail::templates: return _("templates");
    case ObjectDetail::hidden: return _("visibility");
    }
    return wxString();
}

// What a group hands down to its children; readLayerAttributes combines it with each child's own
// values.
struct LayerAttributes {
    bool visible = true;
    double offsetX = 0, offsetY = 0, parallaxX = 1, parallaxY = 1;
};

// Rounds half away from zero and clamps to the int32_t range: 2.5 gives 3, -2.5 gives -3, and 3e9
// gives 2147483647.
int32_t toInt32(double v)
{
    const double r = std::round(v);
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

// A property of an object in another editor's map as the code a sprite property holds: text
// (strings, colours, files...) as a string literal, numbers and booleans as they are. Anything
// else would be pasted into the generated class as code.
std::wstring propertyAsCode(const std::string& type, const std::wstring& text)
{
    // An "object" property holds an object id, so it is written as a whole number like "int"; text
    // that does not parse falls through to a string literal.
    if (type == "int" || type == "object") {
        if (const std::optional<int64_t> v = parseTmxInteger(text)) return std::to_wstring(*v);
    } else if (type == "float") {
        if (const std::optional<double> v = parseTmxReal(toUtf8(text))) {
            // std::to_chars writes the shortest text that reads back as the same double, which
            // fits in the 32 bytes.
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, *v);
            return std::wstring(buf, r.ptr);
        }
    } else if (type == "bool") {
        // Any other text, such as "yes", becomes a string literal below.
        if (text == L"true" || text == L"1") return L"true";
        if (text == L"false" || text == L"0") return L"false";
    }
    return stringLiteral(text);
}

// The longest name a file may have, in bytes; strips are named "<image>-strip-<n>.png", and a
// name taken when the strip is written gets one more "-<n>".
constexpr size_t kMaxNameBytes = NAME_MAX;
// sizeof counts the terminating NUL, hence the - 1; the suffix counted is 20 bytes, the longest
// one a strip name can get.
constexpr size_t kStripSuffixBytes = sizeof("-strip-9999-9999.png") - 1;

// `name` cut after its last character that keeps it within `maxBytes` bytes of UTF-8.
std::wstring shortenedName(const std::wstring& name, size_t maxBytes)
{
    // Counts the UTF-8 bytes of each code point (1 for ASCII, 2 for 'é' at U+00E9, and so on) and
    // stops before the first one that would pass the limit, so the cut never splits a character.
    std::wstring out;
    size_t bytes = 0;
    for (wchar_t c : name) {
        const uint32_t u = uint32_t(c);
        const size_t n = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
        if (bytes + n > maxBytes) break;
        bytes += n;
        out += c;
    }
    return out;
}

// A regular file holding exactly these bytes.
bool fileHolds(const std::wstring& path, const std::string& bytes)
{
    // The size is compared through stat, which follows links, before reading, so a file of another
    // length is rejected without being read.
    struct stat st;
    if (::stat(toFsPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) != bytes.size())
        return false;
    std::string existing;
    return readWholeFile(path, existing, bytes.size()) && existing == bytes;
}

// One reader per file: run fills the members in a fixed order and each later step depends on what
// the earlier ones left.
class Reader {
public:
    explicit Reader(const std::wstring& path) : path_(path), folder_(directoryOf(path)) {}

    bool run(YarbMap& doc);

private:
    // Logs at once and returns false, so a caller can write `return fail(...)`.
    bool fail(const wxString& message)
    {
        wxLogError("%s", message);
        return false;
    }
    // Warnings wait in warnings_ and are logged only at the end of a successful run.
    void warn(const wxString& message) { warnings_.push_back(message); }
    // A damaged or hostile file can declare (and a compressed stream can fill) layers of billions
    // of cells, in one layer or in many: the cells of all layers are taken from the document's
    // budget before any is decoded.
    bool takeCells(const std::wstring& layer, int64_t w, int64_t h)
    {
        // True when the budget grants the cells; otherwise the budget's reason is logged and the
        // result is false.
        return budget_.takeCells(uint64_t(w), uint64_t(h),
                                 wxString::Format(_("Layer \"%s\" of the Tiled map %s, of %lld x %lld cells,"), layer,
                                                  path_, static_cast<long long>(w), static_cast<long long>(h))) ||
               fail(budget_.problem());
    }
    wxString layerRef(const std::wstring& name) const
    {
        return wxString::Format(_("Layer \"%s\" of the Tiled map %s"), name, path_);
    }

    bool integerAttribute(const pugi::xml_node& node, const char* name, int64_t fallback, int64_t min, int64_t max,
                          const wxString& owner, int64_t& out);
    bool realAttribute(const pugi::xml_node& node, const char* name, double fallback, const wxString& owner,
                       double& out);
    bool readLayerAttributes(const pugi::xml_node& node, const LayerAttributes& outer, const wxString& owner,
                             LayerAttributes& out);
    // Needs tilesets_ sorted by firstGid, which run does before any gid is read.
    int findTileset(uint32_t gid) const;
    // The tileset and local tile of `gid`; a collection of images serves objects only.
    bool resolveGid(uint32_t gid, const wxString& owner, int& tileset, uint32_t& local, bool forObject = false);

    bool walk(const pugi::xml_node& map);
    bool readTileLayer(const pugi::xml_node& node, const LayerAttributes& outer);
    bool readTileLayerAttributes(const pugi::xml_node& node, const LayerAttributes& outer, const wxString& owner,
                                 TileLayerIn& layer);
    bool readTileData(const pugi::xml_node& data, const TileLayerIn& layer, const wxString& owner,
                      std::vector<uint32_t>& gids);
    // Turns gids into the layer's local tile numbers + 1 and finds the one tileset they come from.
    bool toLocalTiles(TileLayerIn& layer, const wxString& owner, std::vector<uint32_t>& gids);
    void warnTileSize(const TileLayerIn& layer, const wxString& owner);
    bool readObjectGroup(const pugi::xml_node& node);
    void chooseTilesets();
    void shiftStrips();
    bool convertStrips(YarbMap& doc);
    void build(YarbMap& doc);
    void buildYarbTypes(YarbMap& doc);
    SpriteType* typeFor(YarbMap& doc, const SpriteIn& s);
    SpriteType* makeObjectType(YarbMap& doc, const std::wstring& name);
    std::unique_ptr<Layer> buildLayer(YarbMap& doc, TileLayerIn& in, const std::wstring& name);
    void addSprites(YarbMap& doc, Layer& layer, const TileLayerIn& in);
    void buildMapSettings(YarbMap& doc);
    void buildImportExport(ImportExport& ie);
    void buildCustomStuff(YarbMap& doc);

    // Typed reading of the properties a Yarb-written map carries; a value that does not fit is
    // left out with a warning.
    std::optional<int64_t> intProperty(const TmxPropertyMap& props, const char* name, int64_t min, int64_t max);
    std::optional<bool> boolProperty(const TmxPropertyMap& props, const char* name);
    std::optional<std::wstring> property(const TmxPropertyMap& props, const char* name) const
    {
        const auto it = props.find(name);
        return it == props.end() ? std::nullopt : std::optional<std::wstring>(it->second);
    }
    std::optional<std::wstring> fileProperty(const TmxPropertyMap& props, const char* name) const
    {
        std::optional<std::wstring> v = property(props, name);
        if (v) v = resolveTiledPath(folder_, *v);
        return v;
    }

    std::wstring path_;
    std::wstring folder_;
    // Bounded by run to 0 ... INT32_MAX; 0 where the map leaves the attribute out.
    int64_t mapWidth_ = 0, mapHeight_ = 0, tileWidth_ = 0, tileHeight_ = 0;
    std::string background_;
    TmxPropertyMap mapProperties_;
    // Set when the map carries the Yarb name property; it switches how properties are read, which
    // warnings are given and whether strips are shifted.
    bool fromYarb_ = false;
    std::vector<TiledTileset> tilesets_;  // by first gid
    // Parallel to tilesets_; a tileset of one image passes unusable() once, while a collection is
    // checked on each use because the answer depends on forObject.
    std::vector<bool> checked_;           // tilesets found usable
    // Indices of the tilesets a cell or object resolved to, plus those chooseTilesets gives to
    // empty layers; convertStrips works through these.
    std::set<int> used_;
    std::vector<TileLayerIn> layers_;     // in drawing order, bottom first
    std::vector<SpriteIn> pending_;       // objects of groups below every tile layer
    // The name of the first object group read before any tile layer; it names the empty layer run
    // makes when no tile layer follows.
    std::wstring pendingName_;
    bool warnedGroups_ = false;
    std::set<int> leftOut_;               // what objects had that sprites cannot keep (ObjectDetail)
    std::vector<SpriteType*> yarbTypes_;  // the sprite types a Yarb-written map kept, in their order
    // Sprite types by name, filled in build from the document's types and grown by typeFor;
    // emplace keeps the first type of a name.
    std::map<std::wstring, SpriteType*> typeNamed_;
    std::map<std::wstring, const SpriteIn*> imageOf_;  // type name -> its first tile object
    std::vector<wxString> warnings_;
    // Replaced in run by a budget tied to doc.convertedImages before anything is read.
    DocumentBudget budget_;
};

// A missing attribute takes `fallback` without a range check; a present one must parse and lie
// within min ... max inclusive, so visible="2" against 0 ... 1 fails.
bool Reader::integerAttribute(const pugi::xml_node& node, const char* name, int64_t fallback, int64_t min,
                              int64_t max, const wxString& owner, int64_t& out)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        out = fallback;
        return true;
    }
    const std::optional<int64_t> v = parseTmxInteger(std::string(a.value()));
    if (!v || *v < min || *v > max)
        return fail(wxString::Format(_("%s has %s=\"%s\", which is not a whole number from %lld to %lld."), owner,
                                     name, wxString::FromUTF8(a.value()), static_cast<long long>(min),
                                     static_cast<long long>(max)));
    out = *v;
    return true;
}

// Any parsable number is accepted, with no range check; a missing attribute takes `fallback`.
bool Reader::realAttribute(const pugi::xml_node& node, const char* name, double fallback, const wxString& owner,
                           double& out)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        out = fallback;
        return true;
    }
    const std::optional<double> v = parseTmxReal(a.value());
    if (!v)
        return fail(wxString::Format(_("%s has %s=\"%s\", which is not a number."), owner, name,
                                     wxString::FromUTF8(a.value())));
    out = *v;
    return true;
}

// Offsets add and parallax factors multiply: a group with offsetx 10 and parallaxx 0.5 around a
// layer with offsetx 4 and parallaxx 0.5 gives 14 and 0.25.
bool Reader::readLayerAttributes(const pugi::xml_node& node, const LayerAttributes& outer, const wxString& owner,
                                 LayerAttributes& out)
{
    LayerAttributes own;
    int64_t visible = 1;
    if (!integerAttribute(node, "visible", 1, 0, 1, owner, visible) ||
        !realAttribute(node, "offsetx", 0, owner, own.offsetX) ||
        !realAttribute(node, "offsety", 0, owner, own.offsetY) ||
        !realAttribute(node, "parallaxx", 1, owner, own.parallaxX) ||
        !realAttribute(node, "parallaxy", 1, owner, own.parallaxY))
        return false;
    // A group's visibility, offset and parallax apply to every layer inside it.
    out.visible = outer.visible && visible == 1;
    out.offsetX = outer.offsetX + own.offsetX;
    out.offsetY = outer.offsetY + own.offsetY;
    out.parallaxX = outer.parallaxX * own.parallaxX;
    out.parallaxY = outer.parallaxY * own.parallaxY;
    return true;
}

// upper_bound finds the first tileset whose firstGid is above gid and the answer is the one before
// it: with first gids 1 and 101, gid 100 gives 0, gid 101 gives 1, and gid 0 gives -1.
int Reader::findTileset(uint32_t gid) const
{
    // The tileset with the largest first gid not above the gid.
    const auto it = std::upper_bound(tilesets_.begin(), tilesets_.end(), gid,
                                     [](uint32_t g, const TiledTileset& t) { return g < t.firstGid; });
    return it == tilesets_.begin() ? -1 : int(it - tilesets_.begin()) - 1;
}

// A gid past its tileset's tiles fails rather than falling to a neighbour: with firstGid 101 and
// 50 tiles, gid 160 gives local 59, which is not below 50.
bool Reader::resolveGid(uint32_t gid, const wxString& owner, int& tileset, uint32_t& local, bool forObject)
{
    tileset = findTileset(gid);
    const TiledTileset* ts = tileset >= 0 ? &tilesets_[size_t(tileset)] : nullptr;
    if (ts && (ts->isCollection() || !checked_[size_t(tileset)])) {
        const std::wstring why = ts->unusable(forObject);
        if (!why.empty()) return fail(why);
        checked_[size_t(tileset)] = true;
    }
    // The subtraction cannot wrap, since findTileset only returns a tileset whose firstGid is not
    // above gid.
    const bool known = ts && (ts->isCollection() ? ts->collectionTile(gid - ts->firstGid) != nullptr
                                                 : gid - ts->firstGid < ts->tileCount);
    if (!known)
        return fail(wxString::Format(_("%s uses tile %u, which is in none of the map's tilesets."), owner, gid));
    local = gid - ts->firstGid;
    used_.insert(tileset);
    return true;
}

bool Reader::run(YarbMap& doc)
{
    // Strips converted while reading stay in the document; layers take them from there.
    budget_ = DocumentBudget(&doc.convertedImages);
    std::string bytes;
    uint64_t tooLarge = 0;
    // tooLarge is nonzero only when the file passes the size limit, which picks the message below.
    if (!readWholeFile(path_, bytes, limits::maxFileBytes, &tooLarge))
        return fail(tooLarge ? fileTooLargeMessage(path_, tooLarge)
                             : wxString::Format(_("Error opening path %s to read a Tiled map from."), path_));
    maskNulCharacters(bytes);
    pugi::xml_document xml;
    // The in-place parse makes the tree point into `bytes`, so both must live until run returns,
    // as they do here as locals.
    const pugi::xml_parse_result parsed = xml.load_buffer_inplace(bytes.data(), bytes.size());
    if (!parsed)
        return fail(wxString::Format(_("The Tiled map %s is not valid XML: %s (at byte %lld)."), path_,
                                     parsed.description(), static_cast<long long>(parsed.offset)));
    if (const std::string where = forbiddenXmlText(xml); !where.empty())
        return fail(wxString::Format(_("The Tiled map %s cannot be opened."), path_) + "\n" +
                    wxString::Format(_("The file is damaged: %s"), wxString::FromUTF8(where)));
    const pugi::xml_node map = xml.document_element();
    if (std::strcmp(map.name(), "map") != 0)
        return fail(wxString::Format(_("The file %s is not a Tiled map."), path_));

    // A map without an orientation is taken as orthogonal.
    const std::string orientation = map.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal")
        return fail(wxString::Format(_("The Tiled map %s is %s: only orthogonal maps can be opened."), path_,
                                     wxString::FromUTF8(orientation)));
    const wxString owner = wxString::Format(_("The Tiled map %s"), path_);
    int64_t infinite = 0;
    // The flag must be exactly 0 or 1.
    if (!integerAttribute(map, "infinite", 0, 0, 1, owner, infinite)) return false;
    if (infinite)
        return fail(wxString::Format(_("The Tiled map %s is infinite: only maps of a fixed size can be opened."),
                                     path_));
    const int64_t intMax = std::numeric_limits<int32_t>::max();
    // Missing sizes are 0; they are also the defaults for each layer's width and height.
    if (!integerAttribute(map, "width", 0, 0, intMax, owner, mapWidth_) ||
        !integerAttribute(map, "height", 0, 0, intMax, owner, mapHeight_) ||
        !integerAttribute(map, "tilewidth", 0, 0, intMax, owner, tileWidth_) ||
        !integerAttribute(map, "tileheight", 0, 0, intMax, owner, tileHeight_))
        return false;
    background_ = map.attribute("backgroundcolor").value();
    mapProperties_ = readTmxProperties(map);
    // Only the presence of the name property counts, not its value.
    fromYarb_ = mapProperties_.count(tmxprop::name) > 0;

    for (pugi::xml_node ts : map.children("tileset")) {
        tilesets_.emplace_back();
        // read reports nothing itself; a firstgid of 0 is the only check made here.
        tilesets_.back().read(ts, folder_);
        if (tilesets_.back().firstGid == 0)
            return fail(wxString::Format(_("A tileset of the Tiled map %s has no valid firstgid."), path_));
    }
    // stable_sort keeps file order among equal first gids, and findTileset depends on this order.
    std::stable_sort(tilesets_.begin(), tilesets_.end(),
                     [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
    // Sized after sorting so that index i matches tilesets_[i].
    checked_.assign(tilesets_.size(), false);

    if (!walk(map)) return false;
    // Once a tile layer exists every object goes to a layer, so pending_ is non-empty here only
    // when the map has no tile layer at all.
    if (!pending_.empty()) {
        // Objects but no tile layer: they get an empty layer of the map's size.
        if (!takeCells(pendingName_, mapWidth_, mapHeight_)) return false;
        TileLayerIn layer;
        layer.name = pendingName_;
        layer.width = uint32_t(mapWidth_);
        layer.height = uint32_t(mapHeight_);
        // All cells empty; the budget was charged for them just above.
        layer.tiles.assign(size_t(layer.width) * layer.height, 0);
        layer.sprites.swap(pending_);
        layers_.push_back(std::move(layer));
    }
    if (!leftOut_.empty()) {
        wxString what;
        // leftOut_ is an ordered set of enum values, so the list follows the enum: rotation and
        // text give "rotation, text".
        for (int d : leftOut_) what += (what.empty() ? "" : ", ") + describeDetail(ObjectDetail(d));
        warn(wxString::Format(_("The objects of the Tiled map %s lose what sprites have no place for: %s."), path_,
                              what));
    }
    // Order matters: chooseTilesets adds to used_ before strips are made, shiftStrips marks the
    // strips convertStrips must cut, and build reads the strip paths convertStrips sets.
    chooseTilesets();
    shiftStrips();
    if (!convertStrips(doc)) return false;
    build(doc);
    // On any failure these warnings are dropped and only the error is logged.
    for (const wxString& w : warnings_) wxLogWarning("%s", w);
    return true;
}

// Visits every child depth-first in document order, so layers_ ends up bottom first.
bool Reader::walk(const pugi::xml_node& map)
{
    // Groups nest as deep as a file likes: the walk keeps its own stack instead of recursing.
    struct Level {
        pugi::xml_node next;
        LayerAttributes attributes;
    };
    // Each level keeps the next sibling to visit and the attributes its group passes down.
    std::vector<Level> stack{{map.first_child(), LayerAttributes{}}};
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back().next;
        if (!node) {
            stack.pop_back();
            continue;
        }
        // Advanced before any descent, so when a group's children are exhausted and its level
        // pops, the walk resumes after the group.
        stack.back().next = node.next_sibling();
        // A copy, because the push_back below can reallocate the stack and move the level it comes
        // from.
        const LayerAttributes outer = stack.back().attributes;
        const std::string kind = node.name();
        // Elements of other names, tileset and properties among them, are passed over with nothing
        // done.
        if (kind == "layer") {
            if (!readTileLayer(node, outer)) return false;
        } else if (kind == "objectgroup") {
            if (!readObjectGroup(node)) return false;
        } else if (kind == "group") {
            // One warning per map however many groups it has.
            if (!warnedGroups_)
                warn(wxString::Format(_("The layer groups of the Tiled map %s are flattened: their layers come in "
                                        "one after another."),
                                      path_));
            warnedGroups_ = true;
            LayerAttributes inner;
            const wxString owner = wxString::Format(_("Group \"%s\" of the Tiled map %s"),
                                                    wxString::FromUTF8(node.attribute("name").value()), path_);
            if (!readLayerAttributes(node, outer, owner, inner)) return false;
            stack.push_back({node.first_child(), inner});
        } else if (kind == "imagelayer") {
            warn(wxString::Format(_("The image layer \"%s\" of the Tiled map %s is left out: Yarb has no image "
                                    "layers."),
                                  wxString::FromUTF8(node.attribute("name").value()), path_));
        }
    }
    return true;
}

bool Reader::readTileLayer(const pugi::xml_node& node, const LayerAttributes& outer)
{
    // Attributes are read and cells charged to the budget before any data is decoded, so an
    // oversized layer is rejected first.
    TileLayerIn layer;
    layer.name = fromUtf8(node.attribute("name").value());
    const wxString owner = layerRef(layer.name);
    std::vector<uint32_t> gids;
    if (!readTileLayerAttributes(node, outer, owner, layer) || !readTileData(node.child("data"), layer, owner, gids) ||
        !toLocalTiles(layer, owner, gids))
        return false;
    // From here the vector holds local tile numbers + 1 rather than gids.
    layer.tiles.swap(gids);
    warnTileSize(layer, owner);
    // Objects of groups read before the first tile layer join that layer.
    if (!pending_.empty()) {
        layer.sprites.swap(pending_);
        pending_.clear();
    }
    layers_.push_back(std::move(layer));
    return true;
}

bool Reader::readTileLayerAttributes(const pugi::xml_node& node, const LayerAttributes& outer, const wxString& owner,
                                     TileLayerIn& layer)
{
    // Width and height default to the map's, each within 0 ... INT32_MAX.
    LayerAttributes attrs;
    int64_t w = 0, h = 0;
    const int64_t intMax = std::numeric_limits<int32_t>::max();
    if (!readLayerAttributes(node, outer, owner, attrs) ||
        !integerAttribute(node, "width", mapWidth_, 0, intMax, owner, w) ||
        !integerAttribute(node, "height", mapHeight_, 0, intMax, owner, h))
        return false;
    layer.visible = attrs.visible;
    layer.offsetX = attrs.offsetX;
    layer.offsetY = attrs.offsetY;
    layer.parallaxX = attrs.parallaxX;
    layer.parallaxY = attrs.parallaxY;
    layer.width = uint32_t(w);
    layer.height = uint32_t(h);
    layer.properties = readTmxProperties(node);
    return takeCells(layer.name, w, h);
}

// The gids of the older form of layer data, one <tile gid="..."/> per cell; stops at one more
// than `expected`.
bool decodeTileElements(const pugi::xml_node& data, uint64_t expected, std::vector<uint32_t>& gids, std::wstring& why)
{
    for (pugi::xml_node tile : data.children("tile")) {
        const pugi::xml_attribute g = tile.attribute("gid");
        const std::optional<int64_t> v = g ? parseTmxInteger(std::string(g.value())) : int64_t(0);
        if (!v || *v < 0 || *v > 0xFFFFFFFFll) {
            why = wxString::Format(_("\"%s\" is not a tile number"), wxString::FromUTF8(g.value())).ToStdWstring();
            return false;
        }
        gids.push_back(uint32_t(*v));
        if (gids.size() > expected) break;
    }
    return true;
}

// The gids of a layer's <data> in any encoding Tiled writes; false with the reason in `why`.
bool decodeLayerData(const pugi::xml_node& data, uint64_t expected, std::vector<uint32_t>& gids, std::wstring& why)
{
    // No encoding means the older <tile> elements; a compression attribute is read only for
    // base64.
    const std::string encoding = data.attribute("encoding").value();
    if (encoding.empty()) return decodeTileElements(data, expected, gids, why);
    if (encoding == "csv") return decodeCsvGids(data.child_value(), expected, gids, why);
    if (encoding == "base64")
        return decodeBase64Gids(data.child_value(), data.attribute("compression").value(), expected, gids, why);
    why = wxString::Format(_("the encoding \"%s\" is unknown"), wxString::FromUTF8(encoding)).ToStdWstring();
    return false;
}

bool Reader::readTileData(const pugi::xml_node& data, const TileLayerIn& layer, const wxString& owner,
                          std::vector<uint32_t>& gids)
{
    // In 64 bits, since two sizes of up to 2147483647 overflow a 32-bit product.
    const uint64_t expected = uint64_t(layer.width) * uint64_t(layer.height);
    std::wstring why;
    if (!decodeLayerData(data, expected, gids, why))
        return fail(wxString::Format(_("The tile data of layer \"%s\" in the Tiled map %s cannot be read: %s."),
                                     layer.name, path_, why));
    // The count must match exactly; a decoder stops at one past `expected`, which is enough to
    // tell that there are too many.
    if (gids.size() > expected)
        return fail(wxString::Format(_("%s holds more than the %u x %u = %llu tiles it should."), owner,
                                     layer.width, layer.height, static_cast<unsigned long long>(expected)));
    if (gids.size() < expected)
        return fail(wxString::Format(_("%s holds only %zu tiles where %u x %u = %llu are expected."), owner,
                                     gids.size(), layer.width, layer.height,
                                     static_cast<unsigned long long>(expected)));
    return true;
}

// Example with one tileset of firstGid 1 and 64 tiles: gid 5 becomes local 4 stored as 5, and gid
// 1 becomes local 0 stored as 1, marking usesFirstTile.
bool Reader::toLocalTiles(TileLayerIn& layer, const wxString& owner, std::vector<uint32_t>& gids)
{
    bool flipped = false;
    // Starts as an empty range, so the first non-empty cell always goes through resolveGid; later
    // cells of the same tileset skip the search.
    uint32_t lastFirst = 1, lastEnd = 0;  // the gid range of lastTileset, for the common case
    for (size_t i = 0; i < gids.size(); ++i) {
        const uint32_t raw = gids[i];
        flipped |= (raw & kFlipBits) != 0;
        const uint32_t gid = raw & kGidMask;
        if (gid == 0) {
            gids[i] = 0;
            continue;
        }
        uint32_t local = 0;
        if (gid >= lastFirst && gid < lastEnd) {
            local = gid - lastFirst;
        } else {
            int ts = -1;
            if (!resolveGid(gid, owner, ts, local)) return false;
            // Each layer takes its tileset from its first non-empty cell; a cell of any other
            // tileset stops the read.
            if (layer.tileset >= 0 && ts != layer.tileset)
                return fail(wxString::Format(_("%s uses tiles of two tilesets (%s and %s): a Yarb layer has one "
                                               "tileset."),
                                             owner, tilesets_[size_t(layer.tileset)].label,
                                             tilesets_[size_t(ts)].label));
            layer.tileset = ts;
            lastFirst = tilesets_[size_t(ts)].firstGid;
            lastEnd = lastFirst + tilesets_[size_t(ts)].tileCount;
        }
        // Kept one higher, so that 0 stays the empty cell; build() decides on the strip's numbers.
        gids[i] = local + 1;
        layer.usesFirstTile |= local == 0;
        // Safe to divide: gids holds width x height entries and is non-empty here, so width is
        // above 0.
        const uint32_t x = uint32_t(i % layer.width), y = uint32_t(i / layer.width);
        layer.extentW = std::max(layer.extentW, x + 1);
        layer.extentH = std::max(layer.extentH, y + 1);
    }
    if (flipped)
        warn(wxString::Format(_("%s has flipped or rotated tiles: they come in unflipped."), owner));
    return true;
}

void Reader::warnTileSize(const TileLayerIn& layer, const wxString& owner)
{
    // Compares the tileset's tile size with the map's grid; only the width goes into the message.
    if (layer.tileset < 0 || fromYarb_) return;  // a map Yarb wrote has already told its user
    const TiledTileset& ts = tilesets_[size_t(layer.tileset)];
    if (tileWidth_ > 0 && tileHeight_ > 0 && (ts.tileWidth != tileWidth_ || ts.tileHeight != tileHeight_))
        warn(wxString::Format(_("%s has tiles of %d pixels on a grid of %lld x %lld pixels: in Yarb its tiles "
                                "lie %d pixels apart."),
                              owner, ts.tileWidth, static_cast<long long>(tileWidth_),
                              static_cast<long long>(tileHeight_), ts.tileWidth));
}

// Objects without a type or class are counted and skipped; the others become SpriteIn, which join
// a tile layer only after the whole group has been read.
bool Reader::readObjectGroup(const pugi::xml_node& node)
{
    const std::wstring groupName = fromUtf8(node.attribute("name").value());
    const wxString owner = wxString::Format(_("Object group \"%s\" of the Tiled map %s"), groupName, path_);
    std::vector<SpriteIn> sprites;
    int untyped = 0;
    for (pugi::xml_node obj : node.children("object")) {
        std::wstring type = fromUtf8(obj.attribute("type").value());
        // A non-empty type wins; class is read only when type is empty or missing.
        if (type.empty()) type = fromUtf8(obj.attribute("class").value());
        if (type.empty()) {
            ++untyped;
            continue;
        }
        SpriteIn s;
        s.type = type;
        s.name = fromUtf8(obj.attribute("name").value());
        double x = 0, y = 0, rotation = 0;
        if (!realAttribute(obj, "x", 0, owner, x) || !realAttribute(obj, "y", 0, owner, y) ||
            !realAttribute(obj, "rotation", 0, owner, rotation))
            return false;
        int64_t gid = 0;
        // The full 32-bit range is allowed so that the flip flags can be seen and masked.
        if (!integerAttribute(obj, "gid", 0, 0, 0xFFFFFFFFll, owner, gid)) return false;
        // A tile object is as large as its tile unless it says otherwise.
        double tileW = 0, tileH = 0;
        if ((uint32_t(gid) & kGidMask) != 0) {
            if (!resolveGid(uint32_t(gid) & kGidMask, owner, s.tileset, s.frame, true)) return false;
            const TiledTileset& ts = tilesets_[size_t(s.tileset)];
            const TiledTileset::CollectionTile* image = ts.collectionTile(s.frame);
            // A collection tile with a positive size of its own uses it; otherwise the tileset's
            // tile size applies.
            tileW = image && image->width > 0 ? image->width : ts.tileWidth;
            tileH = image && image->height > 0 ? image->height : ts.tileHeight;
        }
        double width = 0, height = 0;
        if (!realAttribute(obj, "width", tileW, owner, width) || !realAttribute(obj, "height", tileH, owner, height))
            return false;
        // For example, a tile object at y 64 and 16 high ends at y 48.
        if (s.tileset >= 0) y -= height;  // a tile object stands on its bottom-left corner
        s.x = toInt32(x);
        s.y = toInt32(y);
        s.width = toInt32(width);
        s.height = toInt32(height);
        if (rotation != 0) leftOut_.insert(int(ObjectDetail::rotation));
        if (uint32_t(gid) & kFlipBits) leftOut_.insert(int(ObjectDetail::flips));
        if (obj.attribute("template")) leftOut_.insert(int(ObjectDetail::templates));
        // Only the exact text "0" counts as hidden.
        if (std::strcmp(obj.attribute("visible").value(), "0") == 0) leftOut_.insert(int(ObjectDetail::hidden));
        for (const auto& [element, detail] : kShapes)
            if (obj.child(element)) leftOut_.insert(int(detail));
        for (pugi::xml_node props : obj.children("properties")) {
            for (pugi::xml_node p : props.children("property")) {
                const std::string name = p.attribute("name").value();
                const std::wstring text = tmxPropertyText(p);
                // Held as typeIndex and not copied into the sprite's properties.
                if (name == tmxprop::objectType) {
                    s.typeIndex = parseTmxInteger(text);
                    continue;
                }
                // The object's own name and size are kept under these; its attributes say them.
                const std::wstring wname = fromUtf8(name.c_str());
                if (wname == spriteprop::name || wname == spriteprop::width || wname == spriteprop::height) continue;
                // The values of a map Yarb wrote are the code its user typed.
                s.properties[wname] =
                    fromYarb_ ? text : propertyAsCode(p.attribute("type").value(), text);
            }
        }
        sprites.push_back(std::move(s));
    }
    if (untyped > 0)
        warn(wxString::Format(_("%s has %d objects without a type: they are left out."), owner, untyped));
    // The objects belong to the tile layer below the group; with none yet, to the next one.
    std::vector<SpriteIn>& target = layers_.empty() ? pending_ : layers_.back().sprites;
    // Only the first such group names the layer.
    if (layers_.empty() && pendingName_.empty()) pendingName_ = groupName;
    for (SpriteIn& s : sprites) target.push_back(std::move(s));
    return true;
}

// A layer with tiles takes its tileset's strip path here, and convertStrips sets it again after
// making strips.
void Reader::chooseTilesets()
{
    for (TileLayerIn& layer : layers_) {
        if (layer.tileset >= 0) {
            layer.tilesetPath = tilesets_[size_t(layer.tileset)].stripPath;
            continue;
        }
        // A layer without tiles keeps the tileset a Yarb-written map names; a layer of another
        // editor's map gets the first tileset Yarb can use, so it can be painted on.
        if (std::optional<std::wstring> p = fileProperty(layer.properties, tmxprop::layerTileset)) {
            layer.tilesetPath = *p;
        } else if (!fromYarb_) {
            for (size_t i = 0; i < tilesets_.size(); ++i) {
                // unusable() with its default argument is the check for layer use; the chosen
                // tileset joins used_ so convertStrips makes its strip.
                if (tilesets_[i].tileCount > 0 && tilesets_[i].unusable().empty()) {
                    layer.tileset = int(i);
                    used_.insert(int(i));
                    break;
                }
            }
        }
    }
}

void Reader::shiftStrips()
{
    // Yarb never draws tile 0: where another editor's layer uses its tileset's first tile, the
    // tileset's strip gets a transparent tile in front, for every layer and sprite that uses it.
    // The numbers of a map Yarb wrote are Yarb's already.
    if (fromYarb_) return;
    for (const TileLayerIn& layer : layers_)
        if (layer.usesFirstTile) tilesets_[size_t(layer.tileset)].shifted = true;
}

// Collections and strips that need no lead tile are used as they are; any other used tileset is
// loaded, cut into a row and kept in the document under a free name beside the map.
bool Reader::convertStrips(YarbMap& doc)
{
    for (int i : used_) {
        TiledTileset& ts = tilesets_[size_t(i)];
        if (ts.isCollection() || (ts.isStrip() && !ts.shifted)) continue;
        std::wstring why;
        if (!ts.loadImage(budget_, why)) {
            // A tileset that is not already a strip has to be cut, so losing its image ends the
            // read; a strip only loses its lead tile.
            if (!ts.isStrip()) return fail(why);
            // Without its pixels the strip keeps its numbers; the layer reports the image.
            warn(wxString::Format(_("The tileset %s of the Tiled map %s is used from its first tile, but its image %s "
                                    "cannot be read: the cells of that tile come in as tile 0, which Yarb does not "
                                    "draw."),
                                  ts.label, path_, ts.imagePath));
            // With shifted cleared, buildLayer subtracts 1 from the layer's numbers and
            // makeObjectType adds nothing to frames.
            ts.shifted = false;
            continue;
        }
        std::string png;
        ConvertedImage strip;
        // The picture is decoded from the encoded PNG, so it matches the bytes that are to be
        // written.
        if (!encodePng(ts.cutStrip(), png) || !decodeImage(png, strip.picture))
            return fail(wxString::Format(_("The tiles of the tileset %s cannot be put in a row."), ts.label));
        // The strip stays in the document until something needs it on disk; it is to go beside
        // the map, under a name no other file has. A strip made before from the same tiles is
        // used again.
        const std::wstring name = wxFileName(ts.imagePath).GetName().ToStdWstring();
        // The image name is cut so that it, plus the longest suffix, fits in one file name.
        const std::wstring base = folder_ + shortenedName(name, kMaxNameBytes - kStripSuffixBytes) + L"-strip";
        std::wstring target;
        // Tries "<name>-strip.png", then "-strip-2.png" and so on; the loop ends once a name is
        // settled.
        for (int n = 1; n < 10000 && target.empty(); ++n) {
            const std::wstring candidate = base + (n == 1 ? std::wstring() : L"-" + std::to_wstring(n)) + L".png";
            if (const ConvertedImage* held = doc.convertedImages.find(candidate)) {
                // A strip held under this name with other bytes leaves the name taken, and the
                // search moves on.
                if (held->png == png) target = candidate;
                continue;
            }
            struct stat st;
            // lstat counts any entry as taken, a link included; it is reused only when fileHolds
            // finds it holds these exact bytes.
            if (::lstat(toFsPath(candidate).c_str(), &st) == 0) {
                if (fileHolds(candidate, png)) target = candidate;
                continue;
            }
            target = candidate;
            strip.path = candidate;
            // png is moved only here, and target is set alongside, so the loop ends before png
            // could be read again.
            strip.png = std::move(png);
            doc.convertedImages.add(std::move(strip));
        }
        if (target.empty())
            return fail(wxString::Format(_("No free file name for the strip of the tileset %s."), ts.label));
        ts.stripPath = target;
    }
    // Now every layer with tiles points at its final strip, the new one or the tileset's own.
    for (TileLayerIn& layer : layers_)
        if (layer.tileset >= 0) layer.tilesetPath = tilesets_[size_t(layer.tileset)].stripPath;
    return true;
}

// A missing property is silent; one that does not parse or is out of range is warned about and
// left out.
std::optional<int64_t> Reader::intProperty(const TmxPropertyMap& props, const char* name, int64_t min, int64_t max)
{
    const auto it = props.find(name);
    if (it == props.end()) return std::nullopt;
    const std::optional<int64_t> v = parseTmxInteger(it->second);
    if (v && *v >= min && *v <= max) return v;
    warn(wxString::Format(_("The property %s of the Tiled map %s is \"%s\", which is not a whole number from %lld to "
                            "%lld: it is left out."),
                          name, path_, it->second, static_cast<long long>(min), static_cast<long long>(max)));
    return std::nullopt;
}

// Only "true", "1", "false" and "0" are accepted, exactly as written.
std::optional<bool> Reader::boolProperty(const TmxPropertyMap& props, const char* name)
{
    const auto it = props.find(name);
    if (it == props.end()) return std::nullopt;
    if (it->second == L"true" || it->second == L"1") return true;
    if (it->second == L"false" || it->second == L"0") return false;
    warn(wxString::Format(_("The property %s of the Tiled map %s is \"%s\", which is neither true nor false: it is "
                            "left out."),
                          name, path_, it->second));
    return std::nullopt;
}

void Reader::build(YarbMap& doc)
{
    // Yarb types come first so that their positions in yarbTypes_ are the ones objects give as
    // typeIndex.
    buildYarbTypes(doc);

    // Other objects name their type; a type not in the map is made, with the image of the first
    // tile object of that type.
    for (SpriteType& t : doc.spriteTypeList.types) typeNamed_.emplace(t.name, &t);
    // Pointers into layers_ stay valid because layers_ does not change after this point; emplace
    // keeps the first tile object of each type.
    for (const TileLayerIn& layer : layers_)
        for (const SpriteIn& s : layer.sprites)
            if (s.tileset >= 0) imageOf_.emplace(s.type, &s);

    // Layers: Yarb lists them top first, each under a name of its own.
    LayerNames names(doc.layerList);
    // Counts down while the loop goes top first, so an unnamed top layer of three becomes "Layer
    // 3".
    size_t number = layers_.size();
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it, --number) {
        const std::wstring name =
            names.take(it->name.empty() ? wxString::Format(_("Layer %zu"), number).ToStdWstring() : it->name);
        doc.layerList.layers.push_back(buildLayer(doc, *it, name));
    }

    // After the layers, since the base tileset can fall back to the first layer that has one.
    buildMapSettings(doc);
    buildImportExport(doc.importExport);
    buildCustomStuff(doc);
    doc.layerList.updateBounds();
    doc.spriteTypeList.updateStripSize();
}

void Reader::buildYarbTypes(YarbMap& doc)
{
    // Sprite types kept by a Yarb-written map, in their order: yarb.type.<index>.<field>.
    const TmxPropertyMap& props = mapProperties_;
    // Indices sort numerically in the map, so types are added in ascending index and a type's
    // position in yarbTypes_ is its rank among the indices.
    std::map<int64_t, std::map<std::string, std::wstring>> typeFields;
    const std::string prefix = tmxprop::typePrefix;
    for (const auto& [name, value] : props) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t dot = name.find('.', prefix.size());
        // A name without a dot after the prefix, or with an index that is not a whole number, is
        // skipped, so substr never starts at npos.
        const std::optional<int64_t> index =
            dot == std::string::npos ? std::nullopt : parseTmxInteger(name.substr(prefix.size(), dot - prefix.size()));
        if (index) typeFields[*index][name.substr(dot + 1)] = value;
    }
    for (auto& [index, fields] : typeFields) {
        SpriteType* t = doc.spriteTypeList.addType();
        // operator[] yields an empty value for a missing field.
        t->name = fields[tmxprop::typeName];
        t->createCode = fields[tmxprop::typeCreateCode];
        const std::string frameName = prefix + std::to_string(index) + "." + tmxprop::typeFrame;
        // Read again under its full name so that a bad value is warned about and the frame falls
        // back to 0.
        const std::optional<int64_t> frame = intProperty(props, frameName.c_str(), i32min, i32max);
        const std::wstring image = resolveTiledPath(folder_, fields[tmxprop::typeImage]);
        // Like a map file: a missing image is reported and the type keeps its path and frame.
        t->imgPath.set(image);
        t->tileIndex = frame ? int32_t(*frame) : 0;
        if (!image.empty()) t->loadFrom(t->tileIndex, image, budget_);
        yarbTypes_.push_back(t);
    }
}

// Example: with two Yarb types named "Enemy" at positions 0 and 1, an object with typeIndex 1 gets
// the second, while one without an index gets the first of that name held in typeNamed_.
SpriteType* Reader::typeFor(YarbMap& doc, const SpriteIn& s)
{
    if (s.typeIndex && *s.typeIndex >= 0 && size_t(*s.typeIndex) < yarbTypes_.size() &&
        yarbTypes_[size_t(*s.typeIndex)]->name == s.type)
        return yarbTypes_[size_t(*s.typeIndex)];
    const auto found = typeNamed_.find(s.type);
    if (found != typeNamed_.end()) return found->second;
    SpriteType* t = makeObjectType(doc, s.type);
    typeNamed_.emplace(s.type, t);
    return t;
}

SpriteType* Reader::makeObjectType(YarbMap& doc, const std::wstring& name)
{
    SpriteType* t = doc.spriteTypeList.addType();
    t->name = name;
    // The class becomes code only when it is a class name.
    if (isDottedClassName(actionScriptRules(), name)) {
        t->createCode = L"%OBJ% = new " + name + L"(%X%, %Y%);";
    } else {
        // The generated code's FlxSprite takes its graphic first.
        t->createCode = L"%OBJ% = new FlxSprite(null, %X%, %Y%);";
        warn(wxString::Format(_("The object class \"%s\" of the Tiled map %s is no class name: its sprites are "
                                "made as FlxSprite."),
                              name, path_));
    }
    const auto image = imageOf_.find(name);
    if (image != imageOf_.end()) {
        // A tile of a collection is a single image; any other a frame of the tileset's strip.
        const TiledTileset& ts = tilesets_[size_t(image->second->tileset)];
        const uint32_t frame = image->second->frame;
        const TiledTileset::CollectionTile* single = ts.collectionTile(frame);
        const std::wstring path = single ? single->path : ts.stripPath;
        t->imgPath.set(path);
        // Frame 0 of a strip that got a lead tile becomes tileIndex 1; a collection image is
        // whole, marked by -1.
        t->tileIndex = single ? -1 : int32_t(frame + (ts.shifted ? 1 : 0));
        t->loadFrom(t->tileIndex, path, budget_);
    }
    return t;
}

std::unique_ptr<Layer> Reader::buildLayer(YarbMap& doc, TileLayerIn& in, const std::wstring& name)
{
    // A Yarb-written layer was padded to the map's size; cells painted beyond its own size in
    // Tiled are kept.
    uint32_t w = in.width, h = in.height;
    if (const std::optional<int64_t> own = intProperty(in.properties, tmxprop::layerWidth, 0, u32max))
        w = std::max(std::min(uint32_t(*own), in.width), in.extentW);
    if (const std::optional<int64_t> own = intProperty(in.properties, tmxprop::layerHeight, 0, u32max))
        h = std::max(std::min(uint32_t(*own), in.height), in.extentH);
    auto layer = std::make_unique<Layer>(w, h);
    // Cells hold local + 1; on a shifted strip that number is already the strip's index, and
    // otherwise 1 is taken off, so local 3, stored as 4, becomes 4 or 3.
    const uint32_t below = in.tileset >= 0 && tilesets_[size_t(in.tileset)].shifted ? 0 : 1;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // Indexed with in.width because w never exceeds it: the smaller of the property and
            // in.width, raised at most to the extent inside the layer.
            const uint32_t v = in.tiles[size_t(y) * in.width + x];
            layer->matrix.array[size_t(y) * w + x].tile = v ? v - below : 0;
        }
    }
    // Swapping with an empty vector frees the source cells now that the Yarb layer has them.
    std::vector<uint32_t>().swap(in.tiles);  // no more than one layer is held twice
    layer->name = name;
    if (!in.tilesetPath.empty()) {
        layer->tileset.path.set(in.tilesetPath);
        layer->tileset.loadFrom(in.tilesetPath, budget_);  // a missing image is reported; the path stays
    }
    // Without the properties, both the first visible and the first collidable tile are 1.
    layer->firstVisible = uint32_t(intProperty(in.properties, tmxprop::firstVisible, 0, u32max).value_or(1));
    layer->firstCollidable = uint32_t(intProperty(in.properties, tmxprop::firstCollidable, 0, u32max).value_or(1));
    layer->isMain = boolProperty(in.properties, tmxprop::mainLayer).value_or(false);
    readTerrainProperties(in.properties, *layer, path_, warnings_);
    layer->hidden = !in.visible;
    layer->pxOffsetX = toInt32(in.offsetX);
    layer->pxOffsetY = toInt32(in.offsetY);
    // Parallax becomes a percentage: 0.5 gives 50.
    layer->scrollFactorX = toInt32(in.parallaxX * 100);
    layer->scrollFactorY = toInt32(in.parallaxY * 100);
    addSprites(doc, *layer, in);
    layer->updateNames();
    return layer;
}

// The object's properties are copied first, then its name and size are added as sprite properties.
void Reader::addSprites(YarbMap& doc, Layer& layer, const TileLayerIn& in)
{
    for (const SpriteIn& s : in.sprites) {
        SpriteType* type = typeFor(doc, s);
        PropertyMap& props = layer.addSprite(type, s.x, s.y)->properties;
        props = s.properties;
        if (!s.name.empty()) props[spriteprop::name] = s.name;
        // The size is kept where it is not the type's image size, which a Tiled map export
        // writes for sprites without one of their own.
        const bool imageSize = type->image.isOk() ? s.width == type->image.width() && s.height == type->image.height()
                                                  : s.width == 0 && s.height == 0;
        if (!imageSize) {
            props[spriteprop::width] = std::to_wstring(s.width);
            props[spriteprop::height] = std::to_wstring(s.height);
        }
    }
}

void Reader::buildMapSettings(YarbMap& doc)
{
    const TmxPropertyMap& props = mapProperties_;
    MapSettings& m = doc.map;
    // Without the property the map takes the file's name without its extension.
    m.name = property(props, tmxprop::name).value_or(wxFileName(path_).GetName().ToStdWstring());
    m.updateNames();
    // Without the property the base size is the map's size in tiles, capped to int32_t.
    m.baseWidth = int32_t(intProperty(props, tmxprop::baseWidth, i32min, i32max).value_or(std::min(mapWidth_, i32max)));
    m.baseHeight =
        int32_t(intProperty(props, tmxprop::baseHeight, i32min, i32max).value_or(std::min(mapHeight_, i32max)));
    if (std::optional<std::wstring> p = fileProperty(props, tmxprop::baseTileset)) {
        m.baseTileset.set(*p);
    } else if (!fromYarb_) {
        // New layers get the tileset of the top layer that has one.
        for (const auto& layer : doc.layerList.layers) {
            if (!layer->tileset.path.empty()) {
                m.baseTileset = layer->tileset.path;
                break;
            }
        }
    }
    // Each screen size keeps the map's current value when its property is missing.
    m.screenPxWidth = uint32_t(intProperty(props, tmxprop::screenWidth, 0, u32max).value_or(m.screenPxWidth));
    m.screenPxHeight = uint32_t(intProperty(props, tmxprop::screenHeight, 0, u32max).value_or(m.screenPxHeight));
    if (!background_.empty()) {
        std::string c = background_;
        if (c[0] == '#') c.erase(0, 1);
        // Six or eight hex digits; of eight, Tiled's leading alpha byte is dropped because only
        // the low three bytes are used, so "#ff336699" gives red 0x33, green 0x66, blue 0x99.
        if ((c.size() == 6 || c.size() == 8) && c.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            const uint32_t v = uint32_t(std::stoul(c, nullptr, 16));
            m.bgColor = Color8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        } else {
            warn(wxString::Format(_("The background colour \"%s\" of the Tiled map %s is not a colour: it is left "
                                    "out."),
                                  wxString::FromUTF8(background_), path_));
        }
    }
}

// Each setting keeps its current value when its property is missing; file properties are resolved
// against the map's folder.
void Reader::buildImportExport(ImportExport& ie)
{
    const TmxPropertyMap& props = mapProperties_;
    if (std::optional<std::wstring> p = fileProperty(props, tmxprop::csvDir)) ie.csvDirPath.set(*p);
    if (std::optional<std::wstring> p = fileProperty(props, tmxprop::as3Dir)) ie.as3DirPath.set(*p);
    ie.package = property(props, tmxprop::package).value_or(ie.package);
    ie.useBaseClass = boolProperty(props, tmxprop::useBaseClass).value_or(ie.useBaseClass);
    ie.baseClassName = property(props, tmxprop::baseClassName).value_or(ie.baseClassName);
    ie.csvFilenameFormat = property(props, tmxprop::csvFilenameFormat).value_or(ie.csvFilenameFormat);
    ie.as3FilenameFormat = property(props, tmxprop::as3FilenameFormat).value_or(ie.as3FilenameFormat);
    if (std::optional<std::wstring> p = fileProperty(props, tmxprop::haxeDir)) ie.haxeDirPath.set(*p);
    ie.haxePackage = property(props, tmxprop::haxePackage).value_or(ie.haxePackage);
    if (std::optional<std::wstring> p = fileProperty(props, tmxprop::haxeGameDir)) ie.haxeGameDirPath.set(*p);
    ie.haxeEmbedTileData = boolProperty(props, tmxprop::haxeEmbedTileData).value_or(ie.haxeEmbedTileData);
}

void Reader::buildCustomStuff(YarbMap& doc)
{
    const TmxPropertyMap& props = mapProperties_;
    // Custom code is emptied when the map has none, and every property under the value prefix
    // becomes a custom value named by the rest of its name.
    doc.customCode = property(props, tmxprop::customCode).value_or(L"");
    const std::string valuePrefix = tmxprop::valuePrefix;
    for (const auto& [name, value] : props)
        if (name.compare(0, valuePrefix.size(), valuePrefix) == 0)
            doc.customValues[fromUtf8(name.c_str() + valuePrefix.size())] = value;
    // Defaults to 1 when missing or out of range.
    doc.uidCounter = uint32_t(intProperty(props, tmxprop::fillCounter, 0, u32max).value_or(1));
}

}  // namespace

bool readTmx(const std::wstring& path, YarbMap& doc)
{
    wxFileName fn(path);
    // Made absolute, so that folder_, resolved property paths and strip names are all absolute.
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    Reader reader(fn.GetFullPath().ToStdWstring());
    // Only running out of memory is caught here; the reader's other errors come back as false
    // through fail.
    try {
        return reader.run(doc);
    } catch (const std::bad_alloc&) {
        wxLogError(_("Not enough memory to read the Tiled map %s."), fn.GetFullPath());
        return false;
    }
}
