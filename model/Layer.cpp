#include "model/Layer.h"

#include <algorithm>
#include <cwctype>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/SpriteType.h"

std::wstring makeIdentifierName(const std::wstring& name)
{
    std::wstring out;
    out.reserve(name.size());
    bool wordStart = true;
    for (wchar_t c : name) {
        if (std::iswspace(static_cast<wint_t>(c))) {
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))) : c;
        wordStart = false;
    }
    return out;
}

std::wstring makeConstantName(const std::wstring& name)
{
    std::wstring out;
    out.reserve(name.size());
    for (wchar_t c : name)
        out += std::iswspace(static_cast<wint_t>(c)) ? L'_' : static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

Layer::Layer(uint32_t width, uint32_t height) : matrix(width, height)
{
    updateNames();
}

void Layer::updateNames()
{
    identifierName = makeIdentifierName(name);
    constantName = makeConstantName(name);
    selectedTile = TileInfo();
    pickedTiles.clear();
    stamp = TileBlock();
    patternFromStamp = false;
}

bool Layer::rename(const std::wstring& newName)
{
    if (newName.empty()) {
        wxLogWarning(_("The layer name can not be empty."));
        return false;
    }
    name = newName;
    identifierName = makeIdentifierName(name);
    constantName = makeConstantName(name);
    return true;
}

void Layer::resize(int32_t dx, int32_t dy, int32_t newWidth, int32_t newHeight)
{
    const int64_t W = matrix.width, H = matrix.height;
    const int64_t nw = newWidth < 0 ? W : newWidth;
    const int64_t nh = newHeight < 0 ? H : newHeight;
    std::vector<TileInfo> cells(static_cast<size_t>(nw * nh));

    // Only the overlap of the source range [0, min(W, nw)) with the shifted destination is copied.
    const int64_t jBegin = std::max<int64_t>(0, -static_cast<int64_t>(dx));
    const int64_t jEnd = std::min<int64_t>(std::min(W, nw), nw - dx);
    const int64_t iBegin = std::max<int64_t>(0, -static_cast<int64_t>(dy));
    const int64_t iEnd = std::min<int64_t>(std::min(H, nh), nh - dy);
    if (jBegin < jEnd) {
        for (int64_t i = iBegin; i < iEnd; ++i) {
            const TileInfo* src = matrix.array.data() + i * W + jBegin;
            std::copy(src, src + (jEnd - jBegin), cells.begin() + ((jBegin + dx) + (i + dy) * nw));
        }
    }
    matrix.array.swap(cells);
    matrix.width = static_cast<uint32_t>(nw);
    matrix.height = static_cast<uint32_t>(nh);
}

Sprite* Layer::addSprite(SpriteType* type, int32_t x, int32_t y)
{
    Sprite s;
    s.type = type;
    s.pxX = x;
    s.pxY = y;
    spriteList.sprites.push_back(std::move(s));
    return &spriteList.sprites.back();
}

bool Layer::removeSpriteAt(int32_t x, int32_t y)
{
    for (auto it = spriteList.sprites.begin(); it != spriteList.sprites.end(); ++it) {
        int64_t w = 1, h = 1;
        if (it->type && it->type->image.IsOk()) {
            if (it->type->image.GetWidth() > 0) w = it->type->image.GetWidth();
            if (it->type->image.GetHeight() > 0) h = it->type->image.GetHeight();
        }
        const int64_t sx = it->pxX, sy = it->pxY;
        if (sx <= x && x <= sx + w && sy <= y && y <= sy + h) {
            spriteList.sprites.erase(it);
            return true;
        }
    }
    return false;
}
