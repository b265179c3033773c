/*
 * Runs the editor's main window on top of the layout that EditorFrameGui builds. Menu and key
 * handlers become calls on the document, its undo history, the canvas's selection tool, the shared
 * settings and the host that opens files. Every path that would drop the current map (new, load,
 * open TMX, recent, recover, close) first goes through settleUnsavedChanges, which may itself
 * save. A save runs saveDocument, then markSaved and afterSave; afterSave tells the recovery
 * keeper and puts the path in the recent maps, which keepSettings writes to the settings file at
 * once. The idle update pass in OnUpdateUI keeps the title, the Undo and Redo labels, the tool
 * ticks, the zoom field and the layer name in step with the document and settings.
 */
#include "editor/EditorFrame.h"

#include <cmath>
#include <optional>

#include <wx/aboutdlg.h>
#include <wx/accel.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/textentry.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "editor/EditorCanvas.h"
#include "editor/MapDropTarget.h"
#include "editor/RecoveryDialog.h"
#include "editor/RecoveryKeeper.h"
#include "interop/TmxWriter.h"
#include "packaging/DesktopFiles.h"
#include "packaging/Version.h"
#include "persistence/YarbMapFile.h"
#include "resources/Resources.h"
#include "ui/FileAssociation.h"
#include "ui/Prompter.h"
#include "ui/Settings.h"
#include "ui/UserGuide.h"
#include "ui/ZoomSteps.h"

namespace {

// Opened by the Feedback menu through openInBrowser, which shows the address to copy when no
// browser starts.
const char* const feedbackUrl = "https://flixel.org/forums/";

// A dialog in the current map's folder; a save dialog proposes the map's name with `extension`,
// which a name typed without one gets.
Prompter::FileRequest fileRequest(const Document& document, const wxString& message, const wxString& wildcard, bool save,
                                  const wxString& extension)
{
    Prompter::FileRequest r;
    r.message = message;
    r.wildcard = wildcard;
    r.save = save;
    r.defaultDir = document.mapFolder();
    if (save) {
        r.defaultFile = document.proposedFileName(extension.ToStdWstring());
        r.extension = extension;
    }
    return r;
}

// The combined filter comes first, so .yarb and .tmx files both show by default; the chosen file's
// kind is decided afterwards by mapKindOf, not by the filter.
Prompter::FileRequest loadMapRequest(const Document& document)
{
    // Load opens both kinds of maps.
    return fileRequest(document, _("Load a Yarb map"),
                       _("Yarb and Tiled maps (*.yarb;*.tmx)|*.yarb;*.tmx|Yarb maps (*.yarb)|*.yarb|"
                         "Yarb backup maps (*.yarb.bak)|*.yarb.bak|Tiled maps (*.tmx)|*.tmx|All files (*.*)|*.*"),
                       false, "yarb");
}

Prompter::FileRequest saveMapRequest(const Document& document)
{
    // The backup filter lets a .yarb.bak be picked as the target, while the extension given to a
    // bare name stays yarb.
    return fileRequest(document, _("Save the Yarb map"),
                       _("Yarb maps (*.yarb)|*.yarb|Yarb backup maps (*.yarb.bak)|*.yarb.bak|All files (*.*)|*.*"),
                       true, "yarb");
}

Prompter::FileRequest tiledFileRequest(const Document& document, const wxString& message, bool save)
{
    // Serves both Open and Export for TMX; `save` decides whether a file name is proposed and the
    // tmx extension added.
    return fileRequest(document, message, _("Tiled maps (*.tmx)|*.tmx|All files (*.*)|*.*"), save, "tmx");
}

}  // namespace

