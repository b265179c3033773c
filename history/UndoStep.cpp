/*
 * Sets done after apply() and clears it after revert(), dropping the changes they return.
 */
#include "history/UndoStep.h"

void UndoStep::redo()
{
    apply();
    done = true;
}

void UndoStep::undo()
{
    revert();
    done = false;
}
