#pragma once
#include <wx/string.h>

// The built-in tools in the editor settings' order: pencil, bucket, selection, sprites.
inline constexpr int builtInToolCount = 4;

// A tool's name (its button's tool tip without the key) and the key that chooses it: B pencil,
// F bucket, S selection, O sprites, as in other tile editors.
wxString toolLabel(int tool);
wxString toolKey(int tool);
// The tool a key chooses (unmodified letter, either case), or -1.
int toolForKey(int keyCode);
