/*
 * Turns editor actions into undo steps on the document's history. Each function checks its input
 * and the document budget, builds one step or several, and adds them to the history, which applies
 * them. Edits made of several steps open an UndoHistory::Group, add the steps in the order they
 * must apply, and then commit the group under one label. commit drops a step that reports no
 * change, and many functions return its answer. Stroke, BlockMove and TerrainStroke keep a group
 * open across calls, so several calls form one entry.
 */
#include "history/DocumentEdits.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "export/LayerCsv.h"
#include "history/AddRemoveLayerStep.h"
#include "history/AddRemoveSpriteStep.h"
#include "history/AddRemoveSpriteTypeStep.h"
#include "history/CustomValuesStep.h"
#include "history/FloodFillStep.h"
#include "history/FloodRegion.h"
#include "history/LayerSettingsStep.h"
#include "history/MapSettingsStep.h"
#include "history/ModifySpriteTypeStep.h"
#include "history/MoveLayerStep.h"
#include "history/PaintStep.h"
#include "history/ReplaceGridStep.h"
#include "history/ReplaceSpriteTypesStep.h"
#include "history/ReplaceTilesStep.h"
#include "history/RetileStep.h"
#include "history/SpritePropertiesStep.h"
#include "history/TerrainPaintStep.h"
#include "history/UndoHistory.h"
#include "history/WriteCellsStep.h"
#include "model/DocumentBudget.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"
#include "model/TileBrush.h"

namespace documentEdits {

namespace {

// Steps that change nothing saved are neither made nor kept: a step that replaces objects
// (sprite types) must not be applied and then dropped while older steps point to the old ones.
bool commit(Target st, std::unique_ptr<UndoStep> step)
{
    // A step that changes nothing is destroyed unapplied; the return value tells the caller
    // whether the history grew.
    if (!step->changesSomething()) return false;
    st.history.addAction(std::move(step));
    return true;
}

LayerList& layers(Target st)
{
    return st.map.layerList;
}

WriteCellsStep::EmptyCells emptyCells(bool whole)
{
    // With whole set, the block's empty cells are written as well; otherwise the cells under them
    // keep their tiles.
    return whole ? WriteCellsStep::EmptyCells::write : WriteCellsStep::EmptyCells::keepUnder;
}

// The bucket in the modes that draw each cell from the brush: the region of the plain bucket,
// each cell drawn at random or taken from the pattern repeated from the layer's origin. The
// written cells are kept in the step, so Redo writes the same ones.
bool fillFromBrush(Target st, Layer& layer, int64_t column, int64_t row, TileMode tileMode, std::mt19937& random)
{
    const FloodRegion region = FloodRegion::of(layer.matrix, column, row);
    if (region.bounds.empty()) return false;
    TileBrush brush(layer, tileMode, random);
    const CellRect& b = region.bounds;
    // The whole bounding rectangle is copied. Cells outside the region keep these values, so the
    // step rewrites them unchanged.
    std::vector<TileInfo> cells = TileBlock::copyOf(layer, b).cells;
    uint32_t& counter = st.map.uidCounter;
    const uint32_t before = counter;
    // Zero is skipped as a uid. With the counter at 0, the fill takes uid 1 and leaves the counter
    // at 2; at 7, it takes 7 and leaves 8.
    if (counter == 0) counter = 1;
    const uint32_t uid = counter++;
    bool changes = false;
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            if (!region.inside[size_t(y) * b.width + x]) continue;
            TileInfo& cell = cells[size_t(y) * b.width + x];
            // The brush gets grid coordinates, so the pattern lines up with the layer's origin
            // rather than with the region's corner.
            TileInfo value = brush.fill(uint32_t(b.x + x), uint32_t(b.y + y));
            value.uid = uid;
            // Only tile and pattern are compared, so the new uid alone does not count as a change;
            // once one cell differs, the test stops.
            if (!changes) changes = !cell.equals(value, TileInfo::compareTile | TileInfo::comparePattern);
            cell = value;
        }
    }
    if (!changes) {
        counter = before;  // nothing to fill: no fill uid is used up
        return false;
    }
    auto step = std::make_unique<WriteCellsStep>(&layer, b, std::move(cells), _("bucket"));
    // The step gets the counter with its values before and after the fill.
    step->restoresCounter(&counter, before, counter);
    st.history.addAction(std::move(step));
    return true;
}

}  // namespace

