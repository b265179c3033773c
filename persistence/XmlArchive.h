#pragma once
#include <string>

#include "persistence/FileProblem.h"
#include "persistence/FileProgress.h"

class YarbMap;
struct SpriteTypeList;

namespace xmlarchive {
namespace serialization {

// Which reader goes over the file: the program's own, which reads the archive layout directly
// (handing files it does not know over to the archive library's reader), or the archive
// library's alone, as the program did before (ReferenceArchive.h). Files are always written
// with the program's own writer.
enum class Engine { fast, reference };

// Writes `object` as the XML archive element `name` at `path`, its paths relative to the map
// file's folder (a map) or to `baseFolder` (sprite types: the folder of the map they belong
// to; empty: the working directory). The file is replaced only once
// it is complete (an existing file stays untouched otherwise); with keepBackup an existing file
// first becomes path + ".bak" unless a backup of that name exists. Returns false when the file
// cannot be created, written or put in place, with the reason in `problem` (a diagnostic when
// it cannot be opened); other exceptions pass to the caller. `progress` hears how much is
// written.
bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup = false,
             FileProblem* problem = nullptr, const FileProgress& progress = {});
bool saveXML(const std::string& name, const std::wstring& path, const SpriteTypeList& object,
             const std::wstring& baseFolder, bool keepBackup = false, FileProblem* problem = nullptr,
             const FileProgress& progress = {});

// Reads the XML archive element `name` from `path` into `object`, relative paths taken against
// the map file's folder (a map) or `baseFolder` (sprite types). The file is read into a new
// object, which replaces the content of `object` only when the whole file was read; after a
// failure `object` is exactly as it was. Returns false when the file cannot be opened or read
// or its content is refused, with the reason in `problem` (and a diagnostic when it cannot be
// opened or its XML is malformed or refused), or when `progress` asked to stop (the problem
// is then `cancelled`). A pipe or a device is refused without reading. Exceptions other than
// the archive's (no memory) pass to the caller.
// Replacing a document keeps its address, its layer list's owner and the addresses of the new
// layers and sprite types; the replaced layers and sprite types are gone, so whatever pointed to
// them must be cleared by the caller.
bool loadXML(const std::string& name, const std::wstring& path, YarbMap& object, FileProblem* problem = nullptr,
             const FileProgress& progress = {}, Engine engine = Engine::fast);
// For a sprite-type list the old types are gone afterwards: read into a list of its own and
// hand it to replaceSpriteTypes (history/ReplaceSpriteTypes.h) to put it in a document. An image path that
// names no file against `baseFolder` is looked for against the folder of `path` too.
bool loadXML(const std::string& name, const std::wstring& path, SpriteTypeList& object,
             const std::wstring& baseFolder, FileProblem* problem = nullptr, const FileProgress& progress = {},
             Engine engine = Engine::fast);

}  // namespace serialization
}  // namespace xmlarchive

// Puts the content of `fresh`, a document read whole, in place of `object`'s, as a load does:
// `object` keeps its address and its layer list's owner; the layers and sprite types are
// `fresh`'s, at their addresses.
void adoptDocument(YarbMap& object, YarbMap& fresh);
