#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What a fuzz target that reads files does once, before its first input: the text locale, the
// toolkit's base without logging, no diagnostics anywhere, and an empty folder of its own made
// from `folderTemplate` (ending in "XXXXXX"), inside which relative paths in the input resolve.
// Returns the path of the input file `fileName` in that folder.
std::wstring startReadingFiles(const char* folderTemplate, const char* fileName);

// Puts one input into the file at `path`.
void writeInput(const std::wstring& path, const uint8_t* data, size_t size);
