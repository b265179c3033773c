/*
 * Holds child actions the caller has already applied and replays them as one. Redo runs them in
 * the order kept and undo in reverse, so later children are undone before the earlier ones they
 * followed.
 */
#include "history/EditorActionGroup.h"

#include "model/DocumentChange.h"

void EditorActionGroup::addApplied(std::unique_ptr<EditorAction> action)
{
    // A null action is dropped; otherwise its dropsSelection is ORed into the group's.
    if (!action) return;
    dropsSelection = dropsSelection || action->dropsSelection;
    children.push_back(std::move(action));
}

void EditorActionGroup::apply()
{
    DocumentChangeBatch batch;
    for (auto& child : children) child->redo();
}

void EditorActionGroup::revert()
{
    DocumentChangeBatch batch;
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->undo();
}

size_t EditorActionGroup::memorySize() const
{
    size_t size = sizeof(*this);
    for (const auto& child : children) size += child->memorySize();
    return size;
}

bool EditorActionGroup::changesSomething() const
{
    for (const auto& child : children)
        if (child->changesSomething()) return true;
    return false;
}
