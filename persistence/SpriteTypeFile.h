#pragma once
#include <string>

class DocumentBudget;
class YarbMap;
struct SpriteType;
struct SpriteTypeList;

// Sprite-type files hold their image paths relative to the folder of the map they belong to,
// `mapFolder` (empty: the working directory).

// Writes `types` to the sprite-type file at `path`. A failure is reported to the user with its
// reason; returns whether the file was written.
bool exportSpriteTypes(const std::wstring& path, const SpriteTypeList& types, const std::wstring& mapFolder);

// Reads the sprite-type file at `path` into `imported`, a list of its own. A failure is reported
// to the user with its reason and leaves `imported` as it was; returns whether the file was read.
bool importSpriteTypes(const std::wstring& path, SpriteTypeList& imported, const std::wstring& mapFolder);

// Loads the image of a sprite type just read from a file: `type.imgPath` (already absolute
// against the map's folder) and `type.tileIndex` as the file holds them, `written` the path as
// the file wrote it. When no file is found there and `otherFolder` is not empty, the written
// path is tried against that folder (the folder of a sprite-type file made next to another
// map). At most one error is shown, naming the path tried against the map's folder when the
// image is found nowhere. A type whose image does not load keeps the path and frame read.
// `budget` is what the document being read may still take.
void loadSpriteTypeImage(SpriteType& type, const std::wstring& written, const std::wstring& otherFolder,
                         DocumentBudget& budget);
