#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "history/MoveSpritesStep.h"
#include "history/UndoHistory.h"
#include "model/DocumentChange.h"
#include "model/DocumentChoices.h"
#include "model/Sprite.h"
#include "model/TileBrush.h"

class Layer;
class TileBrush;
class YarbMap;
struct MapSettings;
struct ImportExport;
struct SpriteType;
struct SpriteTypeList;
struct TileBlock;
struct Terrain;

// The changes the windows make to the open document. Each is one step of the history, named
// for the Undo and Redo labels; a change that would save the same map makes no step and is
// not made. Checks and questions belong to the callers: these only change the document.
namespace documentEdits {

// The open document as the edits reach it: the map, its history and the user's choices in it,
// which steps that add or remove layers and sprite types move.
struct Target {
    YarbMap& map;
    UndoHistory& history;
    DocumentChoices& choices;
};

// Whether the document may hold `layer` (null: a new layer) with width x height cells: every
// edit that makes cells asks first. A refusal is reported with the budget's message.
bool layerSizeFits(Target st, const Layer* layer, const std::wstring& name, int64_t width, int64_t height);
// Whether layers of the base size fit in a document at all; a refusal is reported.
bool baseSizeFits(int64_t width, int64_t height);

// A new layer of the base size with the base tileset at the bottom; it becomes the current layer.
// Null when the document cannot hold it (reported).
Layer* addLayer(Target st);
// Removes a layer with its sprites; when it was current, the next one (or the first) becomes current.
bool removeLayer(Target st, Layer* layer);
// One place toward the top (up) or the bottom.
bool moveLayer(Target st, Layer* layer, bool up);
bool setLayerHidden(Target st, Layer* layer, bool hidden);
// Hides every layer but `keep`, which is shown.
bool hideOtherLayers(Target st, Layer* keep);
bool showAllLayers(Target st);

// What the "Layer options" page applies to a layer.
struct LayerOptions {
    std::wstring name;  // not empty
    std::wstring tilesetPath;
    std::wstring baseFolder;  // a relative tileset path is taken against it (empty: the working directory)
    uint32_t firstCollidable = 1;
    uint32_t firstVisible = 1;
    int32_t width = 1;
    int32_t height = 1;
    bool makeMain = false;  // true: it becomes the only main layer; false changes no main flag
    int32_t scrollFactorX = 100;
    int32_t scrollFactorY = 100;
    int32_t pxOffsetX = 0;
    int32_t pxOffsetY = 0;
};
// The tileset is loaded again from its path (a failure is reported and the tileset kept); the
// grid keeps its top-left corner. A change of the name alone is the step "rename layer". A size
// the document cannot hold changes nothing (reported).
bool applyLayerOptions(Target st, Layer* layer, const LayerOptions& options);

// Shifts the tiles by (dx, dy), then gives the cells of tile `from` the tile `to`: on `current`,
// or with allLayers on every layer (the replacement then only on layers of the current layer's
// tileset path, none without a current layer).
bool modifyLayerTiles(Target st, Layer* current, bool allLayers, int32_t dx, int32_t dy, uint32_t from, uint32_t to);
// Replaces the layer's grid with the one read from a CSV file; false when the file could not be
// read or holds tile numbers the layer's strip does not have (the reasons are reported, nothing
// changes). `padded` tells of rows of different lengths, filled with 0 (reported as a warning).
bool importCsvIntoLayer(Target st, Layer* layer, const std::wstring& path, bool* padded = nullptr);
// A new layer (as addLayer) with the grid read from a CSV file and the file's name; it becomes
// the current layer. Null when the file could not be read: the list stays as it was.
Layer* importCsvAsNewLayer(Target st, const std::wstring& path, bool* padded = nullptr);

// Steps of the map settings with the same key that follow each other are undone as one. A base
// size no layer could have changes nothing (reported).
enum MapSettingsKey { separateStep = 0, screenSize, exportFolders, exportPackage, haxeFolders, haxePackage };
bool applyMapSettings(Target st, const MapSettings& map, const ImportExport& importExport, MapSettingsKey key = separateStep);

// --- Cells ----------------------------------------------------------------------------------------

// A pencil stroke, from button-down to button-up: every cell it paints joins one step, "draw tiles"
// or "stamp". Undo or a new document ends it under its owner: then it paints no more.
class Stroke {
public:
    Stroke(Target st, const wxString& label);
    // Whether it still paints.
    bool open() const { return group_.open(); }
    // Paints the cell (column, row) with the brush ("draw tile"), or in the complex mode places the
    // brush's stamp at whole-stamp steps from where the stroke began, so stamps tile without
    // overlapping; a stamp's empty cells keep what is under them unless `whole`.
    void paint(Layer& layer, int64_t column, int64_t row, TileBrush& brush, bool whole);
    // The stroke becomes one step, unless it changed nothing.
    void finish() { group_.commit(); }

private:
    UndoHistory& history_;
    UndoHistory::Group group_;
    bool anchored_ = false;
    int64_t anchorX_ = 0, anchorY_ = 0;
    std::set<std::pair<int64_t, int64_t>> placed_;
};

// The bucket at cell (column, row): the region of cells 4-connected to it with its tile and
// pattern (see FloodRegion) takes the brush cell in the simple mode, else each cell drawn from
// the palette's brush in `tileMode`. One step "bucket"; false when nothing would change.
bool fill(Target st, Layer& layer, int64_t column, int64_t row, TileMode tileMode, std::mt19937& random);

// The cells of `rect` (clipped to the grid) become default cells: one step "delete tiles", or
// "cut", which drops the selection on Undo and Redo.
bool clearCells(Target st, Layer* layer, const CellRect& rect);
bool cutCells(Target st, Layer* layer, const CellRect& rect);
// The block with its top-left cell at (column, row); its cells off the grid are dropped, its empty
// cells keep what is under them unless `whole`. Its cells take their terrains along, where the
// layer has the same terrains. One step "paste", which drops the selection on
// Undo and Redo. Returns the cells written.
CellRect pasteBlock(Target st, Layer* layer, int64_t column, int64_t row, TileBlock&& block, bool whole);

// A selected block moved with the mouse: lifted, its place becomes default cells at once; landed,
// lifting and landing are one step "move selection". Gone without landing, the lifting is undone.
class BlockMove {
public:
    BlockMove(Target st, Layer* layer, const CellRect& from);
    // Puts the block down with its top-left cell at (column, row), as pasteBlock does.
    void land(int64_t column, int64_t row, TileBlock&& block, bool whole);

private:
    UndoHistory& history_;
    Layer* layer_;
    UndoHistory::Group group_;
};

// --- Terrains ------------------------------------------------------------------------------------

// A terrain brush stroke, from button-down to button-up: one step "paint terrain", a click
// included. Undo or a new document ends it under its owner: then it paints no more.
class TerrainStroke {
public:
    explicit TerrainStroke(Target st);
    bool open() const { return group_.open(); }
    // With `add` the cell (column, row) joins terrain `terrain` of the layer (leaving any other);
    // without, a cell of that terrain leaves it and becomes empty (tile 0). The cell and its eight
    // neighbours of the terrains concerned take the tiles their layouts give; cells of no terrain
    // (painted with the pencil, a stamp or a paste) keep theirs.
    void paint(Layer& layer, uint32_t terrain, int64_t column, int64_t row, bool add);
    void finish() { group_.commit(); }

private:
    UndoHistory& history_;
    UndoHistory::Group group_;
};

// The bucket with the terrain brush at cell (column, row): the bucket's region (FloodRegion)
// joins terrain `terrain`, it and the ring of cells around it take the tiles the layout gives.
// One step "fill terrain"; false when nothing would change.
bool fillTerrain(Target st, Layer& layer, uint32_t terrain, int64_t column, int64_t row);

// The layer's terrains, each change one step. Whether a terrain's block fits the layer's strip
// (Terrain::fitsStrip) is the caller's to ask. A changed terrain's cells take its new tiles; a
// removed terrain's cells keep their tiles and belong to no terrain any more.
bool addTerrain(Target st, Layer* layer, const Terrain& terrain);
bool editTerrain(Target st, Layer* layer, uint32_t index, const Terrain& terrain);
bool removeTerrain(Target st, Layer* layer, uint32_t index);
// "Let the game auto-tile": the Haxe export leaves the layer's tiles to the game.
bool setLetGameAutoTile(Target st, Layer* layer, bool on);

// --- Sprites --------------------------------------------------------------------------------------

using SpriteMove = MoveSpritesStep::Move;

bool addSprite(Target st, Layer* layer, const Sprite& sprite);
// The first sprite of the layer hit at map pixel (x, y).
bool removeSpriteAt(Target st, Layer* layer, int32_t x, int32_t y);
// Appends the sprites to the layer's list: one step "paste sprites".
bool pasteSprites(Target st, Layer* layer, const std::vector<Sprite>& sprites);
// Sprites of the layer found by their place in its list: one step "move sprite". The sprites may
// already stand at their new places (a drag shows them there).
bool moveSprites(Target st, Layer* layer, std::vector<MoveSpritesStep::Move> moves);
// Removes the sprites at these places of the layer's list: one step named `label`.
bool removeSprites(Target st, Layer* layer, const std::vector<size_t>& indices, const wxString& label);
// The per-sprite name/value pairs of the sprite at `index`: one step "sprite properties".
bool setSpriteProperties(Target st, Layer* layer, size_t index, const PropertyMap& properties);

SpriteType* addSpriteType(Target st, const SpriteType& type);
bool modifySpriteType(Target st, SpriteType* type, const SpriteType& value);
// Removes the type with its sprites; no sprite type is selected afterwards.
bool removeSpriteType(Target st, SpriteType* type);
// Puts the types read from a file in place of the document's (see ReplaceSpriteTypesStep);
// `imported` is left empty.
bool importSpriteTypes(Target st, SpriteTypeList& imported);

bool setCustom(Target st, const std::map<std::wstring, std::wstring>& values, const std::wstring& code);

}  // namespace documentEdits
