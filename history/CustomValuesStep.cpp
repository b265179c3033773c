#include "history/CustomValuesStep.h"

#include <utility>

#include <wx/intl.h>

#include "model/DocumentChange.h"
#include "model/YarbMap.h"

CustomValuesStep::CustomValuesStep(DocumentChoices& choices, YarbMap& doc,
                                       std::map<std::wstring, std::wstring> values, std::wstring code)
    : DocumentStep(choices), doc_(&doc), values_(std::move(values)), code_(std::move(code))
{
    changes_ = values_ != doc.customValues || code_ != doc.customCode;
}

void CustomValuesStep::swap()
{
    doc_->customValues.swap(values_);
    doc_->customCode.swap(code_);
    notifyDocumentChange(DocumentChange::custom);
}

size_t CustomValuesStep::memorySize() const
{
    size_t size = sizeof(*this) + code_.capacity() * sizeof(wchar_t);
    for (const auto& [name, value] : values_)
        size += 4 * sizeof(void*) + sizeof(name) * 2 + (name.capacity() + value.capacity()) * sizeof(wchar_t);
    return size;
}

wxString CustomValuesStep::name() const
{
    return _("custom values");
}
