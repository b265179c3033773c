#include "properties/CanvasSettings.h"

#include "app/YarbApp.h"
#include "properties/PropertiesFrame.h"

CanvasSettings currentCanvasSettings()
{
    CanvasSettings settings;
    // Programs that draw a canvas without the application object (benchmarks) get the defaults.
    auto* app = dynamic_cast<YarbApp*>(wxTheApp);
    const PropertiesFrame* frame = app ? app->propertiesFrame : nullptr;
    if (!frame) return settings;

    settings.parallaxTest = frame->parallaxEnableRadio->GetValue();
    settings.cameraX = frame->parallaxXSlider->GetValue();
    settings.cameraY = frame->parallaxYSlider->GetValue();
    if (frame->hideNonCollidableCurrentRadio->GetValue())
        settings.hideNonCollidable = 1;
    else if (frame->hideNonCollidableAlwaysRadio->GetValue())
        settings.hideNonCollidable = 2;
    else
        settings.hideNonCollidable = 0;
    if (frame->hideLayersAboveRadio->GetValue())
        settings.hideLayers = 0;
    else if (frame->hideLayersExceptRadio->GetValue())
        settings.hideLayers = 1;
    else
        settings.hideLayers = 2;
    settings.alignToGrid = frame->alignToGridCheck->GetValue();
    return settings;
}
