#include "history/StepGroup.h"

void StepGroup::addApplied(std::unique_ptr<UndoStep> action)
{
    if (!action) return;
    dropsSelection = dropsSelection || action->dropsSelection;
    // A step that joins the one before it (the next dab of a terrain stroke) is kept by that one.
    if (!children.empty() && children.back()->mergeWith(*action)) return;
    children.push_back(std::move(action));
}

DocumentChange StepGroup::apply()
{
    DocumentChange change;
    for (auto& child : children) change.merge(child->apply());
    return change;
}

DocumentChange StepGroup::revert()
{
    DocumentChange change;
    for (auto it = children.rbegin(); it != children.rend(); ++it) change.merge((*it)->revert());
    return change;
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
