#pragma once
#include <cstdint>
#include <string>

#include "persistence/FileProblem.h"
#include "persistence/FileProgress.h"

class YarbMap;
struct SpriteTypeList;

// The archive library's own reader for map and sprite-type files, with the program's checks:
// what the program used before its fast reader. The fast reader hands the files it does not
// know over to this reader, and the tests and benchmarks compare the fast one with it (the
// archive library's writer is in the tests' support library).
namespace xmlarchive {
namespace serialization {
namespace reference {

// Reads `fd` (open at its start, `size` bytes) into `fresh`, a newly constructed object,
// relative paths taken against `baseFolder` (empty: the working directory). False with the
// reason in `problem`; malformed or refused XML is reported to the diagnostic stream.
// `progress` is told of every block with a negative share.
bool read(const std::string& name, int fd, uint64_t size, YarbMap& fresh, const std::wstring& baseFolder,
          FileProblem& problem, const FileProgress& progress = {});
bool read(const std::string& name, int fd, uint64_t size, SpriteTypeList& fresh, const std::wstring& baseFolder,
          const std::wstring& imageFolder, FileProblem& problem, const FileProgress& progress = {});

// The diagnostic entry of an XML error of the archive.
void reportXmlError(const char* description);

}  // namespace reference
}  // namespace serialization
}  // namespace xmlarchive
