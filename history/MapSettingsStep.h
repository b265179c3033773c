#pragma once
#include "history/DocumentStep.h"
#include "model/YarbMap.h"

// Changes the map settings and the export settings ("map settings").
class MapSettingsStep : public DocumentStep {
public:
    // Steps with the same non-zero key that follow each other become one (typing a package name,
    // stepping a spin control).
    MapSettingsStep(DocumentChoices& choices, YarbMap& doc, const MapSettings& map, const ImportExport& importExport,
                            int mergeKey = 0);

    void apply() override;
    void revert() override;
    size_t memorySize() const override { return sizeof(*this); }
    wxString name() const override;
    bool changesSomething() const override;
    bool mergeWith(const UndoStep& next) override;

private:
    void write(const MapSettings& map, const ImportExport& importExport);

    YarbMap* doc_;
    MapSettings mapBefore_, mapAfter_;
    ImportExport ioBefore_, ioAfter_;
    int mergeKey_;
};
