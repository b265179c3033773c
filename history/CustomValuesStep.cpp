/*
 * Tells SwapStep how to exchange a map's custom values and code with the step's held copy, how to
 * compare them, and how to estimate the held memory.
 */
#include "history/CustomValuesStep.h"

#include <utility>

#include <wx/intl.h>

#include "model/YarbMap.h"

DocumentChange CustomValuesAccess::swap(YarbMap& doc, Value& value)
{
    // Swapping leaves the old contents in value, so a second swap puts them back.
    doc.customValues.swap(value.values);
    doc.customCode.swap(value.code);
    return DocumentChange::of(DocumentChange::custom);
}

bool CustomValuesAccess::savesSame(const YarbMap& doc, const Value& value)
{
    return value.values == doc.customValues && value.code == doc.customCode;
}

size_t CustomValuesAccess::heldBytes(const Value& value)
{
    size_t size = value.code.capacity() * sizeof(wchar_t);
    for (const auto& [name, text] : value.values)
        size += 4 * sizeof(void*) + sizeof(name) * 2 + (name.capacity() + text.capacity()) * sizeof(wchar_t);
    return size;
}

CustomValuesStep::CustomValuesStep(DocumentChoices& choices, YarbMap& doc,
                                   std::map<std::wstring, std::wstring> values, std::wstring code)
    : SwapStep(choices, doc, Value{std::move(values), std::move(code)}, _("custom values"))
{
}
