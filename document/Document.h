#pragma once
#include <memory>
#include <string>

#include "document/Listeners.h"
#include "history/DocumentEdits.h"
#include "history/UndoHistory.h"
#include "model/DocumentChange.h"
#include "model/DocumentChoices.h"
#include "model/YarbMap.h"

// The open map with everything that belongs to it: the file it came from, the folder its relative
// paths start from, the undo history, whether it was changed since it was saved, the current
// layer and the selected sprite type. The windows get it from the application and hear of its
// changes as listeners. A new document holds a default map without a file, based in the working
// directory.
class Document {
public:
    using Listeners = ListenerList<DocumentChange>;
    using Subscription = Listeners::Subscription;

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    YarbMap& map() const;
    UndoHistory& history() const;
    // The map, its history and the choices, as the edits change them.
    documentEdits::Target editTarget();

    Layer* currentLayer() const;
    // Only sets it: the caller announces the change (kind currentLayer) when the windows should
    // follow.
    void setCurrentLayer(Layer* layer);
    SpriteType* selectedSpriteType() const;
    void setSelectedSpriteType(SpriteType* type);

    // The map's file; empty for a map that has none yet.
    const std::wstring& path() const;
    // The map was saved as `path`.
    void setPath(const std::wstring& path);
    // Where the map's relative paths start: the folder of its file, or of the file it was made
    // from, or the working directory.
    const std::wstring& baseDirectory() const;
    void setBaseDirectory(const std::wstring& folder);
    // The base directory back from the map's path (its folder, or the working directory).
    void resetBaseDirectory();
    // Where file dialogs start: the map's folder; for a map without a file, the base directory.
    std::wstring mapFolder() const;
    // The name a dialog proposes for a file made from the map: the map file's name, or the map's
    // name when it has no file, with `extension` ("tmx").
    std::wstring proposedFileName(const std::wstring& extension) const;

    // Whether the map differs from what was last loaded, created or saved. Undo and redo back to
    // the saved step make it unchanged again.
    bool isModified() const;
    // A change made outside the history: the map stays changed until it is saved.
    void markModified();
    // The map as it is now was just loaded, created or saved.
    void markSaved();

    // Puts `map` in place of the open one: the history is emptied before the old map goes (its
    // steps point into it), no sprite type is selected, the first layer is current. `path` is the
    // map's file (empty: none), `baseDirectory` where its relative paths start (empty: the folder
    // of `path`, or the working directory). A map read from another editor's file is `modified`
    // from the start. Every listener hears of it (kind document).
    void replace(std::unique_ptr<YarbMap> map, const std::wstring& path, const std::wstring& baseDirectory,
                 bool modified);
    // A new default map without a file, saved, with an empty history, based in the working
    // directory. Listeners hear nothing: nothing shows the document yet.
    void reset();
    // Lets go of the map and its history (the program ends).
    void close();

    // `listener` hears every change announced for this document until the subscription goes.
    // Listeners only refresh windows: they never change the document.
    [[nodiscard]] Subscription subscribe(Listeners::Listener listener);
    // Delivers a change to the listeners (the announcements of the map's sink arrive here).
    void notify(const DocumentChange& change);

private:
    // Listens to the map's changes and has the history announce to the map.
    void attachMap();

    std::unique_ptr<YarbMap> map_;
    std::unique_ptr<UndoHistory> history_;  // goes before the map: its steps point into it
    DocumentChoices choices_;
    std::wstring path_;
    std::wstring baseDirectory_;
    Listeners listeners_;
};

// Where the relative paths of a map read from `path` start: the file's folder, or the working
// directory.
std::wstring baseDirectoryFor(const std::wstring& path);
