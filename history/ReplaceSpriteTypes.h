#pragma once

struct DocumentChoices;
class YarbMap;
struct SpriteTypeList;

// Puts the sprite types of `imported` (read from a sprite-type file) in place of the document's,
// without a history: every sprite is re-attached to the imported type of its old type's name
// (the last one of that name), and sprites whose name has no match are removed. The selected
// sprite type of `choices` is cleared and the layer bounds recomputed. `imported` is left empty.
void replaceSpriteTypes(YarbMap& doc, SpriteTypeList& imported, DocumentChoices& choices);
