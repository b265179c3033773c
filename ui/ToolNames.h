#pragma once
#include <optional>

#include <wx/string.h>

#include "document/EditorSettings.h"

// The built-in tools in the editor settings' order: pencil, bucket, selection, sprites, terrain.
inline constexpr int builtInToolCount = 5;

// A tool's name (its button's tool tip without the key) and the key that chooses it: B pencil,
// F bucket, S selection, O sprites, T terrain, as in other tile editors.
wxString toolLabel(EditorSettings::Tool tool);
wxString toolKey(EditorSettings::Tool tool);
// The tool a key chooses (unmodified letter, either case), if any.
std::optional<EditorSettings::Tool> toolForKey(int keyCode);
