#pragma once
#include <cstddef>
#include <utility>

#include "history/DocumentStep.h"

// A step whose apply and revert are the same: swapping the value it holds with the one in the
// document. It holds the new value until it is applied and the old one after; the document and
// the step only trade values, nothing is copied. `Access` says what the value is and where it
// lives:
//
//     struct Access {
//         using Target = ...;  // what the step points to: the map, a layer list, a sprite type
//         using Value = ...;   // what it trades with the target
//         // Swaps `value` with the target's own; returns what changed.
//         static DocumentChange swap(Target& target, Value& value);
//         // Whether a map file would hold the same with `value` as with the target's own.
//         static bool savesSame(const Target& target, const Value& value);
//         // Bytes `value` keeps beyond the step itself.
//         static size_t heldBytes(const Value& value);
//     };
//
// Steps with the same non-zero merge key on the same target that follow each other become one
// (typing in a field, stepping a spin control): the first keeps the value from before both.
template <typename Access>
class SwapStep : public DocumentStep {
public:
    using Target = typename Access::Target;
    using Value = typename Access::Value;

    SwapStep(DocumentChoices& choices, Target& target, Value value, const wxString& label, int mergeKey = 0)
        : DocumentStep(choices), target_(&target), value_(std::move(value)), label_(label), mergeKey_(mergeKey)
    {
        recheck();
    }

    size_t memorySize() const override { return sizeof(*this) + Access::heldBytes(value_); }
    wxString name() const override { return label_; }
    bool changesSomething() const override { return changes_; }
    bool mergeWith(const UndoStep& next) override
    {
        const auto* other = dynamic_cast<const SwapStep*>(&next);
        if (!other || mergeKey_ == 0 || other->mergeKey_ != mergeKey_ || other->target_ != target_) return false;
        // The target holds the value after both steps, this one the value from before both.
        recheck();
        return true;
    }

protected:
    // The value the step holds: the new one while the step is not applied yet.
    Value& value() { return value_; }
    // Whether the step changes something, looked at again after its value changed.
    void recheck() { changes_ = !Access::savesSame(*target_, value_); }

private:
    DocumentChange doApply() override { return Access::swap(*target_, value_); }
    DocumentChange doRevert() override { return Access::swap(*target_, value_); }

    Target* target_;
    Value value_;
    wxString label_;
    int mergeKey_;
    bool changes_ = false;
};
