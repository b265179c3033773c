#pragma once
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/stopwatch.h>

#include <wx/weakref.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "document/MapKind.h"
#include "editor/EditorHost.h"
#include "ui/Prompter.h"

class BackgroundMapRead;
class EditorFrame;
class PaletteFrame;
class PropertiesFrame;
class RecoveryKeeper;
class WindowPlacer;

// The application: owns the document and the editor settings, starts up the three windows that
// show them, and opens the maps the editor window asks for.
class YarbApp : public wxApp, public EditorHost {
public:
    // Null once the window is gone.
    wxWeakRef<EditorFrame> editorFrame;
    wxWeakRef<PaletteFrame> paletteFrame;
    wxWeakRef<PropertiesFrame> propertiesFrame;
    // The map of the command line, opened at start-up when it is not empty.
    std::wstring startMap;
    // --debug-console: diagnostics go to the debug console in this run whatever the settings say.
    bool debugConsole = false;

    YarbApp();
    ~YarbApp() override;

    bool OnInit() override;
    int OnExit() override;

    Document& document() { return document_; }
    EditorSettings& editorSettings() { return settings_; }

    // The start-up proper: image handlers, a fresh document and settings, windows at their places, the map at
    // `mapPath` when it is not empty, the windows shown, the Flixel package chosen.
    bool startUp(const wxString& mapPath);
    // Reads a map file into a new document that replaces the open one; a map that cannot be read
    // changes nothing.
    bool openYarbMap(const std::wstring& path);
    // Reads a Tiled map (TMX) into a new document that replaces the open one: unnamed (Save asks
    // for a .yarb file), changed, with an empty history. A refused map changes nothing.
    bool openTiledMap(const std::wstring& path);

    // Opens a map of any kind the editor reads (the start-up map, Load, recent and dropped maps):
    // the one place where the file's kind picks the reader. A map opened goes to the top of the
    // recent maps.
    bool openFile(const wxString& path);
    // The same for a file read as a map of that kind, whatever its name.
    bool openFile(const wxString& path, MapKind kind) override;
    // Replaces the document by a new default one.
    void newMap() override;
    // Destroys the three windows at once, without asking, after writing their places to the
    // settings (tests start afresh with startUp).
    void destroyWindows();
    // Where the windows go and how they are kept in the settings file.
    WindowPlacer& windowPlacer() { return *windowPlacer_; }

    // Diagnostics go to the log file in the user's state folder and, when `on`, to the debug
    // console as well.
    void useDebugConsole(bool on) override;
    RecoveryKeeper* recoveryKeeper() override { return keeper_.get(); }
    bool openRecovered(const recovery::Entry& entry) override;

    Prompter& prompter() { return *prompter_; }
    // Installs another prompter (tests answer the questions themselves).
    void setPrompter(std::unique_ptr<Prompter> prompter);

private:
    // The start-up's map, read while the windows were built: it becomes the document.
    bool openStartMap(const std::wstring& path, BackgroundMapRead& read);
    // Every map that becomes the document comes through here: read from `path` (empty: a map
    // without a file), based in `baseDirectory` (empty: the folder of `path`).
    void replaceDocument(std::unique_ptr<YarbMap> map, const std::wstring& path, const std::wstring& baseDirectory,
                         bool modified);

    // Snapshots of unsaved work for recovery (the editor's own session), from start-up until the
    // windows go: the old document's work is kept before another takes its place.
    void startRecovery();
    void stopRecovery();

    // Before the windows, which hold references to them.
    Document document_;
    EditorSettings settings_;
    std::unique_ptr<Prompter> prompter_;
    std::unique_ptr<WindowPlacer> windowPlacer_;
    std::unique_ptr<RecoveryKeeper> keeper_;  // after the document, which it listens to
    // Since the program started (or the windows were last destroyed): the map given to the
    // program shows its progress once the user has waited half a second for the editor.
    wxStopWatch sinceStart_;
};

wxDECLARE_APP(YarbApp);
