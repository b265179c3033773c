#pragma once
#include <cstdint>
#include <string>

namespace recovery {

// Bytes the user may still write in the file system of `fsFolder`; UINT64_MAX when unknown.
uint64_t freeSpaceAt(const std::string& fsFolder);

// Tests stand in for the file system's figure (null: the file system's again).
using FreeSpaceProbe = uint64_t (*)(const std::string& fsFolder);
void setFreeSpaceProbe(FreeSpaceProbe probe);

}  // namespace recovery
