#pragma once
#include <memory>
#include <string>

#include <wx/app.h>

#include "app/Prompter.h"
#include "model/DocumentChange.h"

class EditorFrame;
class PaletteFrame;
class PropertiesFrame;

// The application: starts up the editing state and the three windows, which reach each
// other through it.
class MyApplication : public wxApp {
public:
    EditorFrame* editorFrame = nullptr;
    PaletteFrame* paletteFrame = nullptr;
    PropertiesFrame* propertiesFrame = nullptr;

    MyApplication();
    ~MyApplication() override;

    bool OnInit() override;
    int OnExit() override;

    // The start-up proper: image handlers, editing state, windows at their places, the map at
    // `mapPath` when it is not empty, the windows shown, the Flixel package chosen.
    bool startUp(const wxString& mapPath);
    // Opens a map file into the document; on success it becomes the current map.
    bool openMap(const std::wstring& path);

    // The kinds of files the editor opens as maps, told by the file's name.
    enum class MapKind { none, yarb };
    static MapKind mapKind(const wxString& path);
    // Opens a map of any kind the editor reads (the start-up map, Load, recent and dropped maps):
    // the one place where the file's kind picks the reader. A map opened goes to the top of the
    // recent maps.
    bool openFile(const wxString& path);
    // Replaces the document by a new default one.
    void newMap();
    // Destroys the three windows at once, without asking (tests start afresh with startUp).
    void destroyWindows();

    // Where every change the core announces reaches the windows (undo, redo, the history).
    void onDocumentChange(const DocumentChange& change);
    // Rebuilds the palette and the properties pages for the changes announced since the last
    // time: once per event, however many changes it made.
    void refreshForPendingChanges();

    Prompter& prompter() { return *prompter_; }
    // Installs another prompter (tests answer the questions themselves).
    void setPrompter(std::unique_ptr<Prompter> prompter);

private:
    std::unique_ptr<Prompter> prompter_;
    DocumentChange pendingChange_;
};

wxDECLARE_APP(MyApplication);
