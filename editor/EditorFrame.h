#pragma once
#include <string>

#include "editor/EditorFrameGui.h"

class EditorCanvas;

// The main window: menus, zoom, the name of the layer being edited, the canvas and the status line.
class EditorFrame : public EditorFrameGui {
public:
    EditorCanvas* canvas;

    explicit EditorFrame(wxWindow* parent = nullptr);
    ~EditorFrame() override;

    // Runs the update-UI pass over the window and repaints it.
    void updateAndRepaint();
    // The title for the current map path; it starts with "*" while the map has unsaved changes.
    static wxString titleFor(const wxString& mapPath, bool modified = false);
    // The zoom as the status bar shows it.
    static wxString zoomText(float zoom);

    // Save (Save as for a map without a path): true when the map was written.
    bool saveMap();
    // Asks for a path and saves there: true when the map was written.
    bool saveMapAs();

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
    void OnMenuUserGuide(wxCommandEvent& event) override;
    void OnMenuAbout(wxCommandEvent& event) override;
    void OnMenuFeedback(wxCommandEvent& event) override;
    void OnZoomChoice(wxCommandEvent& event) override;

private:
    // Writes the document at `path`, with the progress dialog for a long save.
    bool saveDocument(const std::wstring& path);
    // Opens `url` in the browser; when no browser starts, shows the address to copy instead.
    void openInBrowser(const wxString& url, const wxString& whereMessage);
    void setMenuLabel(int id, const wxString& label);
    // With unsaved changes, asks `question` (filled with the map's file name) whether to save
    // them first. True when the caller may go on: nothing to save, saved, or not to be saved.
    bool settleUnsavedChanges(const wxString& question);
};
