/*
 * Records the map settings and the import/export settings from before and after one edit. On apply
 * or revert it writes that whole pair into the document and reports a mapSettings change. Only the
 * fields compared by sameSaved decide whether the edit changes anything. Consecutive edits that
 * share a nonzero merge key fold into one.
 */
#include "history/EditorActionMapSettings.h"

#include <wx/intl.h>

#include "model/DocumentChange.h"

namespace {

// A difference in any Map field not compared here does not by itself make the step count as a
// change.
bool sameSaved(const Map& a, const Map& b)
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

EditorActionMapSettings::EditorActionMapSettings(DocumentChoices& choices, YarbMap& doc, const Map& map,
                                                 const ImportExport& importExport, int mergeKey)
    : EditorDocumentAction(choices),
      doc_(&doc),
      mapBefore_(doc.map),
      mapAfter_(map),
      ioBefore_(doc.importExport),
      ioAfter_(importExport),
      mergeKey_(mergeKey)
{
    mapAfter_.updateNames();
}

void EditorActionMapSettings::write(const Map& map, const ImportExport& importExport)
{
    doc_->map = map;
    doc_->importExport = importExport;
    notifyDocumentChange(DocumentChange::mapSettings);
}

void EditorActionMapSettings::apply()
{
    write(mapAfter_, ioAfter_);
}

void EditorActionMapSettings::revert()
{
    write(mapBefore_, ioBefore_);
}

wxString EditorActionMapSettings::name() const
{
    return _("map settings");
}

bool EditorActionMapSettings::changesSomething() const
{
    return !sameSaved(mapBefore_, mapAfter_) || !sameSaved(ioBefore_, ioAfter_);
}

bool EditorActionMapSettings::mergeWith(const EditorAction& next)
{
    const auto* other = dynamic_cast<const EditorActionMapSettings*>(&next);
    // Key 0 never merges. On a merge this step keeps its own before values and takes the next
    // step's after values, so one undo goes back past both edits.
    if (!other || mergeKey_ == 0 || other->mergeKey_ != mergeKey_ || other->doc_ != doc_) return false;
    mapAfter_ = other->mapAfter_;
    ioAfter_ = other->ioAfter_;
    return true;
}
