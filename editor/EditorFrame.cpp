#include "editor/EditorFrame.h"

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>

#include "app/FileAssociation.h"
#include "app/MyApplication.h"
#include "app/Prompter.h"
#include "editor/EditorCanvas.h"
#include "interop/TmxWriter.h"
#include "model/EditingState.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"
#include "resources/Resources.h"

namespace {

const char* const feedbackUrl = "https://flixel.org/forums/";

wxString mapWildcard()
{
    return _("Yarb maps (*.yarb)|*.yarb|Yarb backup maps (*.yarb.bak)|*.yarb.bak|All files (*.*)|*.*");
}

Prompter::FileRequest mapFileRequest(const wxString& message, bool save)
{
    Prompter::FileRequest r;
    r.message = message;
    r.wildcard = mapWildcard();
    r.save = save;
    return r;
}

Prompter::FileRequest tiledFileRequest(const wxString& message, bool save)
{
    Prompter::FileRequest r;
    r.message = message;
    r.wildcard = _("Tiled maps (*.tmx)|*.tmx|All files (*.*)|*.*");
    r.save = save;
    return r;
}

}  // namespace

EditorFrame::EditorFrame(wxWindow* parent) : EditorFrameGui(parent, wxID_ANY, titleFor(wxString()))
{
    SetIcons(appIcons());

    canvas = new EditorCanvas(canvasPanel);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND, 0);
    canvasPanel->SetSizer(sizer);
    canvasPanel->Layout();

    // GTK takes a menu item's shortcut from its label, and the idle update replaces the Undo and
    // Redo labels without one: the accelerator table keeps the three shortcuts working.
    wxAcceleratorEntry entries[] = {
        wxAcceleratorEntry(wxACCEL_CTRL, 'Z', ID_UNDO),
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', ID_REDO),
        wxAcceleratorEntry(wxACCEL_CTRL, 'Y', ID_REDO_BIS),
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
}

EditorFrame::~EditorFrame()
{
    if (wxTheApp && wxGetApp().editorFrame == this) wxGetApp().editorFrame = nullptr;
}

wxString EditorFrame::titleFor(const wxString& mapPath)
{
    wxString title;
    if (!mapPath.empty()) title = wxFileName(mapPath).GetName() + " - ";
    return title + _("Yarb: Flixel Map Editor") + " (Alpha 8.3 Tarvik)";
}

void EditorFrame::updateAndRepaint()
{
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Refresh();
}

void EditorFrame::setMenuLabel(int id, const wxString& label)
{
    wxMenuItem* item = menuBar->FindItem(id);
    if (item && item->GetItemLabel() != label) item->SetItemLabel(label);
}

void EditorFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    const EditingState& st = editingState();
    const int id = event.GetId();
    if (id == ID_UNDO) {
        event.Enable(st.history && st.history->canUndo());
        setMenuLabel(id, st.history ? st.history->undoLabel() : _("Can't undo"));
    } else if (id == ID_REDO || id == ID_REDO_BIS) {
        event.Enable(st.history && st.history->canRedo());
        setMenuLabel(id, st.history ? st.history->redoLabel() : _("Can't redo"));
    } else if (id == ID_ASSOCIATE) {
        event.Enable(true);
    } else if (event.GetEventObject() == this) {
        const wxString title = titleFor(st.currentMapPath);
        if (GetTitle() != title) SetTitle(title);
    } else if (event.GetEventObject() == layerName) {
        const wxString text = st.currentLayer ? wxString(st.currentLayer->name) : _("(none)");
        const wxColour colour =
            wxSystemSettings::GetColour(st.currentLayer ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT);
        if (layerName->GetLabel() != text) layerName->SetLabel(text);
        if (layerName->GetForegroundColour() != colour) layerName->SetForegroundColour(colour);
    } else {
        event.Skip();
    }
}