bool layerSizeFits(Target st, const Layer* layer, const std::wstring& name, int64_t width, int64_t height)
{
    DocumentBudget budget(st.map, layer);
    // Negative sizes count as zero cells. The budget is built with the layer being resized, or
    // with none for a new layer.
    if (budget.takeCells(uint64_t(std::max<int64_t>(width, 0)), uint64_t(std::max<int64_t>(height, 0)),
                         describeLayer(name, uint64_t(std::max<int64_t>(width, 0)),
                                       uint64_t(std::max<int64_t>(height, 0)))))
        return true;
    // The refusal is logged with the budget's own description of the problem.
    wxLogWarning("%s", budget.problem());
    return false;
}

bool baseSizeFits(int64_t width, int64_t height)
{
    // A default-built budget, not tied to the document, checks a single layer of that size.
    DocumentBudget empty;
    const uint64_t w = uint64_t(std::max<int64_t>(width, 0)), h = uint64_t(std::max<int64_t>(height, 0));
    if (empty.takeCells(w, h,
                        wxString::Format(_("A layer of the base size, %llu x %llu cells,"),
                                         static_cast<unsigned long long>(w), static_cast<unsigned long long>(h))))
        return true;
    wxLogWarning("%s", empty.problem());
    return false;
}

Layer* addLayer(Target st)
{
    LayerList& list = layers(st);
    const MapSettings& base = st.map.map;
    // A new layer has the default name of Layer(0, 0) and the map's base size, so those are what
    // the budget checks.
    if (!layerSizeFits(st, nullptr, Layer(0, 0).name, base.baseWidth, base.baseHeight)) return nullptr;
    std::unique_ptr<Layer> layer = list.makeLayer();
    Layer* added = layer.get();
    // Index list.size() appends the layer. The add step always holds a layer, so commit keeps it,
    // and the returned pointer names the layer now in the list.
    commit(st, std::make_unique<AddRemoveLayerStep>(st.choices, list, std::move(layer), list.size(),
                                                            _("add layer")));
    return added;
}

bool removeLayer(Target st, Layer* layer)
{
    // A layer not in the list yields a step that changes nothing, so false comes back.
    return commit(st, std::make_unique<AddRemoveLayerStep>(st.choices, layers(st), layer));
}

bool moveLayer(Target st, Layer* layer, bool up)
{
    return commit(st, std::make_unique<MoveLayerStep>(st.choices, layers(st), layer, up));
}

bool setLayerHidden(Target st, Layer* layer, bool hidden)
{
    if (!layer) return false;
    auto step =
        std::make_unique<LayerSettingsStep>(st.choices, layers(st), hidden ? _("hide layer") : _("show layer"));
    LayerSettings s = LayerSettings::of(*layer);
    s.hidden = hidden;
    step->set(layer, s);
    return commit(st, std::move(step));
}

bool hideOtherLayers(Target st, Layer* keep)
{
    auto step = std::make_unique<LayerSettingsStep>(st.choices, layers(st), _("hide other layers"));
    for (auto& layer : layers(st).layers) {
        LayerSettings s = LayerSettings::of(*layer);
        // keep may be null, which hides every layer.
        s.hidden = layer.get() != keep;
        step->set(layer.get(), s);
    }
    return commit(st, std::move(step));
}

bool showAllLayers(Target st)
{
    auto step = std::make_unique<LayerSettingsStep>(st.choices, layers(st), _("show all layers"));
    for (auto& layer : layers(st).layers) {
        LayerSettings s = LayerSettings::of(*layer);
        s.hidden = false;
        step->set(layer.get(), s);
    }
    return commit(st, std::move(step));
}

