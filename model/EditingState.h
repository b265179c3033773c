#pragma once
#include <map>
#include <memory>
#include <random>
#include <string>

#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChoices.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"

// The process-wide editing state shared by every window.
struct EditingState : DocumentChoices {
    enum Tool { toolPencil = 0, toolBucket = 1, toolSelection = 2, toolSprite = 3 };
    // What the pencil and the bucket paint with (the palette's "Palette tiles" choice, in its order).
    enum TileMode { tilesSimple = 0, tilesRandom = 1, tilesPattern = 2, tilesComplex = 3 };

    std::unique_ptr<YarbMap> document;
    std::wstring currentMapPath;
    std::wstring baseDirectory;
    int tool = toolPencil;
    int tileMode = tilesSimple;
    // Draws the tiles of the random sets; seeded from the clock (tests seed it themselves).
    std::mt19937 random;
    std::unique_ptr<UndoHistory> history = std::make_unique<UndoHistory>();
    std::map<std::wstring, std::wstring> defaultSpriteProperties;
    float editorZoom = 1.0f;
    float paletteZoom = 1.0f;
    std::wstring flixelPackage = L"com.adamatomic.flixel";

    // The open document as the edits change it.
    documentEdits::Target editTarget() { return {*document, *history, *this}; }

    // Base directory back from the current map path (its folder, or the working directory).
    void resetBaseDirectory();
    // Where file dialogs start: the current map's folder; for a map without a file, the base
    // directory (the folder of the Tiled map it came from, or the working directory).
    std::wstring mapFolder() const;
    // The name a dialog proposes for a file made from the map: the map file's name, or the map's
    // name when it has no file, with `extension` ("tmx").
    std::wstring proposedFileName(const std::wstring& extension) const;

    // Whether the document differs from what was last loaded, created or saved. Undo and redo
    // back to the saved step make it unchanged again.
    bool isModified() const;
    // A change made outside the history: the document stays changed until it is saved.
    void markModified();
    // The document as it is now was just loaded, created or saved.
    void markSaved();
};

EditingState& editingState();

// Fresh state: a default document, an empty history, working directory as base, nothing selected.
void resetEditingState();
