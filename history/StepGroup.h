#pragma once
#include <memory>
#include <vector>

#include "history/UndoStep.h"

// Several actions undone and redone as one step: a pencil stroke, a compound command.
class StepGroup : public UndoStep {
public:
    wxString label;
    std::vector<std::unique_ptr<UndoStep>> children;  // in the order they were applied

    explicit StepGroup(const wxString& label) : label(label) {}

    // Keeps an action already applied by the caller.
    void addApplied(std::unique_ptr<UndoStep> action);

    DocumentChange apply() override;
    DocumentChange revert() override;
    size_t memorySize() const override;
    wxString name() const override { return label; }
    bool changesSomething() const override;
};
