#pragma once

class Layer;
struct SpriteType;

// What the user has chosen in the open document: the layer the tools work on and the sprite
// type the sprite tool places. Steps of the history put them back on undo and redo.
struct DocumentChoices {
    Layer* currentLayer = nullptr;
    SpriteType* selectedSpriteType = nullptr;
};
