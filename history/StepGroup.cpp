#include "history/StepGroup.h"

#include "model/DocumentChange.h"

void StepGroup::addApplied(std::unique_ptr<UndoStep> action)
{
    if (!action) return;
    dropsSelection = dropsSelection || action->dropsSelection;
    children.push_back(std::move(action));
}

void StepGroup::apply()
{
    DocumentChangeBatch batch;
    for (auto& child : children) child->redo();
}

void StepGroup::revert()
{
    DocumentChangeBatch batch;
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->undo();
}

size_t StepGroup::memorySize() const
{
    size_t size = sizeof(*this);
    for (const auto& child : children) size += child->memorySize();
    return size;
}

bool StepGroup::changesSomething() const
{
    for (const auto& child : children)
        if (child->changesSomething()) return true;
    return false;
}
