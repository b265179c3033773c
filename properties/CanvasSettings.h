#pragma once
#include "document/EditorSettings.h"

// The canvas settings of the application's editor settings; programs that draw a canvas without
// the application object (benchmarks) get the defaults.
CanvasSettings currentCanvasSettings();