bool applyLayerOptions(Target st, Layer* layer, const LayerOptions& o)
{
    if (!layer) return false;
    LayerList& list = layers(st);
    // The budget is consulted only when the size changes.
    if ((o.width != static_cast<int32_t>(layer->matrix.width) || o.height != static_cast<int32_t>(layer->matrix.height)) &&
        !layerSizeFits(st, layer, layer->name, o.width, o.height))
        return false;
    const LayerSettings before = LayerSettings::of(*layer);
    LayerSettings after = before;
    // An empty name in the options keeps the layer's name.
    if (!o.name.empty()) after.rename(list.uniqueName(o.name, layer));
    // A tileset that fails to load says so and keeps what it had; the rest still applies.
    after.tileset.loadFrom(o.tilesetPath, &st.map.convertedImages, o.baseFolder);
    after.firstCollidable = o.firstCollidable;
    after.firstVisible = o.firstVisible;
    after.scrollFactorX = o.scrollFactorX;
    after.scrollFactorY = o.scrollFactorY;
    after.pxOffsetX = o.pxOffsetX;
    after.pxOffsetY = o.pxOffsetY;

    LayerSettings renamedOnly = before;
    renamedOnly.rename(after.name);
    const bool resized = o.width != static_cast<int32_t>(layer->matrix.width) ||
                         o.height != static_cast<int32_t>(layer->matrix.height);
    const bool otherMain = o.makeMain && [&] {
        for (auto& l : list.layers)
            if (l.get() != layer && l->isMain) return true;
        return false;
    }();
    if (o.makeMain) after.isMain = true;
    // The label is "rename layer" only under three conditions: the size stays, no other layer
    // loses its main flag, and the name is the one saved difference. That last means after saves
    // as before with just the new name, yet not as before itself.
    const bool rename = !resized && !otherMain && after.savesAs(renamedOnly) && !after.savesAs(before);
    const wxString label = rename ? _("rename layer") : _("layer options");

    auto settings = std::make_unique<LayerSettingsStep>(st.choices, list, label);
    // Making this layer main clears the flag on every other main layer, inside the same step.
    if (o.makeMain) {
        for (auto& l : list.layers) {
            if (l.get() == layer || !l->isMain) continue;
            LayerSettings s = LayerSettings::of(*l);
            s.isMain = false;
            settings->set(l.get(), s);
        }
    }
    settings->set(layer, after);
    if (!resized) {
        // Nothing saved changes, but the tileset was read again from its file: it is shown.
        if (!settings->changesSomething()) st.map.changes.notify(settings->apply());
        return commit(st, std::move(settings));
    }

    // A negative option width or height keeps the current one for the terrain cells.
    auto grid = std::make_unique<ReplaceGridStep>(
        st.choices, list, layer, shiftedGrid(layer->matrix, 0, 0, o.width, o.height),
        layer->terrainCells.shifted(0, 0, o.width < 0 ? int64_t(layer->matrix.width) : o.width,
                                    o.height < 0 ? int64_t(layer->matrix.height) : o.height),
        label);
    // The settings come first, then the grid, both under one label.
    UndoHistory::Group group(st.history, label);
    st.history.addAction(std::move(settings));
    st.history.addAction(std::move(grid));
    group.commit();
    return true;
}

bool modifyLayerTiles(Target st, Layer* current, bool allLayers, int32_t dx, int32_t dy, uint32_t from, uint32_t to)
{
    LayerList& list = layers(st);
    std::vector<Layer*> targets;
    if (allLayers) {
        for (auto& l : list.layers) targets.push_back(l.get());
    } else if (current) {
        targets.push_back(current);
    }
    const bool shift = (dx != 0 || dy != 0) && !targets.empty();
    std::vector<Layer*> replaced;
    // Tiles are replaced only when from differs from to and there is a current layer. Across all
    // layers, only those whose tileset path matches the current layer's are replaced.
    if (from != to && current) {
        for (Layer* l : targets)
            if (!allLayers || l->tileset.path.path == current->tileset.path.path) replaced.push_back(l);
    }
    if (!shift && replaced.empty()) return false;

    const wxString label = !shift ? _("replace tiles") : replaced.empty() ? _("shift layer tiles")
                                                                          : _("shift and replace tiles");
    UndoHistory& history = st.history;
    UndoHistory::Group group(history, label);
    if (shift) {
        for (Layer* l : targets) {
            auto step = std::make_unique<ReplaceGridStep>(
                st.choices, list, l, shiftedGrid(l->matrix, dx, dy, -1, -1),
                l->terrainCells.shifted(dx, dy, l->matrix.width, l->matrix.height), label);
            // A layer that the shift leaves as it was adds no step.
            if (step->changesSomething()) history.addAction(std::move(step));
        }
    }
    // Made after the shift was applied: it names the cells of the shifted grids.
    if (!replaced.empty())
        history.addAction(std::make_unique<ReplaceTilesStep>(st.choices, replaced, from, to));
    group.commit();
    return true;
}

