#pragma once
#include <cstdint>
#include <functional>

class Layer;

// A rectangle of cells of one layer's grid.
struct CellRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both.
    void unite(const CellRect& other);
    bool operator==(const CellRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// What a change to the document (or to what refers to it) touched. The windows learn of changes
// made by the core (undo, redo, the history itself) through one callback that the application
// sets; they repaint only what a change names.
struct DocumentChange {
    enum Kind : unsigned {
        cells = 1u << 0,               // tiles of `layer` inside `cellRect`: the whole layer when the
                                       // rectangle is empty, every layer when `layer` is null
        layerList = 1u << 1,           // layers added, removed or reordered
        layerSettings = 1u << 2,       // a layer's name, tileset, size, offset, parallax or visibility
        mapSettings = 1u << 3,         // the map's settings and export settings
        sprites = 1u << 4,             // sprites placed, moved, removed or edited
        spriteTypes = 1u << 5,         // the sprite-type list
        custom = 1u << 6,              // custom values and code
        currentLayer = 1u << 7,        // the editing state's current layer
        selectedSpriteType = 1u << 8,  // the editing state's selected sprite type
        brush = 1u << 9,               // a layer's brush cell (selectedTile)
        history = 1u << 10,            // the undo history's steps or position
        document = 1u << 11,           // the whole document replaced (new map, load)
        undoRedo = 1u << 12,           // made by Undo or Redo, not by the window showing it: pages
                                       // the user edits field by field show it too
    };

    unsigned kinds = 0;
    const Layer* layer = nullptr;
    CellRect cellRect;

    bool has(unsigned kind) const { return (kinds & kind) != 0; }
    // Adds another change to this one: cells of two different layers become "every layer".
    void merge(const DocumentChange& other);
};

using DocumentChangeCallback = std::function<void(const DocumentChange&)>;

// The application's callback; an empty one (headless programs, tests) drops every change.
// Callbacks only refresh windows: they never edit the document.
void setDocumentChangeCallback(DocumentChangeCallback callback);

// Announces a change: at once, or when the outermost open batch ends.
void notifyDocumentChange(const DocumentChange& change);
void notifyDocumentChange(unsigned kinds, const Layer* layer = nullptr);
void notifyCellsChanged(const Layer& layer, const CellRect& rect);

// Collects the changes made while it lives and announces them once, merged, when the outermost
// batch ends. Batches nest.
class DocumentChangeBatch {
public:
    DocumentChangeBatch();
    ~DocumentChangeBatch();
    DocumentChangeBatch(const DocumentChangeBatch&) = delete;
    DocumentChangeBatch& operator=(const DocumentChangeBatch&) = delete;
};