void EditorFrame::OnClose(wxCloseEvent& event)
{
    if (!wxGetApp().prompter().askYesNo(nullptr, _("Are you sure you want to close?"), wxEmptyString, false)) {
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    MyApplication& app = wxGetApp();
    if (app.paletteFrame) app.paletteFrame->Destroy();
    if (app.propertiesFrame) app.propertiesFrame->Destroy();
    app.paletteFrame = nullptr;
    app.propertiesFrame = nullptr;
    event.Skip();
}

void EditorFrame::OnMenuNewMap(wxCommandEvent& event)
{
    MyApplication& app = wxGetApp();
    if (app.prompter().askYesNo(this, _("Are you sure you want to discard the map and start from scratch?"),
                                wxEmptyString, false)) {
        app.newMap();
    }
    event.Skip();
}

void EditorFrame::OnMenuLoadMap(wxCommandEvent& event)
{
    const wxString path = wxGetApp().prompter().chooseFile(this, mapFileRequest(_("Load a Yarb map"), false));
    if (!path.empty()) {
        editingState().currentLayer = nullptr;
        wxGetApp().openMap(path.ToStdWstring());
    }
    event.Skip();
}

void EditorFrame::OnMenuSaveMap(wxCommandEvent& event)
{
    EditingState& st = editingState();
    if (!st.currentMapPath.empty()) {
        if (st.document->saveTo(st.currentMapPath)) st.markSaved();
    } else
        OnMenuSaveMapAs(event);
    event.Skip();
}

void EditorFrame::OnMenuSaveMapAs(wxCommandEvent& event)
{
    const wxString path = wxGetApp().prompter().chooseFile(this, mapFileRequest(_("Save the Yarb map"), true));
    if (!path.empty()) {
        EditingState& st = editingState();
        const std::wstring chosen = path.ToStdWstring();
        st.baseDirectory = directoryOf(chosen);
        if (st.baseDirectory.empty()) st.baseDirectory = workingDirectory();
        if (st.document->saveTo(chosen)) {
            st.currentMapPath = chosen;
            st.markSaved();
        } else
            st.resetBaseDirectory();
    }
    event.Skip();
}

void EditorFrame::OnMenuOpenTiledMap(wxCommandEvent& event)
{
    const wxString path = wxGetApp().prompter().chooseFile(this, tiledFileRequest(_("Open a Tiled map"), false));
    if (!path.empty()) wxGetApp().openTiledMap(path.ToStdWstring());
    event.Skip();
}

void EditorFrame::OnMenuExportTiledMap(wxCommandEvent& event)
{
    const wxString path = wxGetApp().prompter().chooseFile(this, tiledFileRequest(_("Export as Tiled map"), true));
    if (!path.empty()) writeTmx(*editingState().document, path.ToStdWstring());
    event.Skip();
}

void EditorFrame::OnMenuUndoRedo(wxCommandEvent& event)
{
    EditorActionQueue* history = editingState().history.get();
    if (history) {
        if (event.GetId() == ID_UNDO)
            history->undo();
        else
            history->redo();  // the windows repaint what changed through the change callback
    }
    event.Skip();
}

void EditorFrame::OnMenuView(wxCommandEvent& event)
{
    MyApplication& app = wxGetApp();
    if (app.paletteFrame) app.paletteFrame->Show(menuItemPalette->IsChecked());
    if (app.propertiesFrame) app.propertiesFrame->Show(menuItemProperties->IsChecked());
    event.Skip();
}

void EditorFrame::OnMenuToolsSelection(wxCommandEvent& event)
{
    if (event.GetId() == ID_ASSOCIATE) {
        if (FileAssociation::registerMapFiles(wxStandardPaths::Get().GetExecutablePath()))
            wxLogMessage(_("\"%s\" files successfully associated.\nSometimes a reboot is required to show the proper icons."),
                         ".yarb");
    }
    event.Skip();
}

void EditorFrame::OnMenuFeedback(wxCommandEvent& event)
{
    wxGetApp().prompter().openUrl(feedbackUrl);
    event.Skip();
}

void EditorFrame::OnZoomChoice(wxCommandEvent& event)
{
    unsigned long n = 0;
    if (zoomChoice->GetStringSelection().ToULong(&n, 10)) editingState().editorZoom = n / 100.0f;
    canvasPanel->SetFocus();
    Refresh();
    event.Skip();
}
