#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/ClipboardData.h"
#include "model/TileBlock.h"

class DocumentBudget;
class wxClipboard;

// The clipboard as the selection tool uses it: the program's own formats beside plain text. Every
// failure is reported here, with the message the user sees.
namespace canvasClipboard {

// The block in the program's format, with every field of every cell, and as CSV text for other
// programs. False when nothing was put on the clipboard.
bool writeTiles(wxClipboard& clip, const TileBlock& block);
// Sprites with their type names and properties.
bool writeSprites(wxClipboard& clip, const std::vector<clipboardData::SpriteCopy>& copies);

// What a paste found on the clipboard: sprites in the program's format (still encoded), or a
// block of tiles read from the program's format or from text. Nothing when the clipboard could not
// be read or holds nothing to paste (reported).
struct Content {
    enum Kind { nothing, sprites, tiles } kind = nothing;
    std::string spriteBytes;
    TileBlock block;
};
// A block must fit `budget` and hold only tiles of a strip of `tileCount` tiles.
Content read(wxClipboard& clip, DocumentBudget& budget, int32_t tileCount);

}  // namespace canvasClipboard
