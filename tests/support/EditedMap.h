#pragma once
#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChoices.h"
#include "model/YarbMap.h"

// A map as the edits change it, without a window: the map, its history and the user's choices
// in it.
struct EditedMap : DocumentChoices {
    YarbMap map;
    UndoHistory history;  // goes before the map: its steps point into it

    documentEdits::Target editTarget() { return {map, history, *this}; }
    // Whether the map differs from what it was when markSaved was last called.
    bool isModified() const { return !history.isClean(); }
    void markSaved() { history.markClean(); }
};
