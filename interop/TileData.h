#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The tile numbers (gids) of one Tiled layer's <data>, decoded from the text forms Tiled writes.
// Each decoder stops once it holds more than `expected` gids, so a damaged or hostile layer never
// costs more memory than a sound one. On failure `why` says what is wrong with the data.

// Comma-separated decimal gids; white space around the values is allowed.
bool decodeCsvGids(const char* text, uint64_t expected, std::vector<uint32_t>& gids, std::wstring& why);

// Base64 text (white space allowed) of little-endian 32-bit gids, compressed with `compression`:
// "" (none), "zlib", "gzip" or "zstd".
bool decodeBase64Gids(const char* text, const std::string& compression, uint64_t expected,
                      std::vector<uint32_t>& gids, std::wstring& why);
