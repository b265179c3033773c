#pragma once
#include <string>

#include <wx/filehistory.h>
#include <wx/weakref.h>

#include "document/DeferredChanges.h"
#include "editor/EditorFrameGui.h"
#include "editor/EditorHost.h"

class EditorCanvas;
class EditorSettings;
class wxConfigBase;

// The main window: menus, zoom, the name of the layer being edited, the canvas and the status line.
class EditorFrame : public EditorFrameGui {
public:
    EditorCanvas* canvas;
    // File > Recent maps: the maps last loaded or saved, newest first.
    wxFileHistory recentMaps{8, wxID_FILE1};

    EditorFrame(wxWindow* parent, Document& document, EditorSettings& settings, EditorHost& host);
    ~EditorFrame() override;

    // The palette and the properties window: View shows and hides them, its ticks follow them when
    // they hide themselves, and they close with this window.
    void setCompanions(wxFrame* palette, wxFrame* properties);

    // Runs the update-UI pass over the window and repaints it.
    void updateAndRepaint();
    // The title for the current map path; it starts with "*" while the map has unsaved changes.
    static wxString titleFor(const wxString& mapPath, bool modified = false);
    // The zoom as the status bar shows it.
    static wxString zoomText(float zoom);

    // The zoom levels are the zoom choice's items, and the choice always shows the zoom. Each
    // change keeps the map point under `anchor` (canvas client pixels) where it is.
    void zoomTo(int index, wxPoint anchor);
    void zoomBy(int steps, wxPoint anchor);
    // The middle of the canvas, where the menu, the keys and the zoom choice zoom.
    wxPoint viewCentre() const;

    // View > Show grid.
    void showGrid(bool show);

    // A map loaded or saved goes to the top of the recent maps.
    void rememberMap(const wxString& path);
    // Opens a recent or dropped map, after the question about unsaved changes; a map file that
    // is gone is reported and leaves the recent maps.
    bool loadMapAsked(const wxString& path);

    // What the window keeps in the settings file: the grid and the recent maps.
    void loadSettings(wxConfigBase& config);
    void saveSettings(wxConfigBase& config);

    // Save (Save as for a map without a path): true when the map was written.
    bool saveMap();
    // Asks for a path and saves there: true when the map was written.
    bool saveMapAs();
    // File > Recover unsaved maps…: lists the work kept of editors that died (with
    // `includeDiscarded`, also the changes closed without saving) and opens the one chosen.
    // Nothing is restored without the user's word.
    void recoverUnsavedMaps(bool includeDiscarded);

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void OnMenuNewMap(wxCommandEvent& event) override;
    void OnMenuLoadMap(wxCommandEvent& event) override;
    void OnMenuSaveMap(wxCommandEvent& event) override;
    void OnMenuSaveMapAs(wxCommandEvent& event) override;
    void OnMenuOpenTiledMap(wxCommandEvent& event) override;
    void OnMenuExportTiledMap(wxCommandEvent& event) override;
    void OnMenuUndoRedo(wxCommandEvent& event) override;
    void OnMenuSelect(wxCommandEvent& event) override;
    void OnMenuClipboard(wxCommandEvent& event) override;
    void OnCharHook(wxKeyEvent& event) override;
    void OnMenuView(wxCommandEvent& event) override;
    void OnMenuToolsSelection(wxCommandEvent& event) override;
    void OnMenuTool(wxCommandEvent& event) override;
    void OnMenuQuit(wxCommandEvent& event) override;
    void OnMenuDebugConsole(wxCommandEvent& event) override;
    void OnMenuUserGuide(wxCommandEvent& event) override;
    void OnMenuAbout(wxCommandEvent& event) override;
    void OnMenuFeedback(wxCommandEvent& event) override;
    void OnZoomChoice(wxCommandEvent& event) override;
    void OnMenuZoom(wxCommandEvent& event) override;
    void OnMenuShowGrid(wxCommandEvent& event) override;
    void OnMenuRecentMap(wxCommandEvent& event) override;
    void OnMenuRecoverMaps(wxCommandEvent& event) override;

private:
    Document& document_;
    EditorSettings& settings_;
    EditorHost& host_;
    wxWeakRef<wxFrame> palette_;
    wxWeakRef<wxFrame> properties_;
    // The menus, the title and the layer's name follow every change.
    DeferredChanges changes_{document_, *this, [this](const DocumentChange&) { UpdateWindowUI(wxUPDATE_UI_RECURSE); }};

    // The document was saved at `path`: what follows for the title, the recent maps and the
    // recovery snapshot.
    void afterSave(const std::wstring& path);
    // Writes the document at `path`, with the progress dialog for a long save.
    bool saveDocument(const std::wstring& path);
    // Opens `url` in the browser; when no browser starts, shows the address to copy instead.
    void openInBrowser(const wxString& url, const wxString& whereMessage);
    void setMenuLabel(int id, const wxString& label);
    // Puts the grid and the recent maps into the settings.
    void keepSettings();
    // With unsaved changes, asks `question` (filled with the map's file name) whether to save
    // them first. True when the caller may go on: nothing to save, saved, or not to be saved.
    bool settleUnsavedChanges(const wxString& question);
    // The title from the map's path and its unsaved marker.
    void updateTitle();
};
