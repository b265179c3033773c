#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include <wx/string.h>

#include "history/UndoStep.h"

class StepGroup;

// The undo history: the last steps, oldest first, and the position of the last applied one.
// Every step up to the position is done, every step after it undone. A step is one user action:
// actions added while a group is open (a pencil stroke from button-down to button-up, a compound
// command) become one step when the group ends.
class UndoHistory {
public:
    static constexpr size_t none = static_cast<size_t>(-1);
    // Oldest steps are dropped past this many bytes of kept changes.
    static constexpr size_t defaultMemoryLimit = size_t(256) << 20;

    std::deque<std::unique_ptr<UndoStep>> actions;
    size_t position = none;  // index of the last applied step
    uint32_t maxActions = 100;
    size_t memoryLimit = defaultMemoryLimit;
    size_t memoryUsed = 0;
    size_t peakMemory = 0;

    UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;
    ~UndoHistory();

    // Applies the action. Outside a group it becomes a step of its own: the redo tail is dropped
    // and the oldest steps past the limits go. Inside a group it joins the group's step.
    void addAction(std::unique_ptr<UndoStep> action);

    // A group of actions named `label`, open for as long as the object lives: what is added meanwhile
    // becomes one step on commit(); groups opened inside it join it. Destroyed without commit, it
    // reverts and forgets everything the open groups applied. Undo, redo and clear() close the
    // group under it; the object then does nothing more.
    class Group {
    public:
        Group(UndoHistory& history, const wxString& label);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        // Closes the group; the outermost one becomes a step unless it changed nothing.
        void commit();
        // Whether the group still gathers actions.
        bool open() const;

    private:
        UndoHistory& history_;
        std::weak_ptr<const int> alive_;  // expires with the history
        uint64_t serial_;
        bool finished_ = false;
    };
    bool inGroup() const { return groupDepth_ > 0; }

    // Undo and redo end an open group first, so a step is never split.
    void undo();
    void redo();
    bool canUndo() const;
    // The step Undo would take back, or null.
    const UndoStep* undoStep() const { return canUndo() ? actions[position].get() : nullptr; }
    bool canRedo() const;
    wxString undoLabel() const;
    wxString redoLabel() const;
    // Forgets every step; peakMemory stays. The document no longer matches a saved state.
    void clear();

    // The document as it is now is the saved one.
    void markClean();
    // The document no longer matches the saved one, whatever undo and redo do (a change made
    // outside the history, or the saved step dropped).
    void forgetClean();
    // Whether the document matches the saved one: the position is where it was when saved.
    bool isClean() const;

    // Where the changes of the steps and of the history itself are announced: the sink of the
    // map the steps change (null: nowhere).
    void announceTo(DocumentChangeSink* sink) { changes_ = sink; }

private:
    void beginGroup(const wxString& label);
    void endGroup();
    void cancelGroup();
    void push(std::unique_ptr<UndoStep> step);
    // Joins `next` (just applied) to the last step when both allow it and no redo or saved
    // state is in the way.
    bool mergeIntoLast(const UndoStep& next);
    void removeAt(size_t index);
    void remeasure(size_t index);
    // Announces `change` (what steps changed) with the history's own change.
    void announce(const DocumentChange& change = DocumentChange(), bool undoRedo = false);
    void report(const DocumentChange& change);

    std::deque<size_t> sizes_;  // bytes accounted for each step
    std::unique_ptr<StepGroup> group_;
    int groupDepth_ = 0;
    uint64_t groupSerial_ = 0;  // counts the outermost groups opened
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    bool cleanKnown_ = true;
    size_t cleanPosition_ = none;
    DocumentChangeSink* changes_ = nullptr;
};
