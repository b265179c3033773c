#pragma once
#include <cstdint>
#include <string>

// The whole content of a regular file into `bytes`. A pipe, device or folder is refused at once
// rather than waited on; a file that grows while it is read is read to its end. False when the
// file cannot be read or holds more than `maxBytes`.
bool readWholeFile(const std::wstring& path, std::string& bytes, uint64_t maxBytes = UINT64_MAX);
