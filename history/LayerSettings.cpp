/*
 * Copies a layer's settings out into a LayerSettings and back onto a layer, renames with derived
 * names, and compares two settings by what a saved map keeps.
 */
#include "history/LayerSettings.h"

#include "model/Layer.h"

LayerSettings LayerSettings::of(const Layer& layer)
{
    LayerSettings s;
    s.name = layer.name;
    s.identifierName = layer.identifierName;
    s.constantName = layer.constantName;
    s.tileset = layer.tileset;
    s.firstVisible = layer.firstVisible;
    s.firstCollidable = layer.firstCollidable;
    s.hidden = layer.hidden;
    s.isMain = layer.isMain;
    s.pxOffsetX = layer.pxOffsetX;
    s.pxOffsetY = layer.pxOffsetY;
    s.scrollFactorX = layer.scrollFactorX;
    s.scrollFactorY = layer.scrollFactorY;
    return s;
}

// Writes every field that `of` reads, so applying what `of` returned leaves the layer as it was.
void LayerSettings::applyTo(Layer& layer) const
{
    layer.name = name;
    layer.identifierName = identifierName;
    layer.constantName = constantName;
    layer.tileset = tileset;
    layer.firstVisible = firstVisible;
    layer.firstCollidable = firstCollidable;
    layer.hidden = hidden;
    layer.isMain = isMain;
    layer.pxOffsetX = pxOffsetX;
    layer.pxOffsetY = pxOffsetY;
    layer.scrollFactorX = scrollFactorX;
    layer.scrollFactorY = scrollFactorY;
}

void LayerSettings::rename(const std::wstring& newName)
{
    name = newName;
    // The identifier and constant names are rebuilt from the new name, so all three stay
    // consistent.
    identifierName = makeIdentifierName(name);
    constantName = makeConstantName(name);
}

bool LayerSettings::savesAs(const LayerSettings& o) const
{
    // The derived names are left out, and of the tileset only its path counts, so settings that
    // differ only in these save the same.
    return name == o.name && tileset.path.path == o.tileset.path.path && firstVisible == o.firstVisible &&
           firstCollidable == o.firstCollidable && hidden == o.hidden && isMain == o.isMain &&
           pxOffsetX == o.pxOffsetX && pxOffsetY == o.pxOffsetY && scrollFactorX == o.scrollFactorX &&
           scrollFactorY == o.scrollFactorY;
}
