#pragma once
#include <cstddef>

#include <wx/string.h>

// One undoable change. The history applies it with redo() and reverts it with undo().
class UndoStep {
public:
    bool done = false;  // true while the change is in the document
    // Undoing it clears the canvas's selection: a cut, a move or a paste, after which the
    // selection frames what the step changed.
    bool dropsSelection = false;

    virtual ~UndoStep() = default;
    virtual void apply() = 0;
    virtual void revert() = 0;
    // Bytes the history accounts for this action; measured again after every apply and revert,
    // since an action may hold a copy of what it replaced only while it is applied.
    virtual size_t memorySize() const = 0;
    // Display name for the Undo and Redo labels.
    virtual wxString name() const { return wxString(); }
    // False for an action that turned out to change nothing: the history does not keep it.
    virtual bool changesSomething() const { return true; }
    // Takes in `next`, a change of the same thing applied just after this one (typing in a
    // field), so the two are undone as one; false when they stay separate steps.
    virtual bool mergeWith(const UndoStep& /*next*/) { return false; }
    virtual void redo();
    virtual void undo();
};