bool importCsvIntoLayer(Target st, Layer* layer, const std::wstring& path, bool* padded)
{
    if (!layer) return false;
    Layer read;
    DocumentBudget budget(st.map, layer);
    // The file is read into a scratch layer, checked against the document's budget with this
    // layer, and limited by the layer's tile count; on failure nothing changes.
    if (!importLayerCsv(read, path, budget, layer->tileset.tileCount, padded)) return false;
    // The file's tiles belong to no terrain.
    commit(st, std::make_unique<ReplaceGridStep>(st.choices, layers(st), layer, std::move(read.matrix), TerrainCells(),
                                                 _("import CSV")));
    return true;
}

Layer* importCsvAsNewLayer(Target st, const std::wstring& path, bool* padded)
{
    LayerList& list = layers(st);
    std::unique_ptr<Layer> layer = list.makeLayer();
    DocumentBudget budget(st.map);
    // The new layer is read before any step exists; a failed read discards it and returns null.
    if (!importLayerCsv(*layer, path, budget, layer->tileset.tileCount, padded)) return nullptr;
    // The name is the file's name without folder or extension, so forest.csv gives forest, made
    // unique in the list.
    layer->rename(list.uniqueName(wxFileName(path).GetName().ToStdWstring()));
    Layer* added = layer.get();
    commit(st, std::make_unique<AddRemoveLayerStep>(st.choices, list, std::move(layer), list.size(),
                                                            _("import CSV")));
    return added;
}

bool applyMapSettings(Target st, const MapSettings& map, const ImportExport& importExport, MapSettingsKey key)
{
    const MapSettings& now = st.map.map;
    // Only a changed base size is checked against the budget.
    if ((map.baseWidth != now.baseWidth || map.baseHeight != now.baseHeight) &&
        !baseSizeFits(map.baseWidth, map.baseHeight))
        return false;
    return commit(st, std::make_unique<MapSettingsStep>(st.choices, st.map, map, importExport, key));
}

Stroke::Stroke(Target st, const wxString& label) : history_(st.history), group_(st.history, label) {}

void Stroke::paint(Layer& layer, int64_t column, int64_t row, TileBrush& brush, bool whole)
{
    if (!open()) return;
    if (!brush.placesStamps()) {
        TileInfo value;
        // Without stamps, each painted cell is its own PaintStep, made only when the brush's
        // pencil gives a value to write.
        if (brush.pencil(layer.matrix.at(column, row), uint32_t(column), uint32_t(row), value))
            history_.addAction(std::make_unique<PaintStep>(&layer, int32_t(column), int32_t(row), value));
        return;
    }
    const TileBlock& stamp = brush.stamp();
    if (stamp.empty()) return;
    // The first stamped cell of a stroke fixes the grid that later stamps snap to.
    if (!anchored_) {
        anchored_ = true;
        anchorX_ = column;
        anchorY_ = row;
    }
    auto snap = [](int64_t v, int64_t anchor, int64_t step) {
        const int64_t d = v - anchor;
        // This is floor division toward minus infinity. With anchor 10 and stamp width 3, column
        // 14 snaps to 13. Column 5 gives d = -5 and -5/3 = -1, minus 1 more, so it snaps to 4, the
        // stamp covering 4 to 6.
        return anchor + (d / step - ((d % step != 0) && d < 0)) * step;
    };
    const int64_t x = snap(column, anchorX_, stamp.width), y = snap(row, anchorY_, stamp.height);
    // Each snapped spot is stamped once per stroke, however often the pointer crosses it.
    if (!placed_.insert({x, y}).second) return;
    history_.addAction(WriteCellsStep::place(&layer, x, y, stamp, _("stamp"), emptyCells(whole)));
}

