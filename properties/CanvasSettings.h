#pragma once

// The settings of the properties window that the editor canvas reads at every paint and mouse
// event. Until the properties window exists the defaults apply.
struct CanvasSettings {
    bool parallaxTest = false;
    int cameraX = 0, cameraY = 0;
    int hideNonCollidable = 0; /*0 Never, 1 Current layer, 2 Always*/
    int hideLayers = 2;        /*0 All above current, 1 All except current, 2 Only manually*/
    bool alignToGrid = false;
};

CanvasSettings currentCanvasSettings();
