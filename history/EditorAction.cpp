/*
 * Sets done only once apply or revert has returned.
 */
#include "history/EditorAction.h"

void EditorAction::redo()
{
    apply();
    done = true;
}

void EditorAction::undo()
{
    revert();
    done = false;
}
