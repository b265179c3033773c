#include "app/MyApplication.h"

#include <set>
#include <utility>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "app/BackgroundMapRead.h"
#include "app/MessageBoxLog.h"
#include "app/UndoShortcuts.h"
#include "app/Settings.h"
#include "app/WindowPlacer.h"
#include "app/WxPrompter.h"
#include "diagnostics/DebugSink.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "editor/PictureConversion.h"
#include "interop/TmxReader.h"
#include "model/EditingState.h"
#include "model/ImageLoading.h"
#include "palette/PaletteFrame.h"
#include "persistence/YarbMapFile.h"
#include "properties/PropertiesFrame.h"

wxIMPLEMENT_APP_NO_MAIN(MyApplication);

namespace {

std::set<const void*> layersOf(const YarbMap& doc)
{
    std::set<const void*> set;
    for (const auto& layer : doc.layerList.layers) set.insert(layer.get());
    return set;
}

std::set<const void*> spriteTypesOf(const YarbMap& doc)
{
    std::set<const void*> set;
    for (const auto& type : doc.spriteTypeList.types) set.insert(&type);
    return set;
}

}  // namespace

MyApplication::MyApplication() : prompter_(std::make_unique<WxPrompter>()) {}

MyApplication::~MyApplication() = default;

void MyApplication::setPrompter(std::unique_ptr<Prompter> prompter)
{
    prompter_ = prompter ? std::move(prompter) : std::make_unique<WxPrompter>();
}

bool MyApplication::OnInit()
{
    initTextLocale();  // GTK's start-up may have set the locale from the environment
    SetAppDisplayName("Yarb");
    // Message boxes captioned "Yarb" whatever their level.
    delete wxLog::SetActiveTarget(new MessageBoxLog);
    return startUp(startMap);
}

bool MyApplication::startUp(const wxString& mapPath)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    setOtherImageReader(readImageWithToolkit);  // tilesets in formats a game rarely uses
    wxUpdateUIEvent::SetUpdateInterval(100);
    resetEditingState();  // the history, the base directory and the default document

    // A Yarb map given to the program is read while the windows are built.
    std::unique_ptr<BackgroundMapRead> mapRead;
    if (!mapPath.empty() && mapKind(mapPath) != MapKind::tiled) {
        EditingState& st = editingState();
        st.baseDirectory = directoryOf(mapPath.ToStdWstring());
        if (st.baseDirectory.empty()) st.baseDirectory = workingDirectory();
        mapRead = std::make_unique<BackgroundMapRead>(mapPath.ToStdWstring());
    }

    editorFrame = new EditorFrame(nullptr);
    paletteFrame = new PaletteFrame(editorFrame);
    propertiesFrame = new PropertiesFrame(editorFrame);
    forwardUndoShortcuts(*paletteFrame);
    forwardUndoShortcuts(*propertiesFrame);
    setDocumentChangeCallback([this](const DocumentChange& change) { onDocumentChange(change); });
    propertiesFrame->refreshAll();

    // The debug console is off unless the settings or the command line turn it on.
    const bool console = debugConsole || settings().ReadBool("/Tools/DebugConsole", false);
    useDebugConsole(console);
    editorFrame->menuItemDebugConsole->Check(console);

    // The recent maps first, so that the map opened at start goes to their top.
    editorFrame->loadSettings(settings());
    if (mapRead)
        openStartMap(mapPath.ToStdWstring(), *mapRead);
    else if (!mapPath.empty())
        openFile(mapPath);

    // The windows' places: from the settings file, or else the default arrangement.
    paletteFrame->fitTileRow();
    propertiesFrame->fitPages();
    windowPlacer_ = std::make_unique<WindowPlacer>(*editorFrame, *paletteFrame, *propertiesFrame);
    windowPlacer_->placeBeforeShowing();
    const bool paletteShown = windowPlacer_->shownAtStart(WindowPlacer::palette);
    const bool propertiesShown = windowPlacer_->shownAtStart(WindowPlacer::properties);
    editorFrame->menuItemPalette->Check(paletteShown);
    editorFrame->menuItemProperties->Check(propertiesShown);

    editorFrame->Show();
    paletteFrame->Show(paletteShown);
    propertiesFrame->Show(propertiesShown);
    SetTopWindow(editorFrame);

    // Only a file of that name switches the package; a folder does not.
    EditingState& st = editingState();
    st.flixelPackage = wxFileName::FileExists("org_flixel") ? L"org.flixel" : L"com.adamatomic.flixel";
    return true;
}

