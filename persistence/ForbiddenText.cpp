/*
 * Walks the text fields of a map or a sprite-type list and reports the first one holding a control
 * character that XML refuses. Finder keeps only the first message: once found is set, every later
 * check returns at once, so the order of the calls decides which field is named. The map version
 * checks sprite types first, then the map's name and base tileset, then each layer with its
 * terrains and sprite properties, then the export settings, the custom code and the custom values.
 * Layers, sprites and sprite types are numbered from 1 in list order.
 */
#include "persistence/ForbiddenText.h"

#include <cstdint>
#include <cstdio>

#include "model/YarbMap.h"

namespace {

// The first character XML does not allow, or 0x110000 for none.
uint32_t forbidden(const std::wstring& text)
{
    // Each wchar_t is tested as one code unit, and only codes below 0x20 are caught, so a hit
    // always lies in 0x00 to 0x1F; for example L'\x01' gives 0x0001.
    for (wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') return code;
    }
    // 0x110000 is one past the last code point, so no character found in the text can be mistaken
    // for none.
    return 0x110000;
}

// Collects the first field that holds such a character.
class Finder {
public:
    // `field` names the element; `where` says whose it is (" of layer 2"), empty for the document's own.
    void check(const std::wstring& text, const char* field, const std::string& where = std::string())
    {
        if (!found.empty()) return;
        const uint32_t c = forbidden(text);
        // A result above U+10FFFF is the none value: the text is accepted.
        if (c > 0x10FFFF) return;
        char code[8];
        // At least four hex digits, so a NUL prints as 0000 and the message reads U+0000.
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
        found =
            std::string("<") + field + ">" + where + " holds the character U+" + code + ", which XML does not allow";
    }
    void types(const SpriteTypeList& list)
    {
        size_t n = 0;
        for (const SpriteType& t : list.types) {
            // The count goes up before it is used, so the first type is sprite type 1.
            const std::string where = " of sprite type " + std::to_string(++n);
            check(t.name, "name", where);
            check(t.createCode, "createCode", where);
            check(t.imgPath.path, "imgPath", where);
        }
    }
    std::string found;
};

}  // namespace

std::string forbiddenTextIn(const YarbMap& doc)
{
    Finder f;
    f.types(doc.spriteTypeList);
    f.check(doc.map.name, "name", " of the map");
    f.check(doc.map.baseTileset.path, "baseTileset");
    size_t layerNumber = 0;
    for (const auto& l : doc.layerList.layers) {
        const std::string layer = " of layer " + std::to_string(++layerNumber);
        f.check(l->name, "name", layer);
        f.check(l->tileset.path.path, "tileset", layer);
        for (const Terrain& t : l->terrains) f.check(t.name, "name", " of a terrain" + layer);
        size_t spriteNumber = 0;
        for (const Sprite& s : l->spriteList.sprites) {
            const std::string sprite = " of sprite " + std::to_string(++spriteNumber) + layer;
            // Both the key and the value of each property are checked, and both are reported under
            // the element name properties.
            for (const auto& [name, value] : s.properties) {
                f.check(name, "properties", sprite);
                f.check(value, "properties", sprite);
            }
        }
    }
    const ImportExport& ie = doc.importExport;
    f.check(ie.csvDirPath.path, "csvDirPath");
    f.check(ie.as3DirPath.path, "as3DirPath");
    f.check(ie.package, "package");
    f.check(ie.baseClassName, "baseClassName");
    f.check(ie.csvFilenameFormat, "csvFilenameFormat");
    f.check(ie.as3FilenameFormat, "as3FilenameFormat");
    f.check(ie.haxeDirPath.path, "haxeDirPath");
    f.check(ie.haxePackage, "haxePackage");
    f.check(ie.haxeGameDirPath.path, "haxeGameDirPath");
    f.check(doc.customCode, "customCode");
    for (const auto& [name, value] : doc.customValues) {
        f.check(name, "customValues");
        f.check(value, "customValues");
    }
    return f.found;
}

std::string forbiddenTextIn(const SpriteTypeList& types)
{
    Finder f;
    f.types(types);
    return f.found;
}
