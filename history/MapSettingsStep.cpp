/*
 * Lets a swap step trade a map's settings and export settings with a held value; the same swap
 * applies and reverts. The names derived from the map name are computed when the step is built,
 * and the comparison counts only the fields listed below.
 */
#include "history/MapSettingsStep.h"

#include <utility>

#include <wx/intl.h>

namespace {

bool sameSaved(const MapSettings& a, const MapSettings& b)
{
    // Only these fields are compared, so settings that differ elsewhere count as saving the same.
    return a.name == b.name && a.baseWidth == b.baseWidth && a.baseHeight == b.baseHeight &&
           a.baseTileset.path == b.baseTileset.path && a.screenPxWidth == b.screenPxWidth &&
           a.screenPxHeight == b.screenPxHeight && a.bgColor == b.bgColor;
}

bool sameSaved(const ImportExport& a, const ImportExport& b)
{
    // Directories compare by their path strings; every listed export field must match.
    return a.csvDirPath.path == b.csvDirPath.path && a.as3DirPath.path == b.as3DirPath.path &&
           a.package == b.package && a.useBaseClass == b.useBaseClass && a.baseClassName == b.baseClassName &&
           a.csvFilenameFormat == b.csvFilenameFormat && a.as3FilenameFormat == b.as3FilenameFormat &&
           a.haxeDirPath.path == b.haxeDirPath.path && a.haxePackage == b.haxePackage &&
           a.haxeGameDirPath.path == b.haxeGameDirPath.path && a.haxeEmbedTileData == b.haxeEmbedTileData;
}

// The new settings with the names derived from the map's name.
MapSettingsAccess::Value named(const MapSettings& map, const ImportExport& importExport)
{
    // updateNames runs on the copy, so the caller's settings stay as passed.
    MapSettingsAccess::Value value{map, importExport};
    value.map.updateNames();
    return value;
}

}  // namespace

DocumentChange MapSettingsAccess::swap(YarbMap& doc, Value& value)
{
    // Swapping leaves the old settings in value, ready for the next swap.
    std::swap(doc.map, value.map);
    std::swap(doc.importExport, value.importExport);
    return DocumentChange::of(DocumentChange::mapSettings);
}

bool MapSettingsAccess::savesSame(const YarbMap& doc, const Value& value)
{
    return sameSaved(doc.map, value.map) && sameSaved(doc.importExport, value.importExport);
}

// The derived names are filled in before SwapStep receives the value; mergeKey is passed on
// unchanged.
MapSettingsStep::MapSettingsStep(DocumentChoices& choices, YarbMap& doc, const MapSettings& map,
                                 const ImportExport& importExport, int mergeKey)
    : SwapStep(choices, doc, named(map, importExport), _("map settings"), mergeKey)
{
}
