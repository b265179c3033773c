#pragma once
#include <map>
#include <random>
#include <string>

#include "document/Listeners.h"
#include "model/TileBrush.h"

// What changed among the editor's settings.
struct SettingsChange {
    enum Kind : unsigned {
        tool = 1u << 0,
        tileMode = 1u << 1,
        canvas = 1u << 2,
        terrain = 1u << 3,
    };
    unsigned kinds = 0;
    bool has(unsigned kind) const { return (kinds & kind) != 0; }
};

// How the editor canvas shows the map and places new sprites, read at every paint and mouse event.
struct CanvasSettings {
    // The map as the player sees it with the camera at (cameraX, cameraY), each layer moved by its
    // scroll factor.
    bool parallaxTest = false;
    int cameraX = 0, cameraY = 0;
    int hideNonCollidable = 0; /*0 Never, 1 Current layer, 2 Always*/
    int hideLayers = 2;        /*0 All above current, 1 All except current, 2 Only manually*/
    bool alignToGrid = false;

    bool operator==(const CanvasSettings& other) const
    {
        return parallaxTest == other.parallaxTest && cameraX == other.cameraX && cameraY == other.cameraY &&
               hideNonCollidable == other.hideNonCollidable && hideLayers == other.hideLayers &&
               alignToGrid == other.alignToGrid;
    }
    bool operator!=(const CanvasSettings& other) const { return !(*this == other); }
};

// How the user edits, as opposed to what: the tool, what the tiles tools paint with, how the canvas
// shows the map, the zooms and the values a new sprite gets. None of it is saved in the map or undone; the windows read it
// from here and hear of its changes as listeners.
class EditorSettings {
public:
    enum Tool { toolPencil = 0, toolBucket = 1, toolSelection = 2, toolSprite = 3, toolTerrain = 4 };
    // What the pencil and the bucket paint with: model/TileBrush.h.
    using TileMode = ::TileMode;
    static constexpr TileMode tilesSimple = ::tilesSimple, tilesRandom = ::tilesRandom,
                              tilesPattern = ::tilesPattern, tilesComplex = ::tilesComplex;

    using Listeners = ListenerList<SettingsChange>;
    using Subscription = Listeners::Subscription;

    EditorSettings();

    Tool tool() const { return tool_; }
    // Listeners hear of every choice, the same tool or mode again included: choosing a tool
    // drops a block floating over the map.
    void setTool(Tool tool);
    TileMode tileMode() const { return tileMode_; }
    void setTileMode(TileMode mode);
    const CanvasSettings& canvas() const { return canvas_; }
    // Listeners hear of a change only.
    void setCanvas(const CanvasSettings& canvas);

    // The terrain tool: which of the current layer's terrains it paints (an index kept within
    // the layer's terrains when read), and whether a click fills a region instead of painting.
    int terrain() const { return terrain_; }
    // The terrain chosen among `count` terrains: -1 when there are none, else within them.
    int terrainAmong(size_t count) const;
    void setTerrain(int index);
    bool terrainFill() const { return terrainFill_; }
    void setTerrainFill(bool fill);

    float editorZoom = 1.0f;
    float paletteZoom = 1.0f;
    // Draws the tiles of the random sets; seeded from the clock (tests seed it themselves).
    std::mt19937 random;
    // The properties a new sprite starts with.
    std::map<std::wstring, std::wstring> defaultSpriteProperties;
    // The package of the Flixel classes the generated ActionScript imports.
    std::wstring flixelPackage = L"com.adamatomic.flixel";

    // The settings of a fresh start: pencil, simple tiles, the first terrain and its brush, the canvas's defaults, zooms at 100%, a
    // new seed, no sprite properties. Listeners hear nothing.
    void reset();

    [[nodiscard]] Subscription subscribe(Listeners::Listener listener);

private:
    void notify(unsigned kinds);

    Tool tool_ = toolPencil;
    TileMode tileMode_ = tilesSimple;
    CanvasSettings canvas_;
    int terrain_ = 0;
    bool terrainFill_ = false;
    Listeners listeners_;
};
