/*
 * Gives the running YarbApp's canvas settings, or default ones without it.
 */
#include "properties/CanvasSettings.h"

#include "app/YarbApp.h"

CanvasSettings currentCanvasSettings()
{
    auto* app = dynamic_cast<YarbApp*>(wxTheApp);
    return app ? app->editorSettings().canvas() : CanvasSettings();
}