EditorFrame::EditorFrame(wxWindow* parent, Document& document, EditorSettings& settings, EditorHost& host)
    : EditorFrameGui(parent, wxID_ANY, titleFor(wxString())), document_(document), settings_(settings), host_(host)
{
    SetIcons(appIcons());

    // The canvas fills canvasPanel through its own vertical sizer so it resizes with the panel,
    // and it shares the frame's document and settings.
    canvas = new EditorCanvas(canvasPanel, document, settings);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND, 0);
    canvasPanel->SetSizer(sizer);
    canvasPanel->Layout();

    // GTK takes a menu item's shortcut from its label: the Undo and Redo labels keep theirs when
    // the idle update renames them (see OnUpdateUI). The table below holds only keys that no
    // label shows: a key in both would act twice.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'Y', ID_REDO},
        {wxACCEL_CTRL, '=', menuItemZoomIn->GetId()},
        {wxACCEL_NORMAL, WXK_NUMPAD_ADD, menuItemZoomIn->GetId()},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, menuItemZoomIn->GetId()},
        {wxACCEL_NORMAL, WXK_NUMPAD_SUBTRACT, menuItemZoomOut->GetId()},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, menuItemZoomOut->GetId()},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));

    // The file history puts its items into the Recent maps submenu; the submenu's entry stays
    // disabled until loadSettings or rememberMap finds at least one map.
    recentMaps.UseMenu(menuRecent);
    menuItemRecent->Enable(false);
    // SetDropTarget takes ownership of the drop target, which is handed this frame.
    SetDropTarget(new MapDropTarget(*this));
}

EditorFrame::~EditorFrame() = default;

void EditorFrame::setCompanions(wxFrame* palette, wxFrame* properties)
{
    // Both are weak references: a companion destroyed elsewhere reads as null, so OnClose and
    // OnMenuView skip it.
    palette_ = palette;
    properties_ = properties;
    const auto follow = [](wxFrame* companion, wxMenuItem* item) {
        if (!companion) return;
        // However the companion gets shown or hidden, the matching View item's tick follows; Skip
        // lets other show handlers still run.
        companion->Bind(wxEVT_SHOW, [item](wxShowEvent& event) {
            item->Check(event.IsShown());
            event.Skip();
        });
    };
    follow(palette, menuItemPalette);
    follow(properties, menuItemProperties);
}

wxString EditorFrame::titleFor(const wxString& mapPath, bool modified)
{
    // Example: "maps/cave.yarb" with changes gives "*cave - " followed by the program's name;
    // GetName drops both folder and extension, and an empty path gives the program's name alone.
    wxString title = modified ? "*" : "";
    if (!mapPath.empty()) title += wxFileName(mapPath).GetName() + " - ";
    return title + _("Yarb: Flixel Map Editor") + " (Alpha 8.3 Tarvik)";
}

wxString EditorFrame::zoomText(float zoom)
{
    // Rounded rather than truncated: 0.333 gives "33%", 2.5 gives "250%", and 0.99999 still shows
    // "100%".
    return wxString::Format("%d%%", static_cast<int>(std::lround(zoom * 100.0)));
}

void EditorFrame::zoomTo(int index, wxPoint anchor)
{
    const float zoom = ZoomSteps(*zoomChoice).zoom(index);
    // The negated comparison also rejects NaN, so an index that yields no positive zoom leaves the
    // choice, the canvas and the status bar unchanged.
    if (!(zoom > 0)) return;
    // Set only when it differs, so a call that comes from the choice itself leaves it alone.
    if (zoomChoice->GetSelection() != index) zoomChoice->SetSelection(index);
    canvas->setZoom(zoom, anchor);
    // Written at once; OnUpdateUI later rewrites it from settings_.editorZoom unless a dragged
    // selection's text takes the field.
    statusBar->SetStatusText(zoomText(zoom), STATUS_ZOOM);
}

void EditorFrame::zoomBy(int steps, wxPoint anchor)
{
    // Steps from the zoom kept in the settings, not from the choice's selection; wxNOT_FOUND means
    // there is no level to go to, and nothing changes.
    const int index = ZoomSteps(*zoomChoice).step(settings_.editorZoom, steps);
    if (index != wxNOT_FOUND) zoomTo(index, anchor);
}

wxPoint EditorFrame::viewCentre() const
{
    // Integer halves: an 801x600 client area gives (400, 300).
    const wxSize size = canvas->GetClientSize();
    return wxPoint(size.x / 2, size.y / 2);
}

void EditorFrame::showGrid(bool show)
{
    // Called from the menu, whose tick has already changed, and from loadSettings; each side is
    // touched only when it differs, and the canvas repaints without erasing only when its flag
    // changed.
    if (menuItemShowGrid->IsChecked() != show) menuItemShowGrid->Check(show);
    if (canvas->showGrid == show) return;
    canvas->showGrid = show;
    canvas->Refresh(false);
}

