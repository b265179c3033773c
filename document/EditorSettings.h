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
    };
    unsigned kinds = 0;
    bool has(unsigned kind) const { return (kinds & kind) != 0; }
};

// How the user edits, as opposed to what: the tool, what the tiles tools paint with, the zooms and
// the values a new sprite gets. None of it is saved in the map or undone; the windows read it
// from here and hear of its changes as listeners.
class EditorSettings {
public:
    enum Tool { toolPencil = 0, toolBucket = 1, toolSelection = 2, toolSprite = 3 };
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

    float editorZoom = 1.0f;
    float paletteZoom = 1.0f;
    // Draws the tiles of the random sets; seeded from the clock (tests seed it themselves).
    std::mt19937 random;
    // The properties a new sprite starts with.
    std::map<std::wstring, std::wstring> defaultSpriteProperties;
    // The package of the Flixel classes the generated ActionScript imports.
    std::wstring flixelPackage = L"com.adamatomic.flixel";

    // The settings of a fresh start: pencil, simple tiles, zooms at 100%, a new seed, no sprite
    // properties. Listeners hear nothing.
    void reset();

    [[nodiscard]] Subscription subscribe(Listeners::Listener listener);

private:
    void notify(unsigned kinds);

    Tool tool_ = toolPencil;
    TileMode tileMode_ = tilesSimple;
    Listeners listeners_;
};
