#pragma once
#include <cstdint>
#include <string>

#include "persistence/FileProblem.h"
#include "persistence/FileProgress.h"

class YarbMap;
struct SpriteTypeList;

// The archive library's own writer and reader for map and sprite-type files, with the
// program's checks: what the program used before its fast writer and reader. The fast reader
// hands the files it does not know over to this reader, and the tests and benchmarks compare
// the fast ones with these.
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
