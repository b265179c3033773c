#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/Sprite.h"
#include "model/TileBlock.h"

// The program's own clipboard formats: a block of tiles with all four fields of every cell, and
// sprites with their type names and properties. Each starts with a tag and a version, so a
// later program can still read what an older one copied, and anything else is refused.
class DocumentBudget;

namespace clipboardData {

// The clipboard format names (MIME types, as the X clipboard offers them).
extern const char* const tilesFormat;
extern const char* const spritesFormat;

// A sprite as copied: its type by name, since types belong to one map.
struct SpriteCopy {
    std::wstring typeName;
    PropertyMap properties;
    int32_t pxX = 0;
    int32_t pxY = 0;
};

std::string encodeTiles(const TileBlock& block);
// False for bytes that are no block of this program's format (damaged, or another version), and
// for a block larger than the document may still take: `budget` (an empty document's without
// one) then holds the message.
bool decodeTiles(const void* data, size_t size, TileBlock& block, DocumentBudget* budget = nullptr);

// The tile numbers as CSV rows with CR LF, exactly as a layer's CSV file holds them.
std::string tilesAsText(const TileBlock& block);
// A block from text, as copied from a spreadsheet or a CSV file: rows of numbers separated by
// commas, tabs or spaces; short rows are padded with tile 0. Reports why it fails: a bad value
// as the CSV import does, no number at all, too much text, a block larger than the document may
// still take (`budget`, an empty document's without one), or a negative tile number or, with
// `tileCount` > 0, one that no tile of the strip has, as a warning.
bool tilesFromText(std::string text, TileBlock& block, DocumentBudget* budget = nullptr, int32_t tileCount = 0);

std::string encodeSprites(const std::vector<SpriteCopy>& sprites);
bool decodeSprites(const void* data, size_t size, std::vector<SpriteCopy>& sprites);

}  // namespace clipboardData
