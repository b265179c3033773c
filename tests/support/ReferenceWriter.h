#pragma once
#include <string>

#include "persistence/FileProblem.h"

class YarbMap;
struct SpriteTypeList;

// The archive library's own writer for map and sprite-type files: what the program wrote with
// before its fast writer, kept for the tests, benchmarks and fuzzing that hold the fast writer
// and reader to it. The program itself reads with the archive library as a fallback
// (persistence/ReferenceArchive.h) but never writes with it.
namespace xmlarchive {
namespace serialization {
namespace reference {

// Writes the whole file to `fd`, paths relative to `baseFolder` (empty: the working directory);
// false with errno in `error` when the file refused it. An XML error of the archive is reported
// to the diagnostic stream and comes back as a badValue problem.
bool write(const std::string& name, int fd, const YarbMap& object, FileProblem& problem,
           const std::wstring& baseFolder = {});
bool write(const std::string& name, int fd, const SpriteTypeList& object, FileProblem& problem,
           const std::wstring& baseFolder = {});

// Writes the map file at `path` as saveXML does, paths relative to its folder, the file replaced
// only once it is complete.
bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup = false,
             FileProblem* problem = nullptr);

}  // namespace reference
}  // namespace serialization
}  // namespace xmlarchive
