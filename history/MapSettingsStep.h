#pragma once
#include "history/SwapStep.h"
#include "model/YarbMap.h"

// The map settings and the export settings of a map.
struct MapSettingsAccess {
    using Target = YarbMap;
    struct Value {
        MapSettings map;
        ImportExport importExport;
    };
    static DocumentChange swap(YarbMap& doc, Value& value);
    static bool savesSame(const YarbMap& doc, const Value& value);
    static size_t heldBytes(const Value&) { return 0; }
};

// Changes the map settings and the export settings ("map settings").
class MapSettingsStep : public SwapStep<MapSettingsAccess> {
public:
    // Steps with the same non-zero key that follow each other become one (typing a package name,
    // stepping a spin control).
    MapSettingsStep(DocumentChoices& choices, YarbMap& doc, const MapSettings& map, const ImportExport& importExport,
                    int mergeKey = 0);
};