bool fill(Target st, Layer& layer, int64_t column, int64_t row, TileMode tileMode, std::mt19937& random)
{
    if (tileMode != tilesSimple) return fillFromBrush(st, layer, column, row, tileMode, random);
    // The plain bucket does nothing when the clicked cell already holds the selected tile and
    // pattern.
    if (layer.matrix.at(column, row).equals(layer.selectedTile, TileInfo::compareTile | TileInfo::comparePattern))
        return false;
    st.history.addAction(std::make_unique<FloodFillStep>(&layer, int32_t(column), int32_t(row), layer.selectedTile,
                                                         st.map.uidCounter));
    return true;
}

bool clearCells(Target st, Layer* layer, const CellRect& rect)
{
    if (!layer || rect.empty()) return false;
    st.history.addAction(WriteCellsStep::fill(layer, rect, TileInfo(), _("delete tiles")));
    return true;
}

bool cutCells(Target st, Layer* layer, const CellRect& rect)
{
    if (!layer) return false;
    auto cleared = WriteCellsStep::fill(layer, rect, TileInfo(), _("cut"));
    cleared->dropsSelection = true;
    st.history.addAction(std::move(cleared));
    return true;
}

CellRect pasteBlock(Target st, Layer* layer, int64_t column, int64_t row, TileBlock&& block, bool whole)
{
    // The block's terrain cells are matched to this layer's terrains; with no layer, none are
    // carried.
    const TerrainCells carried = layer ? block.terrainCellsFor(layer->terrains) : TerrainCells();
    std::unique_ptr<WriteCellsStep> step =
        WriteCellsStep::place(layer, column, row, std::move(block), _("paste"), emptyCells(whole), &carried);
    step->dropsSelection = true;
    // This is the rectangle the step reports, taken before the history owns the step.
    const CellRect landed = step->rect();
    st.history.addAction(std::move(step));
    return landed;
}

BlockMove::BlockMove(Target st, Layer* layer, const CellRect& from)
    : history_(st.history), layer_(layer), group_(st.history, _("move selection"))
{
    // The source is cleared first, so a block landing over its own old cells ends up on top.
    history_.addAction(WriteCellsStep::fill(layer, from, TileInfo(), _("move selection")));
}

void BlockMove::land(int64_t column, int64_t row, TileBlock&& block, bool whole)
{
    const TerrainCells carried = layer_ ? block.terrainCellsFor(layer_->terrains) : TerrainCells();
    auto placed = WriteCellsStep::place(layer_, column, row, std::move(block), _("move selection"), emptyCells(whole),
                                        &carried);
    placed->dropsSelection = true;
    history_.addAction(std::move(placed));
    // land closes the group, so the clearing and the placing form one entry.
    group_.commit();
}

TerrainStroke::TerrainStroke(Target st) : history_(st.history), group_(st.history, _("paint terrain")) {}

