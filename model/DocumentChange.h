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
// made by the core (undo, redo, the history itself) through the sink of the map they show; they
// repaint only what a change names.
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
        currentLayer = 1u << 7,        // the document's current layer
        selectedSpriteType = 1u << 8,  // the document's selected sprite type
        brush = 1u << 9,               // a layer's brush cell (selectedTile)
        history = 1u << 10,            // the undo history's steps or position
        document = 1u << 11,           // the whole document replaced (new map, load)
        undoRedo = 1u << 12,           // made by Undo or Redo, not by the window showing it: pages
                                       // the user edits field by field show it too
    };

    unsigned kinds = 0;
    const Layer* layer = nullptr;
    CellRect cellRect;

    // A change of `kinds`; only cells name a layer of their own, for the other kinds the layer
    // is informative.
    static DocumentChange of(unsigned kinds, const Layer* layer = nullptr);
    // The cells of `layer` inside `rect` (the whole layer when it is empty).
    static DocumentChange ofCells(const Layer& layer, const CellRect& rect);

    bool has(unsigned kind) const { return (kinds & kind) != 0; }
    // Adds another change to this one: cells of two different layers become "every layer".
    void merge(const DocumentChange& other);
};

// Where the changes of one map are announced: to the listener that the document owning the map
// sets, at once, or merged when the outermost open batch ends. A map nobody listens to announces
// to no one. Listeners only refresh windows: they never change the document.
class DocumentChangeSink {
public:
    using Listener = std::function<void(const DocumentChange&)>;

    DocumentChangeSink() = default;
    DocumentChangeSink(const DocumentChangeSink&) = delete;
    DocumentChangeSink& operator=(const DocumentChangeSink&) = delete;

    // An empty listener drops every change.
    void setListener(Listener listener);

    void notify(const DocumentChange& change);
    void notify(unsigned kinds, const Layer* layer = nullptr);

private:
    friend class DocumentChangeBatch;
    void deliver(const DocumentChange& change) const;

    Listener listener_;
    int batchDepth_ = 0;
    DocumentChange pending_;
};

// Collects the changes announced to `sink` while it lives and announces them once, merged, when
// the outermost batch of that sink ends. Batches nest; a batch of no sink collects nothing.
class DocumentChangeBatch {
public:
    explicit DocumentChangeBatch(DocumentChangeSink* sink);
    explicit DocumentChangeBatch(DocumentChangeSink& sink) : DocumentChangeBatch(&sink) {}
    ~DocumentChangeBatch();
    DocumentChangeBatch(const DocumentChangeBatch&) = delete;
    DocumentChangeBatch& operator=(const DocumentChangeBatch&) = delete;

private:
    DocumentChangeSink* sink_;
};
