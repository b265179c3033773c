#pragma once
#include <cstdint>

#include <wx/string.h>

// One undoable tile edit. The history applies it with redo() and reverts it with undo().
class EditorAction {
public:
    bool done = false;  // true while the change is in the layer

    virtual ~EditorAction() = default;
    virtual void apply() = 0;
    virtual void revert() = 0;
    // Bytes the history accounts for this action.
    virtual uint32_t memorySize() const = 0;
    // Display name for the Undo and Redo labels.
    virtual wxString name() const { return wxString(); }
    virtual void redo();
    virtual void undo();
};
