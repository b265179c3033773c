#pragma once
#include <map>
#include <string>

#include "history/SwapStep.h"

class YarbMap;

// The custom values and the custom code of a map.
struct CustomValuesAccess {
    using Target = YarbMap;
    struct Value {
        std::map<std::wstring, std::wstring> values;
        std::wstring code;
    };
    static DocumentChange swap(YarbMap& doc, Value& value);
    static bool savesSame(const YarbMap& doc, const Value& value);
    static size_t heldBytes(const Value& value);
};

// Changes the custom values and the custom code of the map ("custom values").
class CustomValuesStep : public SwapStep<CustomValuesAccess> {
public:
    CustomValuesStep(DocumentChoices& choices, YarbMap& doc, std::map<std::wstring, std::wstring> values,
                     std::wstring code);
};
