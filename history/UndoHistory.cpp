/*
 * Keeps the steps in a deque, with a parallel deque of their measured sizes whose sum is
 * memoryUsed. A new action is applied at once. It is then handed to the open group's StepGroup,
 * merged into the last step, or pushed as a new step. push drops the redo tail and then the oldest
 * steps past maxActions or memoryLimit, and moves position and the saved position along with them.
 * Changes reach the sink through report, mostly with the history's own flags added by announce.
 */
#include "history/UndoHistory.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/log.h>

#include "history/StepGroup.h"
#include "model/DocumentChange.h"

UndoHistory::UndoHistory() = default;

UndoHistory::~UndoHistory()
{
    // Developer trace, shown when WXTRACE contains "history".
    wxLogTrace("history", "Peak memory used by UndoHistory %zu", peakMemory);
    // Steps may own detached layers or types: they go without being applied again.
    group_.reset();
    actions.clear();
}

void UndoHistory::report(const DocumentChange& change)
{
    if (changes_) changes_->notify(change);
}

void UndoHistory::announce(const DocumentChange& change, bool undoRedo)
{
    DocumentChange all;
    all.merge(change);
    // undoRedo is set only when undo or redo call this.
    all.merge(DocumentChange::of(DocumentChange::history | (undoRedo ? DocumentChange::undoRedo : 0u)));
    report(all);
}

void UndoHistory::removeAt(size_t index)
{
    memoryUsed -= sizes_[index];
    actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(index));
    sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(index));
}

void UndoHistory::remeasure(size_t index)
{
    const size_t size = actions[index]->memorySize();
    // A step may hold more or less after apply or revert, so its size is taken again and the total
    // is adjusted by the difference.
    memoryUsed = memoryUsed - sizes_[index] + size;
    sizes_[index] = size;
    peakMemory = std::max(peakMemory, memoryUsed);
}

void UndoHistory::push(std::unique_ptr<UndoStep> step)
{
    // With five steps and position 2, keep is 3 and steps 3 and 4 are dropped; with position none
    // every step goes.
    const size_t keep = position == none ? 0 : position + 1;
    // The saved state in the dropped redo tail can never come back.
    if (cleanKnown_ && cleanPosition_ != none && cleanPosition_ >= keep) cleanKnown_ = false;
    while (actions.size() > keep) removeAt(actions.size() - 1);
    const size_t size = step->memorySize();
    actions.push_back(std::move(step));
    sizes_.push_back(size);
    memoryUsed += size;
    position = actions.size() - 1;
    // The newest step always stays, even alone past the memory limit.
    while (actions.size() > 1 && (actions.size() > maxActions || memoryUsed > memoryLimit)) {
        removeAt(0);
        if (cleanKnown_) {
            if (cleanPosition_ == none) cleanKnown_ = false;  // the state before the oldest step is gone
            else cleanPosition_ = cleanPosition_ == 0 ? none : cleanPosition_ - 1;
        }
        --position;
    }
    peakMemory = std::max(peakMemory, memoryUsed);
}

void UndoHistory::addAction(std::unique_ptr<UndoStep> action)
{
    if (!action) return;
    // The action is applied whatever happens to it next. An action that changes nothing still has
    // its change announced, but no step is kept for it.
    const DocumentChange change = action->apply();
    if (group_) {
        group_->addApplied(std::move(action));
        // Inside a group only the step's change is reported; the history's own change follows when
        // the group ends.
        report(change);
        return;
    }
    if (action->changesSomething() && !mergeIntoLast(*action)) push(std::move(action));
    announce(change);  // the step's changes and the history's, announced once
}

bool UndoHistory::mergeIntoLast(const UndoStep& next)
{
    if (position == none || position + 1 != actions.size()) return false;
    // The saved state stays one undo away.
    if (cleanKnown_ && cleanPosition_ == position) return false;
    if (!actions[position]->mergeWith(next)) return false;
    if (actions[position]->changesSomething()) {
        remeasure(position);
    } else {
        // Typed back to what it was: the step goes.
        removeAt(position);
        position = position == 0 ? none : position - 1;
    }
    return true;
}

