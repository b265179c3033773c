#pragma once
#include <string>

#include "recovery/Recovery.h"

class YarbMap;

// The snapshot file: a short header (a mark, the form's version, the length and CRC-32 of what
// follows) and the document compressed with zstd, its cells in blocks of columns. A file cut
// short or changed in any byte is refused before anything of it is read into a document.
namespace recovery {

// The bytes of the snapshot file of `capture`. False when memory runs out.
bool encodeSnapshot(const Capture& capture, std::string& out);

// Whether the file at `fsPath` is a whole snapshot (its length and checksum agree); the reason
// in `problem` when not.
bool checkSnapshotFile(const std::string& fsPath, std::wstring& problem);

// Reads the snapshot at `fsPath` into `fresh`, a newly made map, and the description it holds
// into `description`; images are loaded as reading the map file would load them. False with the
// reason in `problem` when the file is no whole, sound snapshot: `fresh` is then to be thrown
// away.
bool readSnapshotFile(const std::string& fsPath, YarbMap& fresh, Description& description, std::wstring& problem);

}  // namespace recovery
