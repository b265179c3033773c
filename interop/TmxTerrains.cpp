/*
 * Converts a layer's terrains and its terrain cells to flat Tiled layer properties and back.
 * Writing emits "Let the game auto-tile", then each terrain's four fields under its index, then
 * every run of terrain cells in one space-separated property. Reading first groups the
 * `yarb.terrain.` properties by index and builds the terrain list, keeping a placeholder for each
 * missing or damaged terrain. It then parses the runs against that full list, and only at the end
 * removes the damaged terrains and their cells. Each problem becomes a wording in `warnings`, and
 * the tiles are never touched.
 */
#include "interop/TmxTerrains.h"

#include <limits>
#include <map>
#include <optional>

#include <wx/intl.h>

#include "model/Layer.h"

namespace {

// Each terrain field's key is kTerrainPrefix, its index, a dot and the field's name, e.g.
// "yarb.terrain.0.layout".
constexpr const char* kLetGameAutoTile = "yarb.letGameAutoTile";
constexpr const char* kTerrainPrefix = "yarb.terrain.";
constexpr const char* kTerrainCells = "yarb.terrainCells";
constexpr const char* kName = "name";
constexpr const char* kLayout = "layout";
constexpr const char* kFirstTile = "firstTile";
constexpr const char* kEdge = "edge";

// An entry's position is its enum value, so writing indexes these arrays by the enum and reading
// turns indexOf's result straight back into it.
const wchar_t* const kLayouts[] = {L"AUTO", L"ALT", L"FULL"};  // in the order of TerrainLayout
const wchar_t* const kEdges[] = {L"filled", L"empty"};         // in the order of TerrainEdge

// Only exact, case-sensitive matches count: "auto" or " AUTO" gives nullopt, which the caller
// reports as damaged.
template <size_t N>
std::optional<uint32_t> indexOf(const wchar_t* const (&names)[N], const std::wstring& text)
{
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return uint32_t(i);
    return std::nullopt;
}

// The runs of "row,column,length,terrain" items; false at the first item that does not fit the
// layer's grid, its terrains or the order of runs, which `bad` then holds.
bool readRuns(const std::wstring& text, uint32_t terrains, Layer& layer, std::wstring& bad)
{
    TerrainCells cells;
    size_t pos = 0;
    while (pos < text.size()) {
        // Items are split on single spaces; two spaces in a row make an empty item, which is
        // skipped below.
        const size_t end = std::min(text.find(L' ', pos), text.size());
        bad = text.substr(pos, end - pos);
        // On the last item `pos` goes one past the end, which ends the loop.
        pos = end + 1;
        if (bad.empty()) continue;
        int64_t v[4];
        size_t field = 0, from = 0;
        // Reads up to four comma-separated fields, each a non-negative integer that fits uint32_t.
        // After the fourth field of "2,0,3,1", `from` is one past the end.
        for (; field < 4 && from <= bad.size(); ++field) {
            const size_t comma = std::min(bad.find(L',', from), bad.size());
            const std::optional<int64_t> n = parseTmxInteger(bad.substr(from, comma - from));
            if (!n || *n < 0 || *n > std::numeric_limits<uint32_t>::max()) return false;
            v[field] = *n;
            from = comma + 1;
        }
        // "2,0,3" stops with three fields, and "2,0,3,1,9" still has text left (`from` not past
        // the end): both are refused.
        if (field < 4 || from <= bad.size()) return false;
        // v[0] is the row; the Run holds column, length and terrain.
        const TerrainCells::Run run{uint32_t(v[1]), uint32_t(v[2]), uint32_t(v[3])};
        // The run must lie inside the grid and name an existing terrain. appendRun refuses a run
        // out of order, e.g. one that comes before or overlaps the previous run of its row.
        if (v[0] >= layer.matrix.height || run.end() > layer.matrix.width || run.terrain >= terrains ||
            !cells.appendRun(uint32_t(v[0]), run))
            return false;
    }
    // The cells are replaced only when every item is accepted; a refused string leaves the layer's
    // cells as they were.
    layer.terrainCells = std::move(cells);
    return true;
}

}  // namespace

void writeTerrainProperties(const Layer& layer, TmxPropertyWriter& properties)
{
    // A layer without terrains gets none of these properties.
    if (!usesTerrains(layer)) return;
    properties.addBool(kLetGameAutoTile, layer.letGameAutoTile);
    for (size_t i = 0; i < layer.terrains.size(); ++i) {
        const Terrain& t = layer.terrains[i];
        const std::string prefix = kTerrainPrefix + std::to_string(i) + ".";
        properties.add(prefix + kName, t.name);
        // A layout the enum does not know is written as AUTO, index 0.
        properties.add(prefix + kLayout, kLayouts[isKnownLayout(uint32_t(t.layout)) ? uint32_t(t.layout) : 0]);
        properties.addInt(prefix + kFirstTile, t.firstTile);
        properties.add(prefix + kEdge, kEdges[t.edge == TerrainEdge::empty ? 1 : 0]);
    }
    const TerrainCells& cells = layer.terrainCells;
    // With no cells, the runs property is left out, and reading then keeps the layer's cells as
    // they are.
    if (cells.empty()) return;
    std::string runs;
    // Runs go row by row and, within a row, in the order the row holds them, which is the order
    // appendRun accepts again on reading.
    for (uint32_t y = 0; y < cells.rowCount(); ++y) {
        for (const TerrainCells::Run& r : cells.row(y)) {
            if (!runs.empty()) runs += ' ';
            runs += std::to_string(y) + ',' + std::to_string(r.x) + ',' + std::to_string(r.length) + ',' +
                    std::to_string(r.terrain);
        }
    }
    properties.add(kTerrainCells, std::wstring(runs.begin(), runs.end()));
}

