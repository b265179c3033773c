#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>

struct SpriteType;

using PropertyMap = std::map<std::wstring, std::wstring>;

struct Sprite {
    SpriteType* type = nullptr;
    PropertyMap properties;
    int32_t pxX = 0;
    int32_t pxY = 0;
};

struct SpriteList {
    std::list<Sprite> sprites;
};
