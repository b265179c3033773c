/*
 * Declares the editor window's layout as a frame class with fixed command ids, public pointers to
 * its menus, menu items and controls, and a protected virtual handler for each event it connects.
 * Each base handler calls Skip, so an event goes on to wxWidgets' default handling unless a
 * derived frame overrides that handler and leaves Skip out. The public pointers let code holding
 * the frame enable, check, relabel or read the items and controls directly.
 */
#pragma once
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "ui/ToolNames.h"

// Layout of the editor window: builds the controls and connects every event to a virtual
// handler whose base version lets the event go on.
class EditorFrameGui : public wxFrame {
public:
    // Fixed command ids for menu items. Each must differ from the others, and none may fall among
    // the tool ids that start at ID_TOOL_FIRST.
    enum {
        ID_COPY = 1007,
        ID_CUT = 1008,
        ID_PASTE = 1009,
        ID_UNDO = 1010,
        ID_REDO = 1011,
        ID_DESELECT = 1013,
        ID_SELECT_ALL = 1014,
        ID_ASSOCIATE = 1015,
        ID_USE_AS_STAMP = 1030,
        ID_TOOL_FIRST = 1040,  // Tools > pencil, bucket, selection, sprites, terrain: the editing state's tool order
    };
    // Taken from builtInToolCount, so adding a built-in tool there also lengthens menuItemTools.
    static constexpr int toolCount = builtInToolCount;
    // The fields of the status bar.
    enum { STATUS_MESSAGE = 0, STATUS_POSITION = 1, STATUS_ZOOM = 2 };

    // By default the window opens at (50, 50), 700 by 500 pixels. wxTAB_TRAVERSAL lets Tab move
    // the focus between the child controls.
    EditorFrameGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                   const wxPoint& pos = wxPoint(50, 50), const wxSize& size = wxSize(700, 500),
                   long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);

    wxMenuBar* menuBar;
    wxMenu* menuFile;
    wxMenu* menuEdit;
    wxMenu* menuSelect;
    wxMenu* menuView;
    wxMenu* menuTools;
    wxMenu* menuHelp;
    wxMenu* menuFeedback;
    wxMenuItem* menuItemNewMap;
    wxMenuItem* menuItemLoadMap;
    wxMenuItem* menuItemSaveMap;
    wxMenuItem* menuItemSaveMapAs;
    wxMenu* menuRecent;  // File > Recent maps
    wxMenuItem* menuItemRecent;
    wxMenuItem* menuItemRecoverMaps;
    wxMenuItem* menuItemOpenTiledMap;
    wxMenuItem* menuItemExportTiledMap;
    wxMenuItem* menuItemQuit;
    // One item per built-in tool, indexed in the same tool order as the ids from ID_TOOL_FIRST.
    wxMenuItem* menuItemTools[toolCount];
    wxMenuItem* menuItemPalette;
    wxMenuItem* menuItemProperties;
    wxMenuItem* menuItemZoomIn;
    wxMenuItem* menuItemZoomOut;
    wxMenuItem* menuItemActualSize;
    wxMenuItem* menuItemShowGrid;
    wxMenuItem* menuItemDebugConsole;
    wxMenuItem* menuItemUserGuide;
    wxMenuItem* menuItemAbout;
    wxMenuItem* menuItemFeedback;

    wxPanel* mainPanel;
    wxStaticText* zoomLabel;
    wxChoice* zoomChoice;
    wxStaticText* layerCaption;
    wxStaticText* layerName;
    wxPanel* canvasPanel;
    wxStatusBar* statusBar;

protected:
    // Skipping lets the frame's default close handling destroy the window. An override that does
    // not skip keeps the window open unless it destroys it itself.
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    // Update-UI handlers set the enabled and checked state of items and controls just before they
    // are shown. Skipping leaves that state to other handlers.
    virtual void OnUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnMenuBarUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
    virtual void OnMenuNewMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuLoadMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSaveMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSaveMapAs(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuOpenTiledMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuExportTiledMap(wxCommandEvent& event) { event.Skip(); }
    // A handler named for more than one command, such as undo and redo, has to read the event's id
    // from the enum above to tell which item fired.
    virtual void OnMenuUndoRedo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelect(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuClipboard(wxCommandEvent& event) { event.Skip(); }
    // A char hook sees keys before the focused control does. Skipping passes the key on as a
    // normal key event; an override that does not skip swallows it.
    virtual void OnCharHook(wxKeyEvent& event) { event.Skip(); }
    virtual void OnMenuView(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuToolsSelection(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuTool(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuQuit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuDebugConsole(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuUserGuide(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuAbout(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuFeedback(wxCommandEvent& event) { event.Skip(); }
    virtual void OnZoomChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuZoom(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuShowGrid(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuRecentMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuRecoverMaps(wxCommandEvent& event) { event.Skip(); }
};
