#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include <wx/string.h>

#include "history/EditorAction.h"

// The undo history: the last maxActions actions, oldest first, and the position of the
// last applied one. Every action up to the position is done, every action after it undone.
class EditorActionQueue {
public:
    static constexpr size_t none = static_cast<size_t>(-1);

    std::deque<std::unique_ptr<EditorAction>> actions;
    size_t position = none;  // index of the last applied action
    uint32_t maxActions = 100;
    uint32_t memoryUsed = 0;
    uint32_t peakMemory = 0;

    EditorActionQueue() = default;
    EditorActionQueue(const EditorActionQueue&) = delete;
    EditorActionQueue& operator=(const EditorActionQueue&) = delete;
    ~EditorActionQueue();

    // Drops the redo tail, applies the action and makes it the last one.
    void addAction(std::unique_ptr<EditorAction> action);
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    wxString undoLabel() const;
    wxString redoLabel() const;
    // Forgets every action; peakMemory stays.
    void clear();

private:
    void removeAt(size_t index);
};
