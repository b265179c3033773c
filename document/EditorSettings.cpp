#include "document/EditorSettings.h"

#include <algorithm>
#include <chrono>

EditorSettings::EditorSettings()
{
    reset();
}

void EditorSettings::setTool(Tool tool)
{
    tool_ = tool;
    notify(SettingsChange::tool);
}

void EditorSettings::setTileMode(TileMode mode)
{
    tileMode_ = mode;
    notify(SettingsChange::tileMode);
}

void EditorSettings::setCanvas(const CanvasSettings& canvas)
{
    if (canvas == canvas_) return;
    canvas_ = canvas;
    notify(SettingsChange::canvas);
}

int EditorSettings::terrainAmong(size_t count) const
{
    if (count == 0) return -1;
    return terrain_ < 0 ? 0 : int(std::min(size_t(terrain_), count - 1));
}

void EditorSettings::setTerrain(int index)
{
    if (index == terrain_) return;
    terrain_ = index;
    notify(SettingsChange::terrain);
}

void EditorSettings::setTerrainFill(bool fill)
{
    if (fill == terrainFill_) return;
    terrainFill_ = fill;
    notify(SettingsChange::terrain);
}

void EditorSettings::reset()
{
    tool_ = toolPencil;
    tileMode_ = tilesSimple;
    terrain_ = 0;
    terrainFill_ = false;
    canvas_ = CanvasSettings();
    editorZoom = 1.0f;
    paletteZoom = 1.0f;
    random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    defaultSpriteProperties.clear();
    flixelPackage = L"com.adamatomic.flixel";
}

EditorSettings::Subscription EditorSettings::subscribe(Listeners::Listener listener)
{
    return listeners_.subscribe(std::move(listener));
}

void EditorSettings::notify(unsigned kinds)
{
    SettingsChange change;
    change.kinds = kinds;
    listeners_.notify(change);
}