void TerrainStroke::paint(Layer& layer, uint32_t terrain, int64_t column, int64_t row, bool add)
{
    // A terrain index past the layer's list, or a cell off the grid, ends the call.
    if (!open() || terrain >= layer.terrains.size() || !layer.matrix.contains(column, row)) return;
    const int32_t before = layer.terrainCells.at(column, row);
    if (!add && before != int32_t(terrain)) return;  // only cells of the terrain leave it
    const int32_t after = add ? int32_t(terrain) : TerrainCells::none;

    // The terrains of the cells two steps around, as they are to be: what retiling the cell and
    // its neighbours looks at. Cells off the grid follow each terrain's edge rule.
    constexpr int32_t offGrid = -2;
    const int64_t w = layer.matrix.width, h = layer.matrix.height;
    int32_t near[25];  // 5 x 5, row by row
    // Rows off the grid are filled with offGrid. Rows on the grid are read whole, and then their
    // off-grid columns are overwritten.
    for (int dy = 0; dy < 5; ++dy) {
        const int64_t y = row - 2 + dy;
        int32_t* line = near + dy * 5;
        if (y < 0 || y >= h) {
            std::fill(line, line + 5, offGrid);
            continue;
        }
        layer.terrainCells.rowSpan(y, column - 2, 5, line);
        for (int dx = 0; dx < 5; ++dx)
            if (column - 2 + dx < 0 || column - 2 + dx >= w) line[dx] = offGrid;
    }
    // The centre (row 2, column 2) takes the terrain the cell is to have, so its neighbours are
    // worked out against it.
    near[12] = after;

    // The cell and its neighbours on the grid of the terrains the change concerns take the tiles
    // their layouts give. A brush's dab is worked out cell by cell: a stroke makes thousands.
    const CellRect around = clipToGrid(CellRect{int32_t(column) - 1, int32_t(row) - 1, 3, 3}, uint32_t(w), uint32_t(h));
    TileInfo cells[9];
    for (int32_t y = 0; y < around.height; ++y)
        for (int32_t x = 0; x < around.width; ++x) {
            TileInfo& cell = cells[y * around.width + x];
            cell = layer.matrix.at(around.x + x, around.y + y);
            const int32_t* n = near + (around.y + y - row + 2) * 5 + (around.x + x - column + 2);
            const int32_t t = *n;
            // Cells of no terrain keep their tiles, as do cells of terrains other than the painted
            // one and the one the centre leaves.
            if (t == TerrainCells::none || (t != int32_t(terrain) && t != before)) continue;
            const Terrain& of = layer.terrains[size_t(t)];
            const bool edge = of.edge == TerrainEdge::filled;
            // Off-grid neighbours count as the same terrain only when its edge rule is filled.
            const auto same = [t, edge](int32_t v) { return unsigned(v == t || (v == offGrid && edge)); };
            // Bit 0 is north (n[-5]), then clockwise: north-east, east, south-east, south,
            // south-west, west, north-west. A cell whose north and east neighbours share its
            // terrain gets mask 1 | 4 = 5.
            const unsigned mask = same(n[-5]) | same(n[-4]) << 1 | same(n[1]) << 2 | same(n[6]) << 3 |
                                  same(n[5]) << 4 | same(n[4]) << 5 | same(n[-1]) << 6 | same(n[-6]) << 7;
            cell = TileInfo{of.tileFor(uint8_t(mask)), -1, 0, false};
        }
    // An erased centre is left empty rather than taking a layout tile.
    if (!add) cells[(row - around.y) * around.width + (column - around.x)] = TileInfo();

    TerrainPaintStep::Change changes[TerrainPaintStep::maxCells];
    size_t count = 0;
    for (int32_t y = 0; y < around.height; ++y)
        for (int32_t x = 0; x < around.width; ++x) {
            const int32_t cx = around.x + x, cy = around.y + y;
            const int32_t now = near[(cy - row + 2) * 5 + (cx - column + 2)];
            // Only the centre's terrain changes; its neighbours keep theirs.
            const int32_t was = cx == column && cy == row ? before : now;
            const TileInfo& cell = cells[y * around.width + x];
            // Only cells whose tile or terrain would differ are recorded, and no step is made when
            // none do.
            if (TerrainPaintStep::changes(layer, cx, cy, cell, was, now))
                changes[count++] = TerrainPaintStep::Change{cx, cy, cell, now, was};
        }
    if (count > 0) history_.addAction(std::make_unique<TerrainPaintStep>(&layer, changes, count));
}

