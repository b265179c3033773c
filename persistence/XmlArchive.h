#pragma once
#include <string>

class YarbMap;
struct SpriteTypeList;

namespace vx {
namespace serialization {

// Writes `object` as the XML archive element `name` at `path`. The file is replaced only once
// it is complete (an existing file stays untouched otherwise); with keepBackup an existing file
// first becomes path + ".bak" unless a backup of that name exists. Returns false after a
// diagnostic when the file cannot be opened or the archive raises its XML error; other
// exceptions (a full disk: the archive's stream error) pass to the caller.
bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup = false);
bool saveXML(const std::string& name, const std::wstring& path, const SpriteTypeList& object, bool keepBackup = false);

// Reads the XML archive element `name` from `path` into `object`. The file is read into a new
// object, which replaces the content of `object` only when the whole file was read; after a
// failure `object` is exactly as it was. Returns false after a diagnostic when the file cannot be
// opened or its content is malformed or refused; other exceptions (a number that does not fit
// its field: the archive's stream error) pass to the caller.
// Replacing a document keeps its address, its layer list's owner and the addresses of the new
// layers and sprite types; the editing state's current layer and selected sprite type are
// cleared when they belonged to the replaced content.
bool loadXML(const std::string& name, const std::wstring& path, YarbMap& object);
// For a sprite-type list the old types are gone afterwards: read into a list of its own and
// hand it to replaceSpriteTypes (SpriteTypeFile.h) to put it in a document.
bool loadXML(const std::string& name, const std::wstring& path, SpriteTypeList& object);

}  // namespace serialization
}  // namespace vx