void MyApplication::useDebugConsole(bool on)
{
    cd::DebugDestinations to;
    to.logPath = toFsPath(logFilePath().ToStdWstring());
    if (on) to.consolePort = cd::DebugSink::defaultPort;
    cd::DebugSink::configure(to);
}

bool MyApplication::openMap(const std::wstring& path)
{
    EditingState& st = editingState();
    YarbMap& doc = *st.document;
    const auto layersBefore = layersOf(doc);
    const auto typesBefore = spriteTypesOf(doc);

    st.baseDirectory = directoryOf(path);
    if (st.baseDirectory.empty()) st.baseDirectory = workingDirectory();
    bool loaded;
    {
        // A stopped load changes nothing and says nothing.
        auto progress = prompter().followProgress(editorFrame, _("Loading"),
                                                  wxString::Format(_("Loading %s"), wxString(path)), true, 0);
        loaded = loadMap(doc, path, [&](double share) { return progress->update(share); });
        if (loaded) {
            // What they pointed to went with the old content.
            st.currentLayer = nullptr;
            st.selectedSpriteType = nullptr;
        }
    }
    if (loaded) {
        mapOpened(path);
        return true;
    }
    st.resetBaseDirectory();
    // A failed load may still have replaced parts of the document.
    if (layersOf(doc) != layersBefore) {
        st.history->clear();
        st.currentLayer = nullptr;
        notifyDocumentChange(DocumentChange::document);
    }
    if (spriteTypesOf(doc) != typesBefore) {
        // Steps may point to the types that went.
        st.history->clear();
        st.selectedSpriteType = nullptr;
    }
    return false;
}

bool MyApplication::openStartMap(const std::wstring& path, BackgroundMapRead& read)
{
    std::unique_ptr<YarbMap> document;
    {
        // The windows are not shown yet: the dialog stands alone in the middle of the screen, once
        // the user has waited half a second since the program started.
        auto progress = prompter().followProgress(nullptr, _("Loading"),
                                                  wxString::Format(_("Loading %s"), wxString(path)), true,
                                                  sinceStart_.Time());
        document = read.finish(*progress);
    }
    EditingState& st = editingState();
    if (!document) {
        st.resetBaseDirectory();
        return false;
    }
    st.history->clear();  // before the layers its steps point to go
    st.selectedSpriteType = nullptr;
    st.currentLayer = nullptr;
    st.document = std::move(document);
    mapOpened(path);
    if (editorFrame) editorFrame->rememberMap(path);
    return true;
}

void MyApplication::mapOpened(const std::wstring& path)
{
    // The document was replaced: nothing may point into the old one.
    EditingState& st = editingState();
    st.history->clear();
    st.markSaved();
    st.selectedSpriteType = nullptr;
    st.currentMapPath = path;
    st.currentLayer = st.document->layerList.front();
    if (propertiesFrame) propertiesFrame->refreshAll();
    notifyDocumentChange(DocumentChange::document);
}

bool MyApplication::openTiledMap(const std::wstring& path)
{
    auto doc = std::make_unique<YarbMap>();
    if (!readTmx(path, *doc)) return false;  // the open document stays as it was

    EditingState& st = editingState();
    st.history->clear();  // before the layers its steps point to go
    st.selectedSpriteType = nullptr;
    st.currentLayer = nullptr;
    st.document = std::move(doc);
    // No map file yet, so a save never writes Yarb's format over the Tiled map.
    st.currentMapPath.clear();
    st.baseDirectory = directoryOf(path);
    if (st.baseDirectory.empty()) st.baseDirectory = workingDirectory();
    st.markModified();
    st.currentLayer = st.document->layerList.front();
    if (propertiesFrame) propertiesFrame->refreshAll();
    notifyDocumentChange(DocumentChange::document);
    return true;
}

MyApplication::MapKind MyApplication::mapKind(const wxString& path)
{
    const wxString name = wxFileName(path).GetFullName().Lower();
    if (name.EndsWith(".yarb") || name.EndsWith(".yarb.bak")) return MapKind::yarb;
    if (name.EndsWith(".tmx")) return MapKind::tiled;
    return MapKind::none;
}

bool MyApplication::openFile(const wxString& path)
{
    return openFile(path, mapKind(path));
}