bool fillTerrain(Target st, Layer& layer, uint32_t terrain, int64_t column, int64_t row)
{
    if (terrain >= layer.terrains.size()) return false;
    const FloodRegion region = FloodRegion::of(layer.matrix, column, row);
    if (region.bounds.empty()) return false;
    const CellRect& b = region.bounds;
    const uint32_t w = layer.matrix.width, h = layer.matrix.height;
    // The region and the ring around it take new tiles.
    const CellRect ring = clipToGrid(CellRect{b.x - 1, b.y - 1, b.width + 2, b.height + 2}, w, h);

    // The terrain cells of the ring's rectangle after the fill, and the terrains retiled: the
    // fill's and those the region's cells leave (their neighbours change too).
    TerrainCells after = layer.terrainCells.copy(ring);
    // The list starts with the filled terrain; each terrain that a filled cell leaves is added
    // once.
    std::vector<uint32_t> retiled{terrain};
    for (int32_t y = 0; y < b.height; ++y) {
        const uint8_t* inside = region.inside.data() + size_t(y) * size_t(b.width);
        for (int32_t x = 0; x < b.width;) {
            if (!inside[x]) {
                ++x;
                continue;
            }
            int32_t end = x;
            while (end < b.width && inside[end]) ++end;
            // These are coordinates within the ring's rectangle: with b.x = 2 and ring.x = 1, the
            // region's first column is 1.
            const uint32_t rx = uint32_t(b.x + x - ring.x), ry = uint32_t(b.y + y - ring.y);
            for (const TerrainCells::Run& run : after.row(ry)) {
                if (run.x >= rx + uint32_t(end - x)) break;
                // A run overlaps the span [rx, rx + length) when it starts before the span's end
                // and ends after rx.
                if (run.end() > rx && std::find(retiled.begin(), retiled.end(), run.terrain) == retiled.end())
                    retiled.push_back(run.terrain);
            }
            after.setRange(ry, rx, uint32_t(end - x), int32_t(terrain));
            x = end;
        }
    }
    return commit(st, std::make_unique<RetileStep>(&layer, ring, std::move(after), retiled, _("fill terrain")));
}

bool addTerrain(Target st, Layer* layer, const Terrain& terrain)
{
    if (!layer) return false;
    auto step = std::make_unique<LayerSettingsStep>(st.choices, layers(st), _("add terrain"));
    LayerSettings s = LayerSettings::of(*layer);
    s.terrains.push_back(terrain);
    step->set(layer, s);
    return commit(st, std::move(step));
}

bool editTerrain(Target st, Layer* layer, uint32_t index, const Terrain& terrain)
{
    // Editing a terrain into an identical one adds nothing.
    if (!layer || index >= layer->terrains.size() || layer->terrains[index] == terrain) return false;
    const wxString label = _("edit terrain");
    UndoHistory::Group group(st.history, label);
    auto settings = std::make_unique<LayerSettingsStep>(st.choices, layers(st), label);
    LayerSettings s = LayerSettings::of(*layer);
    s.terrains[index] = terrain;
    settings->set(layer, s);
    st.history.addAction(std::move(settings));
    // Its cells take the tiles of its new block and layout.
    const CellRect bounds = layer->terrainCells.boundsOf(index);
    // Cells keep their terrain index. The retile step gets their current terrain cells over their
    // bounds, so they take the edited terrain's tiles; commit drops it when it reports no change.
    if (!bounds.empty())
        commit(st, std::make_unique<RetileStep>(layer, bounds, layer->terrainCells.copy(bounds),
                                                std::vector<uint32_t>{index}, label));
    group.commit();
    return true;
}

bool removeTerrain(Target st, Layer* layer, uint32_t index)
{
    if (!layer || index >= layer->terrains.size()) return false;
    const wxString label = _("remove terrain");
    UndoHistory::Group group(st.history, label);
    auto settings = std::make_unique<LayerSettingsStep>(st.choices, layers(st), label);
    LayerSettings s = LayerSettings::of(*layer);
    s.terrains.erase(s.terrains.begin() + ptrdiff_t(index));
    settings->set(layer, s);
    st.history.addAction(std::move(settings));
    // The terrain cells are changed on a copy and replaced by their own step, after the settings
    // step, in one group.
    TerrainCells cells = layer->terrainCells;
    cells.removeTerrain(index);
    commit(st, std::make_unique<ReplaceTerrainCellsStep>(st.choices, *layer, std::move(cells), label));
    group.commit();
    return true;
}

bool setLetGameAutoTile(Target st, Layer* layer, bool on)
{
    if (!layer) return false;
    auto step = std::make_unique<LayerSettingsStep>(st.choices, layers(st), _("let the game auto-tile"));
    LayerSettings s = LayerSettings::of(*layer);
    s.letGameAutoTile = on;
    step->set(layer, s);
    return commit(st, std::move(step));
}