void EditorFrame::rememberMap(const wxString& path)
{
    // The path is stored in absolute form, so the same map reached through a relative path is
    // stored under the same name.
    recentMaps.AddFileToHistory(wxFileName(path).GetAbsolutePath());
    menuItemRecent->Enable(recentMaps.GetCount() > 0);
    keepSettings();
}

bool EditorFrame::loadMapAsked(const wxString& path)
{
    // The kind only picks the question's wording here; it is then passed on to the host.
    const MapKind kind = mapKindOf(path);
    if (!settleUnsavedChanges(kind == MapKind::tiled
                                  ? _("Save changes to \"%s\" before opening a Tiled map?")
                                  : _("Save changes to \"%s\" before loading another map?")))
        return false;
    // Checked only after the question is settled, so the file's existence is judged after any save
    // that the question led to.
    if (!wxFileName::Exists(path)) {
        wxLogError(_("The map %s is no longer there. It was taken off the recent maps."), path);
        // By name: a save just made may have moved the entries.
        for (size_t i = 0; i < recentMaps.GetCount(); ++i) {
            if (wxFileName(recentMaps.GetHistoryFile(i)).SameAs(wxFileName(path))) {
                recentMaps.RemoveFileFromHistory(i);
                break;
            }
        }
        menuItemRecent->Enable(recentMaps.GetCount() > 0);
        keepSettings();
        return false;
    }
    // The host's result is returned as it is; a false from the host leaves the recent maps
    // untouched.
    return host_.openFile(path, kind);
}

void EditorFrame::loadSettings(wxConfigBase& config)
{
    // The grid is off when the key is missing.
    showGrid(config.ReadBool("/View/ShowGrid", false));
    // The changer moves the config into /RecentMaps/ for the history's own keys and moves it back
    // when it goes out of scope.
    wxConfigPathChanger at(&config, "/RecentMaps/");
    recentMaps.Load(config);
    menuItemRecent->Enable(recentMaps.GetCount() > 0);
}

void EditorFrame::saveSettings(wxConfigBase& config)
{
    config.Write("/View/ShowGrid", canvas->showGrid);
    // The group is deleted first, so entries that left the history since the last save do not
    // linger under old numbers.
    config.DeleteGroup("/RecentMaps");
    wxConfigPathChanger at(&config, "/RecentMaps/");
    recentMaps.Save(config);
}

void EditorFrame::keepSettings()
{
    // Into the settings file at once: a program that dies keeps them.
    saveSettings(settings());
    flushSettings();
}

void EditorFrame::updateAndRepaint()
{
    // Update-UI runs first, so the title, labels and status text are current before the repaint.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Refresh();
}

void EditorFrame::setMenuLabel(int id, const wxString& label)
{
    wxMenuItem* item = menuBar->FindItem(id);
    // FindItem gives null for an id without a menu item; comparing first avoids relabelling the
    // item on every idle pass.
    if (item && item->GetItemLabel() != label) item->SetItemLabel(label);
}

void EditorFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    if (id == ID_UNDO) {
        // Undo also puts away a block floating over the map, with or without steps to undo.
        event.Enable(document_.history().canUndo() || canvas->selectionTool().busy());
        // The history supplies the step's name; the shortcut is appended each time because
        // SetItemLabel replaces the whole label, accelerator part included.
        setMenuLabel(id, document_.history().undoLabel() + "\tCtrl+Z");
    } else if (id == ID_REDO) {
        event.Enable(document_.history().canRedo());
        setMenuLabel(id, document_.history().redoLabel() + "\tCtrl+Shift+Z");
    } else if (id >= ID_TOOL_FIRST && id < ID_TOOL_FIRST + toolCount) {
        // The tool items form one contiguous id range: item k is ticked when the settings' tool
        // has the value k.
        event.Check(settings_.tool() == id - ID_TOOL_FIRST);
    } else if (id == ID_ASSOCIATE) {
        event.Enable(true);
    } else if (event.GetEventObject() == this) {
        updateTitle();
        // While the selection is dragged, its origin and size take the zoom's place.
        const wxString selection = canvas->selectionTool().statusText();
        const wxString zoom = selection.empty() ? zoomText(settings_.editorZoom) : selection;
        if (statusBar->GetStatusText(STATUS_ZOOM) != zoom) statusBar->SetStatusText(zoom, STATUS_ZOOM);
        // indexOf gives wxNOT_FOUND for a zoom that is none of the items; the choice then keeps
        // its last selection.
        const int shown = ZoomSteps(*zoomChoice).indexOf(settings_.editorZoom);
        if (shown != wxNOT_FOUND && zoomChoice->GetSelection() != shown) zoomChoice->SetSelection(shown);
    } else if (event.GetEventObject() == layerName) {
        // With no current layer, "(none)" shows in the grey text colour.
        const wxString text = document_.currentLayer() ? wxString(document_.currentLayer()->name) : _("(none)");
        const wxColour colour =
            wxSystemSettings::GetColour(document_.currentLayer() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT);
        if (layerName->GetLabel() != text) layerName->SetLabel(text);
        if (layerName->GetForegroundColour() != colour) layerName->SetForegroundColour(colour);
    } else {
        // Any other id goes on to further handlers.
        event.Skip();
    }
}

void EditorFrame::updateTitle()
{
    const wxString title = titleFor(document_.path(), document_.isModified());
    // Compared first so the title is not reset on every idle pass.
    if (GetTitle() != title) SetTitle(title);
}

bool EditorFrame::settleUnsavedChanges(const wxString& question)
{
    // An unmodified map passes without a question.
    if (!document_.isModified()) return true;
    const wxString name = document_.path().empty() ? _("Untitled") : wxFileName(document_.path()).GetFullName();
    switch (installedPrompter().askSaveChanges(this, wxString::Format(question, name))) {
    // Save on a map without a path runs Save as; a cancelled or failed save returns false, so the
    // caller stops too.
    case Prompter::SaveChoice::save: return saveMap();
    case Prompter::SaveChoice::dontSave: return true;
    case Prompter::SaveChoice::cancel: break;
    }
    return false;
}

void EditorFrame::OnClose(wxCloseEvent& event)
{
    // A close that may not be refused still offers to save first.
    if (!settleUnsavedChanges(_("Save changes to \"%s\" before closing?")) && event.CanVeto()) {
        // Only a vetoable close can be stopped; a forced close goes on even when the question was
        // cancelled or the save failed.
        event.Veto();
        return;
    }
    // The companions are separate frames and are destroyed here; companions already gone read as
    // null through the weak references.
    if (palette_) palette_->Destroy();
    if (properties_) properties_->Destroy();
    // Skip lets the default close processing go on.
    event.Skip();
}

void EditorFrame::OnMenuNewMap(wxCommandEvent& event)
{
    // host_.newMap runs only once changes are settled; the event is skipped either way.
    if (settleUnsavedChanges(_("Save changes to \"%s\" before starting a new map?"))) host_.newMap();
    event.Skip();
}

void EditorFrame::OnMenuLoadMap(wxCommandEvent& event)
{
    // Skipped first because the early returns below would otherwise leave it unskipped.
    event.Skip();
    if (!settleUnsavedChanges(_("Save changes to \"%s\" before loading another map?"))) return;
    // An empty path opens nothing.
    const wxString path = installedPrompter().choosePath(this, loadMapRequest(document_));
    // A failed load leaves everything as it was, the current layer included.
    if (!path.empty()) host_.openFile(path, mapKindOf(path));
}

bool EditorFrame::saveDocument(const std::wstring& path)
{
    // The lambda passes on each share that the writer reports and returns the progress object's
    // answer to the writer.
    auto progress = installedPrompter().followProgress(this, _("Saving"),
                                                         wxString::Format(_("Saving %s"), wxString(path)), false, 0);
    // The leading :: calls the free saveMap from the persistence header, not this class's saveMap.
    return ::saveMap(document_.map(), path, [&](double share) { return progress->update(share); });
}

