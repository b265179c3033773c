#include "history/MapSettingsStep.h"

#include <wx/intl.h>

#include "model/DocumentChange.h"

namespace {

bool sameSaved(const MapSettings& a, const MapSettings& b)
{
    return a.name == b.name && a.baseWidth == b.baseWidth && a.baseHeight == b.baseHeight &&
           a.baseTileset.path == b.baseTileset.path && a.screenPxWidth == b.screenPxWidth &&
           a.screenPxHeight == b.screenPxHeight && a.bgColor == b.bgColor;
}

bool sameSaved(const ImportExport& a, const ImportExport& b)
{
    return a.csvDirPath.path == b.csvDirPath.path && a.as3DirPath.path == b.as3DirPath.path &&
           a.package == b.package && a.useBaseClass == b.useBaseClass && a.baseClassName == b.baseClassName &&
           a.csvFilenameFormat == b.csvFilenameFormat && a.as3FilenameFormat == b.as3FilenameFormat;
}

}  // namespace

MapSettingsStep::MapSettingsStep(DocumentChoices& choices, YarbMap& doc, const MapSettings& map,
                                                 const ImportExport& importExport, int mergeKey)
    : DocumentStep(choices),
      doc_(&doc),
      mapBefore_(doc.map),
      mapAfter_(map),
      ioBefore_(doc.importExport),
      ioAfter_(importExport),
      mergeKey_(mergeKey)
{
    mapAfter_.updateNames();
}

void MapSettingsStep::write(const MapSettings& map, const ImportExport& importExport)
{
    doc_->map = map;
    doc_->importExport = importExport;
    notifyDocumentChange(DocumentChange::mapSettings);
}

void MapSettingsStep::apply()
{
    write(mapAfter_, ioAfter_);
}

void MapSettingsStep::revert()
{
    write(mapBefore_, ioBefore_);
}

wxString MapSettingsStep::name() const
{
    return _("map settings");
}

bool MapSettingsStep::changesSomething() const
{
    return !sameSaved(mapBefore_, mapAfter_) || !sameSaved(ioBefore_, ioAfter_);
}

bool MapSettingsStep::mergeWith(const UndoStep& next)
{
    const auto* other = dynamic_cast<const MapSettingsStep*>(&next);
    if (!other || mergeKey_ == 0 || other->mergeKey_ != mergeKey_ || other->doc_ != doc_) return false;
    mapAfter_ = other->mapAfter_;
    ioAfter_ = other->ioAfter_;
    return true;
}
