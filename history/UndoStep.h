#pragma once
#include <cstddef>

#include <wx/string.h>

#include "model/DocumentChange.h"

// One undoable change. The history applies it and reverts it, strictly in order, and announces
// what apply() and revert() return: what the step changed. Whether a step is in the document is
// the history's to know: every step up to its position is.
class UndoStep {
public:
    // Undoing it clears the canvas's selection: a cut, a move or a paste, after which the
    // selection frames what the step changed.
    bool dropsSelection = false;

    virtual ~UndoStep() = default;
    // Makes the change.
    virtual DocumentChange apply() = 0;
    // Takes it back.
    virtual DocumentChange revert() = 0;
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
};
