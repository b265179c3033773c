#pragma once
#include <map>
#include <string>

#include "history/DocumentStep.h"

class YarbMap;

// Changes the custom values and the custom code of the map ("custom values").
class CustomValuesStep : public DocumentStep {
public:
    CustomValuesStep(DocumentChoices& choices, YarbMap& doc, std::map<std::wstring, std::wstring> values,
                       std::wstring code);

    void apply() override { swap(); }
    void revert() override { swap(); }
    size_t memorySize() const override;
    wxString name() const override;
    bool changesSomething() const override { return changes_; }

private:
    void swap();

    YarbMap* doc_;
    std::map<std::wstring, std::wstring> values_;  // those not in the document
    std::wstring code_;
    bool changes_;
};