bool addSprite(Target st, Layer* layer, const Sprite& sprite)
{
    if (!layer) return false;
    // The sprite goes to the end of the layer's list.
    return commit(st, std::make_unique<AddRemoveSpriteStep>(st.choices, layer, sprite));
}

bool removeSpriteAt(Target st, Layer* layer, int32_t x, int32_t y)
{
    if (!layer) return false;
    const long index = layer->spriteIndexAt(x, y);
    // A negative index means there is no sprite at that point.
    if (index < 0) return false;
    return commit(st, std::make_unique<AddRemoveSpriteStep>(st.choices, layer, static_cast<size_t>(index)));
}

bool pasteSprites(Target st, Layer* layer, const std::vector<Sprite>& sprites)
{
    if (!layer || sprites.empty()) return false;
    UndoHistory::Group group(st.history, _("paste sprites"));
    // Sprites are appended in the order given, all under one entry.
    for (const Sprite& s : sprites) commit(st, std::make_unique<AddRemoveSpriteStep>(st.choices, layer, s));
    group.commit();
    return true;
}

bool moveSprites(Target st, Layer* layer, std::vector<MoveSpritesStep::Move> moves)
{
    if (!layer) return false;
    return commit(st, std::make_unique<MoveSpritesStep>(st.choices, layer, std::move(moves)));
}

bool removeSprites(Target st, Layer* layer, const std::vector<size_t>& indices, const wxString& label)
{
    if (!layer || indices.empty()) return false;
    std::vector<size_t> order = indices;
    std::sort(order.begin(), order.end());
    // The indices are sorted and deduplicated: [5, 2, 5] becomes [2, 5]. Then 5 is removed before
    // 2, so index 2 still names the same sprite.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    UndoHistory::Group group(st.history, label);
    // From the last, so the places of the others stay.
    bool removed = false;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        removed |= commit(st, std::make_unique<AddRemoveSpriteStep>(st.choices, layer, *it));
    group.commit();
    return removed;
}

bool setSpriteProperties(Target st, Layer* layer, size_t index, const PropertyMap& properties)
{
    if (!layer || index >= layer->spriteList.sprites.size()) return false;
    return commit(st, std::make_unique<SpritePropertiesStep>(st.choices, layer, index, properties));
}

SpriteType* addSpriteType(Target st, const SpriteType& type)
{
    auto step = std::make_unique<AddRemoveSpriteTypeStep>(st.choices, st.map, type);
    // The pointer is taken before the history owns the step; the type keeps this address once
    // spliced into the document.
    SpriteType* added = step->type();
    commit(st, std::move(step));
    return added;
}

bool modifySpriteType(Target st, SpriteType* type, const SpriteType& value)
{
    if (!type) return false;
    return commit(st, std::make_unique<ModifySpriteTypeStep>(st.choices, type, value));
}

bool removeSpriteType(Target st, SpriteType* type)
{
    // A type not in the document gives a step that changes nothing, so false comes back.
    return commit(st, std::make_unique<AddRemoveSpriteTypeStep>(st.choices, st.map, type));
}

bool importSpriteTypes(Target st, SpriteTypeList& imported)
{
    std::list<SpriteType>& types = st.map.spriteTypeList.types;
    if (ReplaceSpriteTypesStep::savesSameTypes(types, imported.types)) {
        // The same types: every sprite keeps its type object, which only takes the image read
        // again (its file may have changed). Nothing saved changes, so no step.
        auto from = imported.types.begin();
        // Images are copied pairwise in list order.
        for (SpriteType& t : types) t.image = (from++)->image;
        st.map.spriteTypeList.updateStripSize();
        imported.types.clear();
        imported.updateStripSize();
        // With no step to apply, the change is announced here so that listeners learn of the new
        // images.
        st.map.changes.notify(DocumentChange::spriteTypes | DocumentChange::sprites);
        return false;
    }
    return commit(
        st, std::make_unique<ReplaceSpriteTypesStep>(st.choices, st.map, imported, _("import sprite types")));
}

bool setCustom(Target st, const std::map<std::wstring, std::wstring>& values, const std::wstring& code)
{
    return commit(st, std::make_unique<CustomValuesStep>(st.choices, st.map, values, code));
}

}  // namespace documentEdits