bool MyApplication::openFile(const wxString& path, MapKind kind)
{
    bool opened = false;
    switch (kind) {
    case MapKind::tiled:
        opened = openTiledMap(path.ToStdWstring());
        break;
    case MapKind::yarb:
    case MapKind::none:  // the load dialog's "All files": read as a Yarb map, which says what is wrong
        opened = openMap(path.ToStdWstring());
        break;
    }
    if (opened && editorFrame) editorFrame->rememberMap(path);
    return opened;
}

void MyApplication::newMap()
{
    EditingState& st = editingState();
    st.history->clear();
    st.markSaved();
    st.selectedSpriteType = nullptr;
    st.currentLayer = nullptr;
    st.document = std::make_unique<YarbMap>();
    st.currentMapPath.clear();
    st.resetBaseDirectory();
    if (propertiesFrame) propertiesFrame->refreshAll();
    notifyDocumentChange(DocumentChange::document);
}

void MyApplication::onDocumentChange(const DocumentChange& change)
{
    // The canvas repaints at once, and only what changed.
    if (editorFrame) {
        editorFrame->canvas->documentChanged(change);
        // The history and the brush are not drawn on the canvas.
        const unsigned onlyCells =
            DocumentChange::cells | DocumentChange::history | DocumentChange::undoRedo | DocumentChange::brush;
        if (change.kinds & ~onlyCells)
            editorFrame->canvas->Refresh(false);
        else if (change.has(DocumentChange::cells))
            editorFrame->canvas->refreshCells(change.layer, change.cellRect);
    }
    const bool first = pendingChange_.kinds == 0;
    pendingChange_.merge(change);
    if (first) CallAfter([this] { refreshForPendingChanges(); });
}

void MyApplication::refreshForPendingChanges()
{
    const DocumentChange change = std::exchange(pendingChange_, DocumentChange());
    using C = DocumentChange;
    if (propertiesFrame) {
        if (change.has(C::document)) {
            propertiesFrame->refreshAll();  // every page and the editor window
        } else {
            // Pages edited field by field show the window's own changes already; refilling them
            // then would move the caret or rewrite a path being typed. Undo and Redo refill them.
            if (change.has(C::mapSettings) && change.has(C::undoRedo)) {
                for (int page : {PropertiesFrame::ID_PAGE_SCREEN, PropertiesFrame::ID_PAGE_MAP,
                                 PropertiesFrame::ID_PAGE_IMPORT_EXPORT})
                    propertiesFrame->refreshPage(page);
            }
            if (change.has(C::spriteTypes | C::selectedSpriteType)) propertiesFrame->rebuildSpriteTypeList();
            if (change.has(C::custom) && change.has(C::undoRedo))
                propertiesFrame->refreshPage(PropertiesFrame::ID_PAGE_CUSTOM);
            if (change.has(C::layerList | C::layerSettings | C::sprites | C::mapSettings))
                propertiesFrame->refreshLayers();
            if (change.has(C::layerList | C::layerSettings | C::currentLayer)) {
                propertiesFrame->refreshPage(PropertiesFrame::ID_PAGE_LAYER_OPTIONS);
                propertiesFrame->refreshCurrentLayer();
            }
        }
    }
    // The palette shows the current layer's tileset and brush. Every change to them or to the
    // document reaches it here and nowhere else: the core's changes (undo, redo, history steps)
    // and the windows' own (the pipette, the layer chosen in the properties window, the canvas's
    // tools, new map, load) are all announced with notifyDocumentChange. Only painted cells leave
    // it alone.
    if (paletteFrame && (change.kinds & ~C::cells)) paletteFrame->refreshTiles();
    if (editorFrame) editorFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void MyApplication::destroyWindows()
{
    setDocumentChangeCallback(nullptr);
    pendingChange_ = DocumentChange();
    if (windowPlacer_) windowPlacer_->save();
    // The palette and properties windows are children of the editor window and go with it.
    if (editorFrame) {
        editorFrame->Hide();
        delete editorFrame;
    }
    editorFrame = nullptr;
    paletteFrame = nullptr;
    propertiesFrame = nullptr;
    windowPlacer_.reset();
    sinceStart_.Start();  // a start-up after this one waits from here
}

int MyApplication::OnExit()
{
    setDocumentChangeCallback(nullptr);
    EditingState& st = editingState();
    st.currentLayer = nullptr;
    st.selectedSpriteType = nullptr;
    st.document.reset();
    st.history.reset();
    windowPlacer_.reset();
    closeSettings();
    return wxApp::OnExit();
}