bool EditorFrame::saveMap()
{
    if (document_.path().empty()) return saveMapAs();
    // Recovered work is older than a map file someone saved since: overwriting it is the user's call.
    RecoveryKeeper* keeper = host_.recoveryKeeper();
    // Declining the overwrite falls back to Save as, where a cancel returns false.
    if (keeper && keeper->mapChangedSinceRecovery(document_.path()) &&
        !installedPrompter().askYesNo(
            this,
            wxString::Format(_("The map file \"%s\" was changed after this work was recovered. Overwrite it?"),
                             wxString(document_.path())),
            false))
        return saveMapAs();
    // A failed write leaves the document modified and its path unchanged.
    if (!saveDocument(document_.path())) return false;
    document_.markSaved();
    wxLogStatus(_("Saved %s"), document_.path());
    afterSave(document_.path());
    return true;
}

void EditorFrame::afterSave(const std::wstring& path)
{
    // Without a recovery keeper only the recent maps are updated.
    if (RecoveryKeeper* keeper = host_.recoveryKeeper()) keeper->saved(path);
    rememberMap(path);
}

bool EditorFrame::saveMapAs()
{
    const wxString path = installedPrompter().choosePath(this, saveMapRequest(document_));
    if (path.empty()) return false;
    const std::wstring chosen = path.ToStdWstring();
    // The base directory follows the chosen path for the write and is reset if the write fails, so
    // a failed Save as leaves the document as it was.
    document_.setBaseDirectory(baseDirectoryFor(chosen));
    if (!saveDocument(chosen)) {
        document_.resetBaseDirectory();
        // A "Saved ..." still showing would be of another file.
        statusBar->SetStatusText(wxEmptyString, STATUS_MESSAGE);
        return false;
    }
    // The path and the saved state change only after a successful write.
    document_.setPath(chosen);
    document_.markSaved();
    updateTitle();  // the new name at once, not at the next idle time
    wxLogStatus(_("Saved %s"), chosen);
    afterSave(chosen);
    return true;
}

void EditorFrame::OnMenuSaveMap(wxCommandEvent& event)
{
    // The result only matters to settleUnsavedChanges; here it is ignored.
    saveMap();
    event.Skip();
}

void EditorFrame::OnMenuSaveMapAs(wxCommandEvent& event)
{
    saveMapAs();
    event.Skip();
}

void EditorFrame::OnMenuOpenTiledMap(wxCommandEvent& event)
{
    event.Skip();
    if (!settleUnsavedChanges(_("Save changes to \"%s\" before opening a Tiled map?"))) return;
    const wxString path = installedPrompter().choosePath(this, tiledFileRequest(document_, _("Open a Tiled map"), false));
    // A refused map leaves everything as it was.
    if (!path.empty()) host_.openFile(path, MapKind::tiled);
}

void EditorFrame::OnMenuExportTiledMap(wxCommandEvent& event)
{
    event.Skip();
    // Export asks no question about unsaved changes: the document, its path and its modified state
    // stay as they are.
    const wxString path = installedPrompter().choosePath(this, tiledFileRequest(document_, _("Export as Tiled map"), true));
    // The writer says in the status bar what it wrote.
    if (!path.empty()) writeTmx(document_.map(), path.ToStdWstring());
}

void EditorFrame::OnMenuUndoRedo(wxCommandEvent& event)
{
    UndoHistory* history = &document_.history();
    // A block floating over the map is not in the document yet: Undo only drops it.
    SelectionTool& selection = canvas->selectionTool();
    if (selection.busy()) {
        selection.cancelFloating();
        event.Skip();
        return;
    }
    if (history) {
        if (event.GetId() == ID_UNDO) {
            // After a cut, a move or a paste is undone, the selection frames nothing of its own:
            // the next drag starts a new one.
            const UndoStep* step = history->undoStep();
            // Read before undo(), while undoStep still names the step being undone.
            const bool drops = step && step->dropsSelection;
            history->undo();
            if (drops) selection.deselect();
        } else {
            history->redo();  // the windows repaint what changed through the change callback
        }
    }
    event.Skip();
}

void EditorFrame::OnMenuSelect(wxCommandEvent& event)
{
    // Every id other than ID_SELECT_ALL deselects; the only other id bound here is ID_DESELECT.
    if (event.GetId() == ID_SELECT_ALL)
        canvas->selectionTool().selectAll();
    else
        canvas->selectionTool().deselect();
    event.Skip();
}