UndoHistory::Group::Group(UndoHistory& history, const wxString& label)
    : history_(history), alive_(history.alive_)
{
    history_.beginGroup(label);
    // The serial tells this object's group apart from a later one opened after undo, redo or clear
    // closed it.
    serial_ = history_.groupSerial_;
}

UndoHistory::Group::~Group()
{
    if (!finished_ && open()) history_.cancelGroup();
}

void UndoHistory::Group::commit()
{
    if (!finished_ && open()) history_.endGroup();
    finished_ = true;
}

bool UndoHistory::Group::open() const
{
    return !alive_.expired() && history_.groupDepth_ > 0 && history_.groupSerial_ == serial_;
}

void UndoHistory::beginGroup(const wxString& label)
{
    // Nested groups only deepen the count; one StepGroup gathers them all.
    if (groupDepth_++ == 0) {
        ++groupSerial_;
        group_ = std::make_unique<StepGroup>(label);
    }
}

void UndoHistory::endGroup()
{
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    DocumentChangeBatch batch(changes_);
    // group_ is moved out before push and announce, so isClean and new actions no longer see a
    // group.
    std::unique_ptr<StepGroup> group = std::move(group_);
    if (group->changesSomething()) push(std::move(group));
    announce();
}

void UndoHistory::cancelGroup()
{
    if (groupDepth_ == 0) return;
    // Depth goes straight to zero: cancelling at any level reverts the outermost group and
    // everything in it.
    groupDepth_ = 0;
    std::unique_ptr<StepGroup> group = std::move(group_);
    announce(group->revert());
}

void UndoHistory::undo()
{
    DocumentChangeBatch batch(changes_);
    if (inGroup()) {
        // Depth is forced to one so that endGroup closes the outermost group at once and pushes it
        // as a step before it is undone.
        groupDepth_ = 1;
        endGroup();
    }
    if (!canUndo()) return;
    const DocumentChange change = actions[position]->revert();
    remeasure(position);
    // Undoing the oldest step leaves position at none, from which only redo is possible.
    position = position == 0 ? none : position - 1;
    announce(change, true);
}

void UndoHistory::redo()
{
    DocumentChangeBatch batch(changes_);
    if (inGroup()) {
        groupDepth_ = 1;
        endGroup();
    }
    if (!canRedo()) return;
    position = position == none ? 0 : position + 1;
    const DocumentChange change = actions[position]->apply();
    remeasure(position);
    announce(change, true);
}

bool UndoHistory::canUndo() const
{
    return !actions.empty() && position != none;
}

bool UndoHistory::canRedo() const
{
    // position none with steps kept means all of them are undone, so step 0 can be redone.
    return !actions.empty() && (position == none || position + 1 < actions.size());
}

wxString UndoHistory::undoLabel() const
{
    if (!canUndo()) return _("Can't undo");
    return wxString::Format(_("Undo %s"), actions[position]->name());
}

wxString UndoHistory::redoLabel() const
{
    if (!canRedo()) return _("Can't redo");
    const size_t next = position == none ? 0 : position + 1;
    return wxString::Format(_("Redo %s"), actions[next]->name());
}

void UndoHistory::clear()
{
    group_.reset();
    groupDepth_ = 0;
    actions.clear();
    sizes_.clear();
    position = none;
    memoryUsed = 0;
    cleanKnown_ = false;
    announce();
}

void UndoHistory::markClean()
{
    cleanKnown_ = true;
    cleanPosition_ = position;
}

void UndoHistory::forgetClean()
{
    cleanKnown_ = false;
}

bool UndoHistory::isClean() const
{
    // An open group may have applied actions that are not yet a step, so the document never counts
    // as clean then.
    return cleanKnown_ && !group_ && cleanPosition_ == position;
}
