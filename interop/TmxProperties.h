#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <pugixml.hpp>

// Names of the Tiled properties that keep what TMX has no place for, so that a map written to
// TMX and read back is the same document.
namespace tmxprop {
// The map.
inline constexpr const char* name = "yarb.name";
inline constexpr const char* baseWidth = "yarb.baseWidth";
inline constexpr const char* baseHeight = "yarb.baseHeight";
inline constexpr const char* baseTileset = "yarb.baseTileset";
inline constexpr const char* screenWidth = "yarb.screenWidth";
inline constexpr const char* screenHeight = "yarb.screenHeight";
inline constexpr const char* customCode = "yarb.customCode";
inline constexpr const char* valuePrefix = "yarb.value.";  // + the custom value's name
inline constexpr const char* fillCounter = "yarb.fillCounter";
inline constexpr const char* csvDir = "yarb.export.csvDir";
inline constexpr const char* as3Dir = "yarb.export.as3Dir";
inline constexpr const char* package = "yarb.export.package";
inline constexpr const char* useBaseClass = "yarb.export.useBaseClass";
inline constexpr const char* baseClassName = "yarb.export.baseClassName";
inline constexpr const char* csvFilenameFormat = "yarb.export.csvFilenameFormat";
inline constexpr const char* as3FilenameFormat = "yarb.export.as3FilenameFormat";
// Written only for a map that uses the HaxeFlixel settings.
inline constexpr const char* haxeDir = "yarb.export.haxeDir";
inline constexpr const char* haxePackage = "yarb.export.haxePackage";
inline constexpr const char* haxeGameDir = "yarb.export.haxeGameDir";
inline constexpr const char* haxeEmbedTileData = "yarb.export.haxeEmbedTileData";
// Sprite types: "yarb.type.<index>." + one of these.
inline constexpr const char* typePrefix = "yarb.type.";
inline constexpr const char* typeName = "name";
inline constexpr const char* typeCreateCode = "createCode";
inline constexpr const char* typeImage = "image";
inline constexpr const char* typeFrame = "frame";
// A tile layer.
inline constexpr const char* firstVisible = "yarb.firstVisible";
inline constexpr const char* firstCollidable = "yarb.firstCollidable";
inline constexpr const char* mainLayer = "yarb.main";
inline constexpr const char* layerWidth = "yarb.width";
inline constexpr const char* layerHeight = "yarb.height";
inline constexpr const char* layerTileset = "yarb.tileset";
// An object whose type name is shared by several sprite types: the index of its own.
inline constexpr const char* objectType = "yarb.type";
}  // namespace tmxprop

// The <properties> of a Tiled element: name (UTF-8) -> value text, whatever the property's type.
using TmxPropertyMap = std::map<std::string, std::wstring>;
TmxPropertyMap readTmxProperties(const pugi::xml_node& owner);
// The value text of one <property>.
std::wstring tmxPropertyText(const pugi::xml_node& property);

// Collects properties and writes them as one <properties> child, sorted by name as Tiled does.
class TmxPropertyWriter {
public:
    void add(const std::string& name, const std::wstring& value);  // a string
    void addInt(const std::string& name, int64_t value);           // "int" when it fits Tiled's 32 bits
    void addBool(const std::string& name, bool value);
    void addFile(const std::string& name, const std::wstring& relativePath);
    // Appends <properties> to `owner` as its first child; nothing when no property was added.
    void writeTo(pugi::xml_node owner) const;

private:
    struct Value {
        const char* type;  // nullptr for a string
        std::string text;
    };
    std::map<std::string, Value> values_;
};

// Strict number reading for attributes and properties: the whole text or nothing.
std::optional<int64_t> parseTmxInteger(const std::string& text);
std::optional<int64_t> parseTmxInteger(const std::wstring& text);
std::optional<double> parseTmxReal(const std::string& text);

// UTF-8 text of the XML library <-> the program's wide strings.
std::wstring fromUtf8(const char* text);
std::string toUtf8(const std::wstring& text);