void EditorFrame::OnMenuClipboard(wxCommandEvent& event)
{
    SelectionTool& tool = canvas->selectionTool();
    switch (event.GetId()) {
    case ID_COPY: tool.copy(); break;
    case ID_CUT: tool.cut(); break;
    case ID_PASTE: tool.paste(); break;
    case ID_USE_AS_STAMP:
        // The mode and the tool change only when the selection could become a stamp.
        if (tool.useSelectionAsStamp()) {
            // The stamp is for the pencil: the complex mode, unless the pattern mode repeats it.
            if (settings_.tileMode() != EditorSettings::tilesPattern) settings_.setTileMode(EditorSettings::tilesComplex);
            settings_.setTool(EditorSettings::toolPencil);
        }
        break;
    }
    event.Skip();
}

void EditorFrame::OnCharHook(wxKeyEvent& event)
{
    // Only keys pressed without modifiers; Ctrl and Shift combinations go on to the menus and
    // controls.
    if (event.GetModifiers() == wxMOD_NONE) {
        // The tools' keys, before the canvas takes letters as typed text; letters typed into a
        // text field stay text.
        const std::optional<EditorSettings::Tool> tool = toolForKey(event.GetKeyCode());
        const wxWindow* focus = wxWindow::FindFocus();
        // When a text entry has the focus, the dynamic_cast finds it and the letter stays typed
        // text.
        if (tool && !(focus && dynamic_cast<const wxTextEntry*>(focus))) {
            // Sent as the tool's menu command, so a key press goes through OnMenuTool the same way
            // as a menu click.
            wxCommandEvent command(wxEVT_MENU, ID_TOOL_FIRST + *tool);
            command.SetEventObject(this);
            ProcessWindowEvent(command);
            return;
        }
        switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
            // Escape ends a terrain stroke as it is; otherwise it is the selection's.
            if (&canvas->currentTool() != &canvas->selectionTool() && canvas->currentTool().key(event)) return;
            canvas->selectionTool().escape();
            return;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE:
            // Delete always goes to the selection tool, whichever tool is current.
            canvas->selectionTool().deleteSelection();
            return;
        default:
            break;
        }
    }
    // Keys not taken here, and all keys with modifiers, go on.
    event.Skip();
}

void EditorFrame::OnMenuView(wxCommandEvent& event)
{
    // Both companions follow their ticks, whichever item was clicked.
    if (palette_) palette_->Show(menuItemPalette->IsChecked());
    if (properties_) properties_->Show(menuItemProperties->IsChecked());
    event.Skip();
}

void EditorFrame::OnMenuToolsSelection(wxCommandEvent& event)
{
    if (event.GetId() == ID_ASSOCIATE) {
        // Only success is reported here; a false result shows nothing from this handler.
        if (FileAssociation::registerMapFiles(wxStandardPaths::Get().GetExecutablePath()))
            wxLogMessage(_("\"%s\" files successfully associated.\nSometimes a reboot is required to show the proper icons."),
                         ".yarb");
    }
    event.Skip();
}

void EditorFrame::OnMenuTool(wxCommandEvent& event)
{
    // The id minus ID_TOOL_FIRST is the tool's enum value; the range binding limits ids to
    // toolCount tools.
    const auto tool = static_cast<EditorSettings::Tool>(event.GetId() - ID_TOOL_FIRST);
    settings_.setTool(tool);
    event.Skip();
}

void EditorFrame::OnMenuQuit(wxCommandEvent& event)
{
    // As the close box: the question about unsaved changes comes first.
    Close();
    event.Skip();
}

void EditorFrame::OnMenuDebugConsole(wxCommandEvent& event)
{
    const bool on = menuItemDebugConsole->IsChecked();
    host_.useDebugConsole(on);
    // Written and flushed at once, like keepSettings.
    settings().Write("/Tools/DebugConsole", on);
    flushSettings();
    event.Skip();
}

