#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>

struct SpriteType;

using PropertyMap = std::map<std::wstring, std::wstring>;

// Sprite properties whose names start with "yarb." are the editor's own: they keep what a map
// from another editor says of an object (its name, its size) so that it goes back as it came,
// and no export to the game writes them.
namespace spriteprop {
inline constexpr const wchar_t* prefix = L"yarb.";
inline constexpr const wchar_t* name = L"yarb.name";
inline constexpr const wchar_t* width = L"yarb.width";
inline constexpr const wchar_t* height = L"yarb.height";
}  // namespace spriteprop

inline bool isEditorProperty(const std::wstring& name)
{
    const std::wstring_view prefix = spriteprop::prefix;
    return name.compare(0, prefix.size(), prefix) == 0;
}

struct Sprite {
    SpriteType* type = nullptr;
    PropertyMap properties;
    int32_t pxX = 0;
    int32_t pxY = 0;
};

struct SpriteList {
    std::list<Sprite> sprites;
};
