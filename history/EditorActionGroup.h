#pragma once
#include <memory>
#include <vector>

#include "history/EditorAction.h"

// Several actions undone and redone as one step: a pencil stroke, a compound command.
class EditorActionGroup : public EditorAction {
public:
    wxString label;
    std::vector<std::unique_ptr<EditorAction>> children;  // in the order they were applied

    explicit EditorActionGroup(const wxString& label) : label(label) {}

    // Keeps an action already applied by the caller.
    void addApplied(std::unique_ptr<EditorAction> action);

    void apply() override;
    void revert() override;
    size_t memorySize() const override;
    wxString name() const override { return label; }
    bool changesSomething() const override;
};