void EditorFrame::openInBrowser(const wxString& url, const wxString& whereMessage)
{
    Prompter& prompter = installedPrompter();
    // When openUrl fails, the address is shown with `whereMessage` so the user can open it by
    // hand.
    if (!prompter.openUrl(url))
        prompter.showAddress(this, _("The web browser could not be started.") + "\n" + whereMessage, url);
}

void EditorFrame::OnMenuUserGuide(wxCommandEvent& event)
{
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    const wxString guide = UserGuide::locate(exe);
    if (guide.empty()) {
        const wxArrayString places = UserGuide::candidates(exe);
        // When the guide is not found, the error names the first two candidate places.
        wxLogError(_("The user guide was not found at \"%s\" nor at \"%s\"."), places[0], places[1]);
    } else {
        // The guide's file path is turned into a file URL for the browser.
        openInBrowser(wxFileName::FileNameToURL(wxFileName(guide)), _("The user guide is at this address:"));
    }
    event.Skip();
}

void EditorFrame::OnMenuAbout(wxCommandEvent& event)
{
    wxAboutDialogInfo info;
    info.SetName("Yarb");
    info.SetVersion(YARB_VERSION);
    info.SetDescription(_("Tile-map editor for games written with the Flixel library for ActionScript 3."));
    info.SetCopyright("Copyright (c) The Yarb developers");
    info.SetLicence(wxString::FromUTF8(packaging::licence));
    wxIcon icon;
    // The 128-pixel icon goes through a bitmap to become the dialog's wxIcon.
    icon.CopyFromBitmap(wxBitmap(appIcon(128)));
    info.SetIcon(icon);
    installedPrompter().showAbout(this, info);
    event.Skip();
}

void EditorFrame::OnMenuFeedback(wxCommandEvent& event)
{
    openInBrowser(feedbackUrl, _("The page is at this address:"));
    event.Skip();
}

void EditorFrame::OnZoomChoice(wxCommandEvent& event)
{
    // The choice zooms around the canvas centre; focus then goes back to the canvas panel, away
    // from the choice.
    zoomTo(zoomChoice->GetSelection(), viewCentre());
    canvasPanel->SetFocus();
    Refresh();
    event.Skip();
}

void EditorFrame::OnMenuZoom(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == menuItemZoomIn->GetId())
        zoomBy(1, viewCentre());
    else if (id == menuItemZoomOut->GetId())
        zoomBy(-1, viewCentre());
    else if (id == menuItemActualSize->GetId())
        zoomTo(ZoomSteps(*zoomChoice).indexOf(1.0f), viewCentre());
    event.Skip();
}

void EditorFrame::OnMenuShowGrid(wxCommandEvent& event)
{
    // The menu has already toggled the tick; keepSettings stores the new grid state at once.
    showGrid(menuItemShowGrid->IsChecked());
    keepSettings();
    event.Skip();
}

void EditorFrame::OnMenuRecentMap(wxCommandEvent& event)
{
    event.Skip();
    // wxID_FILE1 is the first history item's id, so the difference is the entry's index; the check
    // ignores ids past the current count.
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (index < recentMaps.GetCount()) loadMapAsked(recentMaps.GetHistoryFile(index));
}

void EditorFrame::recoverUnsavedMaps(bool includeDiscarded)
{
    RecoveryKeeper* keeper = host_.recoveryKeeper();
    if (!keeper) return;
    std::vector<recovery::Entry> entries = keeper->findSnapshots(includeDiscarded);
    if (entries.empty()) {
        // At start nothing is said; asked for, the answer is that there is nothing.
        if (includeDiscarded) wxLogMessage(_("There is no unsaved work to recover."));
        return;
    }
    RecoveryDialog dialog(this, std::move(entries));
    installedPrompter().showModal(dialog);
    // Discarded entries are forgotten even when nothing is opened, and before the question below,
    // so cancelling that question keeps them discarded.
    for (const recovery::Entry& entry : dialog.toDiscard) recovery::forget(entry);
    if (!dialog.toOpen) return;
    if (!settleUnsavedChanges(_("Save changes to \"%s\" before opening recovered work?"))) return;
    host_.openRecovered(*dialog.toOpen);
}

void EditorFrame::OnMenuRecoverMaps(wxCommandEvent& event)
{
    event.Skip();
    recoverUnsavedMaps(true);
}
