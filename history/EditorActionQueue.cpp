/*
 * Keeps the undo history as a list of owned actions and a position: an action is applied when
 * added, and undo and redo step the position back and forth. The memory counters follow every add,
 * removal and clear.
 */
#include "history/EditorActionQueue.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/log.h>

EditorActionQueue::~EditorActionQueue()
{
    // Developer trace, shown when WXTRACE contains "history".
    wxLogTrace("history", "Peak memory used by EditorActionQueue %du", peakMemory);
    clear();
}

void EditorActionQueue::removeAt(size_t index)
{
    // The size is taken off before the action is destroyed.
    memoryUsed -= actions[index]->memorySize();
    actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(index));
}

void EditorActionQueue::addAction(std::unique_ptr<EditorAction> action)
{
    if (!action) return;
    // Actions after the position form the redo tail and are dropped; at position none, where
    // everything is undone, the whole list goes.
    const size_t keep = position == none ? 0 : position + 1;
    while (actions.size() > keep) removeAt(actions.size() - 1);
    while (!actions.empty() && actions.size() >= maxActions) removeAt(0);
    // The action is applied here, so callers pass it unapplied.
    action->redo();
    // Measured after redo, since applying may change what the action holds.
    const uint32_t size = action->memorySize();
    actions.push_back(std::move(action));
    position = actions.size() - 1;
    memoryUsed += size;
    peakMemory = std::max(peakMemory, memoryUsed);
}

void EditorActionQueue::undo()
{
    if (!canUndo()) return;
    actions[position]->undo();
    // Undoing the first action sets the position to none, not to a wrapped index.
    position = position == 0 ? none : position - 1;
}

void EditorActionQueue::redo()
{
    if (!canRedo()) return;
    position = position == none ? 0 : position + 1;
    actions[position]->redo();
}

bool EditorActionQueue::canUndo() const
{
    return !actions.empty() && position != none;
}

bool EditorActionQueue::canRedo() const
{
    return !actions.empty() && (position == none || position + 1 < actions.size());
}

wxString EditorActionQueue::undoLabel() const
{
    if (!canUndo()) return _("Can't undo");
    return wxString::Format(_("Undo %s"), actions[position]->name());
}

wxString EditorActionQueue::redoLabel() const
{
    if (!canRedo()) return _("Can't redo");
    // The next action to redo is the one after the position, or the first when all are undone.
    const size_t next = position == none ? 0 : position + 1;
    return wxString::Format(_("Redo %s"), actions[next]->name());
}

void EditorActionQueue::clear()
{
    actions.clear();
    position = none;
    memoryUsed = 0;
}
