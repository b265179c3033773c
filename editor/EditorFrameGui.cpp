/*
 * Builds the main window's widgets and connects them to handlers: a menu bar, a top row with the
 * zoom choice and the current layer's name, the canvas panel and a three-field status bar. Events
 * are bound to the virtual On... methods, so a subclass that overrides them, as EditorFrame does,
 * receives them. Items created with wxID_ANY are bound by the id they got when appended, while the
 * Edit, Select and Tools items use fixed ids that the subclass's update pass checks by value.
 * Nothing here reads the document; the subclass's update pass fills in the state later.
 */
#include "editor/EditorFrameGui.h"

#include <algorithm>

#include <wx/sizer.h>

#include "ui/Fonts.h"

EditorFrameGui::EditorFrameGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    menuBar = new wxMenuBar(0);

    menuFile = new wxMenu();
    // Items made with wxID_ANY get fresh ids; the bindings below reach them through the stored
    // item pointers.
    menuItemNewMap = menuFile->Append(wxID_ANY, _("New Map"));
    menuItemLoadMap = menuFile->Append(wxID_ANY, _("Load Map") + "\tCtrl+L");
    menuItemSaveMap = menuFile->Append(wxID_ANY, _("Save Map") + "\tCtrl+S");
    menuItemSaveMapAs = menuFile->Append(wxID_ANY, _("Save Map as..."));
    menuRecent = new wxMenu();
    // The submenu starts empty; the file history that the subclass attaches fills it.
    menuItemRecent = menuFile->AppendSubMenu(menuRecent, _("Recent maps"));
    menuItemRecoverMaps = menuFile->Append(wxID_ANY, _("Recover unsaved maps…"));
    menuFile->AppendSeparator();
    menuItemOpenTiledMap = menuFile->Append(wxID_ANY, _("Open Tiled map…"));
    menuItemExportTiledMap = menuFile->Append(wxID_ANY, _("Export as Tiled map…"));
    menuFile->AppendSeparator();
    menuItemQuit = menuFile->Append(wxID_EXIT, _("Quit") + "\tCtrl+Q");
    menuBar->Append(menuFile, _("&File"));

    // As in every editor: Undo and Redo, then the clipboard, then the rest. Ctrl+Y redoes as well
    // (the window's accelerator table).
    menuEdit = new wxMenu();
    // These labels' shortcuts are the ones that the subclass appends again whenever it renames
    // Undo and Redo.
    menuEdit->Append(ID_UNDO, _("Undo") + "\tCtrl+Z");
    menuEdit->Append(ID_REDO, _("Redo") + "\tCtrl+Shift+Z");
    menuEdit->AppendSeparator();
    menuEdit->Append(ID_CUT, _("Cut") + "\tCtrl+X");
    menuEdit->Append(ID_COPY, _("Copy") + "\tCtrl+C");
    menuEdit->Append(ID_PASTE, _("Paste") + "\tCtrl+V");
    menuEdit->AppendSeparator();
    menuEdit->Append(ID_USE_AS_STAMP, _("Use selection as stamp") + "\tCtrl+B");
    menuBar->Append(menuEdit, _("&Edit"));

    menuSelect = new wxMenu();
    menuSelect->Append(ID_DESELECT, _("Deselect") + "\tCtrl+D");
    menuSelect->Append(ID_SELECT_ALL, _("Select all") + "\tCtrl+A");
    menuBar->Append(menuSelect, _("&Select"));

    menuView = new wxMenu();
    menuItemPalette = menuView->AppendCheckItem(wxID_ANY, _("Palette") + "\tCtrl+Shift+P");
    // Both are ticked from the start; the subclass then keeps the ticks in step with the windows'
    // show events.
    menuItemPalette->Check(true);
    menuItemProperties = menuView->AppendCheckItem(wxID_ANY, _("Properties") + "\tCtrl+W");
    menuItemProperties->Check(true);
    menuView->AppendSeparator();
    menuItemZoomIn = menuView->Append(wxID_ANY, _("Zoom in") + "\tCtrl++");
    menuItemZoomOut = menuView->Append(wxID_ANY, _("Zoom out") + "\tCtrl+-");
    menuItemActualSize = menuView->Append(wxID_ANY, _("Actual size") + "\tCtrl+0");
    menuView->AppendSeparator();
    menuItemShowGrid = menuView->AppendCheckItem(wxID_ANY, _("Show grid") + "\tCtrl+G");
    menuBar->Append(menuView, _("&View"));

    // The tools, with the single keys that choose them in the editor and the palette windows.
    menuTools = new wxMenu();
    for (int i = 0; i < toolCount; ++i) {
        const auto tool = static_cast<EditorSettings::Tool>(i);
        // Each tool's radio item has the id ID_TOOL_FIRST + i, so subtracting ID_TOOL_FIRST gives
        // the tool's enum value back; the tool's key follows the tab in the label.
        menuItemTools[i] = menuTools->AppendRadioItem(ID_TOOL_FIRST + i, toolLabel(tool) + "\t" + toolKey(tool));
    }
    menuTools->AppendSeparator();
    menuTools->Append(ID_ASSOCIATE, _("Associate .yarb files to this program."));
    menuItemDebugConsole = menuTools->AppendCheckItem(wxID_ANY, _("Send diagnostics to the debug console"));
    menuBar->Append(menuTools, _("&Tools"));

    menuHelp = new wxMenu();
    menuItemUserGuide = menuHelp->Append(wxID_ANY, _("User guide") + "\tF1");
    menuItemAbout = menuHelp->Append(wxID_ANY, _("About Yarb"));
    menuBar->Append(menuHelp, _("&Help"));

    menuFeedback = new wxMenu();
    menuItemFeedback = menuFeedback->Append(wxID_ANY, _("Please post any bugs on the forums or drop me a line. Thanks!"));
    menuBar->Append(menuFeedback, _("Feedback/&Bugs"));

    SetMenuBar(menuBar);

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    mainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    zoomLabel = new wxStaticText(mainPanel, wxID_ANY, _("Zoom:"));
    topRow->Add(zoomLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The zoom steps are read from this choice's items, so changing this list changes the
    // available levels.
    const wxString zooms[] = {"25", "50", "100", "200", "300", "400", "500", "800", "1600"};
    zoomChoice = new wxChoice(mainPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(zooms), zooms);
    // Index 2 is the "100" item, the starting zoom.
    zoomChoice->SetSelection(2);
    topRow->Add(zoomChoice, 0, wxALL, 5);
    layerCaption = new wxStaticText(mainPanel, wxID_ANY, _("Editing layer:"));
    topRow->Add(layerCaption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    layerName = new wxStaticText(mainPanel, wxID_ANY, "-");
    layerName->SetFont(faceOrFamilyFont(8, "Tahoma", wxFONTFAMILY_DEFAULT, true));
    // Proportion 1 gives the layer name the row's spare width.
    topRow->Add(layerName, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mainSizer->Add(topRow, 0, wxEXPAND, 5);

    canvasPanel = new wxPanel(mainPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The canvas panel takes all the remaining height.
    mainSizer->Add(canvasPanel, 1, wxEXPAND | wxALL, 0);

    mainPanel->SetSizer(mainSizer);
    frameSizer->Add(mainPanel, 1, wxEXPAND, 0);
    SetSizer(frameSizer);

    // Messages, the mouse position with the tile there (fixed-width digits, so it does not
    // jitter), the zoom.
    statusBar = CreateStatusBar(3);
    statusBar->SetFont(faceOrFamilyFont(8, "Courier New", wxFONTFAMILY_TELETYPE));
    // Room for the fields' margins, and in the last one for the size grip.
    const int margin = 4 * statusBar->GetBorderX() + 8, grip = statusBar->GetSize().y + margin;
    // Each field is sized for its widest expected text, measured in the status bar's font.
    const int positionWidth = statusBar->GetTextExtent("Map Px[-999;-999] | Layer Px[-999;-999] Tile[99;99] #999").x;
    // The last field shows the zoom, or the selection's origin and size while it is dragged.
    const int zoomWidth = std::max(statusBar->GetTextExtent("Sel[9999;9999] 9999x9999").x,
                                   statusBar->GetTextExtent("1600%").x);
    // -1 makes the message field take the rest of the width.
    const int widths[] = {-1, positionWidth + margin, zoomWidth + grip};
    statusBar->SetStatusWidths(WXSIZEOF(widths), widths);
    statusBar->SetStatusText(_("Welcome to Yarb!"), STATUS_MESSAGE);
    Layout();

    Bind(wxEVT_CLOSE_WINDOW, &EditorFrameGui::OnClose, this);
    Bind(wxEVT_UPDATE_UI, &EditorFrameGui::OnUpdateUI, this);
    // The panel's handler catches update events from its children, such as the layer name, which
    // OnUpdateUI tells apart by event object.
    mainPanel->Bind(wxEVT_UPDATE_UI, &EditorFrameGui::OnUpdateUI, this);
    menuBar->Bind(wxEVT_UPDATE_UI, &EditorFrameGui::OnMenuBarUpdateUI, this);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuNewMap, this, menuItemNewMap->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuLoadMap, this, menuItemLoadMap->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuSaveMap, this, menuItemSaveMap->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuSaveMapAs, this, menuItemSaveMapAs->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuOpenTiledMap, this, menuItemOpenTiledMap->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuExportTiledMap, this, menuItemExportTiledMap->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuUndoRedo, this, ID_UNDO);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuUndoRedo, this, ID_REDO);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuSelect, this, ID_DESELECT);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuSelect, this, ID_SELECT_ALL);
    // The four clipboard ids share one handler, which switches on the id.
    for (int id : {ID_COPY, ID_CUT, ID_PASTE, ID_USE_AS_STAMP})
        Bind(wxEVT_MENU, &EditorFrameGui::OnMenuClipboard, this, id);
    // The char hook sees keys before the focused control does, so tool keys work wherever the
    // focus is in the frame.
    Bind(wxEVT_CHAR_HOOK, &EditorFrameGui::OnCharHook, this);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuView, this, menuItemPalette->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuView, this, menuItemProperties->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuToolsSelection, this, ID_ASSOCIATE);
    // A range binding: every tool id from the first to the last, inclusive.
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuTool, this, ID_TOOL_FIRST, ID_TOOL_FIRST + toolCount - 1);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuQuit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuDebugConsole, this, menuItemDebugConsole->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuUserGuide, this, menuItemUserGuide->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuAbout, this, menuItemAbout->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuFeedback, this, menuItemFeedback->GetId());
    // Bound on the choice itself rather than on the frame.
    zoomChoice->Bind(wxEVT_CHOICE, &EditorFrameGui::OnZoomChoice, this);
    for (wxMenuItem* item : {menuItemZoomIn, menuItemZoomOut, menuItemActualSize})
        Bind(wxEVT_MENU, &EditorFrameGui::OnMenuZoom, this, item->GetId());
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuShowGrid, this, menuItemShowGrid->GetId());
    // The recent maps' items, as the toolkit's file history numbers them.
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuRecentMap, this, wxID_FILE1, wxID_FILE9);
    Bind(wxEVT_MENU, &EditorFrameGui::OnMenuRecoverMaps, this, menuItemRecoverMaps->GetId());
}
