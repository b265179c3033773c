#pragma once

class wxWindow;

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in `window` (the palette, the properties window) run the
// editor window's Undo and Redo, except while the focus is in a text field, where they are the
// field's own keys.
void forwardUndoShortcuts(wxWindow& window);
