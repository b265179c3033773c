#pragma once
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "model/DocumentLimits.h"

// The whole content of a regular file into `bytes`. A pipe, device or folder is refused at once
// rather than waited on; a file that grows while it is read is read to its end. False when the
// file cannot be read or holds more than `maxBytes`; in that last case `tooLarge`, when given,
// gets the size found (otherwise it is set to 0).
bool readWholeFile(const std::wstring& path, std::string& bytes, uint64_t maxBytes = limits::maxFileBytes,
                   uint64_t* tooLarge = nullptr);

// Writes all `size` bytes to `fd`, again after an interrupted write and after a partial one.
// Returns how many were written: all of them, or fewer after an error, which errno then names
// (EIO when the file took no byte).
size_t writeAll(int fd, const char* data, size_t size);

// The message for a file of `size` bytes that is more than `maxBytes`, naming it and the excess.
wxString fileTooLargeMessage(const std::wstring& path, uint64_t size, uint64_t maxBytes = limits::maxFileBytes);
