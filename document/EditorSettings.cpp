#include "document/EditorSettings.h"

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

void EditorSettings::reset()
{
    tool_ = toolPencil;
    tileMode_ = tilesSimple;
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