void readTerrainProperties(const TmxPropertyMap& properties, Layer& layer, const wxString& mapPath,
                           std::vector<wxString>& warnings)
{
    const auto damaged = [&](const std::string& name, const std::wstring& value, const wxString& expected,
                             const wxString& outcome) {
        warnings.push_back(wxString::Format(_("The property %s of the layer \"%s\" of the Tiled map %s is \"%s\", "
                                              "which is not %s: %s"),
                                            name, layer.name, mapPath, value, expected, outcome));
    };
    // Only the exact words "true" and "false" are taken; anything else leaves the layer's value as
    // it was.
    if (const auto it = properties.find(kLetGameAutoTile); it != properties.end()) {
        if (it->second == L"true" || it->second == L"false")
            layer.letGameAutoTile = it->second == L"true";
        else
            damaged(kLetGameAutoTile, it->second, _("true or false"), _("the layer is exported as painted."));
    }

    // Every terrain's fields by its index; the indices run from 0 without a gap.
    const std::string prefix = kTerrainPrefix;
    std::map<int64_t, std::map<std::string, std::wstring>> fields;
    // The property map is ordered, so every key with the prefix sits together from lower_bound on.
    // The scan stops at the first key without it.
    for (auto it = properties.lower_bound(prefix); it != properties.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        // In "yarb.terrain.12.name" the dot after the prefix splits the index 12 from the field
        // "name". A key without that dot, or with an index that is no number or is 1000000 or
        // more, is ignored.
        const size_t dot = it->first.find('.', prefix.size());
        const std::optional<int64_t> index =
            dot == std::string::npos ? std::nullopt : parseTmxInteger(it->first.substr(prefix.size(), dot - prefix.size()));
        if (index && *index >= 0 && *index < 1000000) fields[*index][it->first.substr(dot + 1)] = it->second;
    }
    const wxString leftOut = _("the terrain is left out and its cells keep their tiles.");
    std::vector<uint32_t> broken;
    int64_t expectedIndex = 0;
    // `fields` is ordered by index, so terrains are appended in index order. Their position in
    // layer.terrains then equals their index, which is what the runs refer to.
    for (auto& [index, f] : fields) {
        // A missing index leaves a terrain without fields, whose cells keep their tiles.
        for (; expectedIndex < index; ++expectedIndex) {
            layer.terrains.emplace_back();
            broken.push_back(uint32_t(expectedIndex));
            const std::string name = prefix + std::to_string(expectedIndex) + "." + kLayout;
            damaged(name, L"", _("AUTO, ALT or FULL"), leftOut);
        }
        ++expectedIndex;
        Terrain& t = layer.terrains.emplace_back();
        const std::string at = prefix + std::to_string(index) + ".";
        t.name = f[kName];
        const std::optional<uint32_t> layout = indexOf(kLayouts, f[kLayout]);
        const std::optional<int64_t> first = parseTmxInteger(f[kFirstTile]);
        const bool firstOk = first && *first >= 0 && *first <= std::numeric_limits<uint32_t>::max();
        const std::optional<uint32_t> edge = indexOf(kEdges, f[kEdge]);
        // Only the first damaged field of a terrain is reported, though all three are checked.
        if (!layout) damaged(at + kLayout, f[kLayout], _("AUTO, ALT or FULL"), leftOut);
        else if (!firstOk) damaged(at + kFirstTile, f[kFirstTile], _("a tile number from 0 to 4294967295"), leftOut);
        else if (!edge) damaged(at + kEdge, f[kEdge], _("filled or empty"), leftOut);
        // The broken terrain stays in the list for now, so that the runs' terrain numbers still
        // line up.
        if (!layout || !firstOk || !edge) {
            broken.push_back(uint32_t(index));
            continue;
        }
        t.layout = TerrainLayout(*layout);
        t.firstTile = uint32_t(*first);
        t.edge = TerrainEdge(*edge);
    }

    if (const auto it = properties.find(kTerrainCells); it != properties.end()) {
        std::wstring bad;
        // The terrain count includes the broken terrains, so a run naming one is accepted, and its
        // cells are dropped with it below.
        if (!readRuns(it->second, uint32_t(layer.terrains.size()), layer, bad))
            damaged(kTerrainCells, bad, _("a run \"row,column,length,terrain\" of the layer's cells after the one "
                                          "before it"),
                    _("its cells keep their tiles and belong to no terrain."));
    }
    // Removed from the highest index down, so each erase leaves the lower indices still in
    // `broken` pointing at the same terrains.
    for (auto it = broken.rbegin(); it != broken.rend(); ++it) {
        layer.terrainCells.removeTerrain(*it);
        layer.terrains.erase(layer.terrains.begin() + *it);
    }
}
