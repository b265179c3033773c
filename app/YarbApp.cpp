#include "app/YarbApp.h"

#include <utility>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "app/BackgroundMapRead.h"
#include "app/MessageBoxLog.h"
#include "app/UndoShortcuts.h"
#include "app/WindowPlacer.h"
#include "app/WxPrompter.h"
#include "diagnostics/DebugSink.h"
#include "document/LargeChange.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "editor/RecoveryKeeper.h"
#include "interop/TmxReader.h"
#include "model/ImageLoading.h"
#include "model/ProcessEnvironment.h"
#include "palette/PaletteFrame.h"
#include "persistence/YarbMapFile.h"
#include "properties/PropertiesFrame.h"
#include "recovery/Recovery.h"
#include "ui/PictureConversion.h"
#include "ui/Settings.h"

wxIMPLEMENT_APP_NO_MAIN(YarbApp);

YarbApp::YarbApp() : prompter_(std::make_unique<WxPrompter>())
{
    usePrompter(prompter_.get());
}

YarbApp::~YarbApp()
{
    usePrompter(nullptr);
}

void YarbApp::setPrompter(std::unique_ptr<Prompter> prompter)
{
    prompter_ = prompter ? std::move(prompter) : std::make_unique<WxPrompter>();
    usePrompter(prompter_.get());
}

bool YarbApp::OnInit()
{
    initTextLocale();  // GTK's start-up may have set the locale from the environment
    SetAppDisplayName("Yarb");
    // Message boxes captioned "Yarb" whatever their level.
    delete wxLog::SetActiveTarget(new MessageBoxLog);
    return startUp(startMap);
}

bool YarbApp::startUp(const wxString& mapPath)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    setOtherImageReader(readImageWithToolkit);  // tilesets in formats a game rarely uses
    wxUpdateUIEvent::SetUpdateInterval(100);
    stopRecovery();
    document_.reset();  // a default map with an empty history, based in the working directory
    settings_.reset();
    startRecovery();

    // A Yarb map given to the program is read while the windows are built.
    std::unique_ptr<BackgroundMapRead> mapRead;
    if (!mapPath.empty() && mapKindOf(mapPath) != MapKind::tiled) {
        document_.setBaseDirectory(baseDirectoryFor(mapPath.ToStdWstring()));
        mapRead = std::make_unique<BackgroundMapRead>(mapPath.ToStdWstring());
    }

    editorFrame = new EditorFrame(nullptr, document_, settings_, *this);
    paletteFrame = new PaletteFrame(editorFrame, document_, settings_);
    propertiesFrame = new PropertiesFrame(editorFrame, document_, settings_);
    editorFrame->setCompanions(paletteFrame, propertiesFrame);
    if (keeper_) {
        wxWeakRef<EditorFrame> frame = editorFrame;
        keeper_->setWarningSink([frame](const wxString& text) {
            if (frame) frame->statusBar->SetStatusText(text, EditorFrame::STATUS_MESSAGE);
        });
    }
    forwardUndoShortcuts(*paletteFrame);
    forwardUndoShortcuts(*propertiesFrame);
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
    // Work an editor that died left unsaved is offered once the windows are up.
    CallAfter([this] {
        if (editorFrame) editorFrame->recoverUnsavedMaps(false);
    });

    // Only a file of that name switches the package; a folder does not.
    settings_.flixelPackage = wxFileName::FileExists("org_flixel") ? L"org.flixel" : L"com.adamatomic.flixel";
    return true;
}

void YarbApp::useDebugConsole(bool on)
{
    diagnostics::DebugDestinations to;
    to.logPath = toFsPath(logFilePath().ToStdWstring());
    if (on) to.consolePort = diagnostics::DebugSink::defaultPort;
    diagnostics::DebugSink::configure(to);
}

void YarbApp::startRecovery()
{
    const SnapshotSettings chosen = snapshotSettings(settings());
    const std::wstring root = recovery::defaultRoot();
    recovery::removeOldSessions(root);
    RecoveryKeeper::Options options;
    options.enabled = chosen.enabled;
    options.delayMs = chosen.delaySeconds * 1000;
    keeper_ = std::make_unique<RecoveryKeeper>(document_, root, options);
    onLargeChange([this] {
        if (keeper_) keeper_->snapshotNow();
    });
}

void YarbApp::stopRecovery()
{
    onLargeChange(nullptr);
    if (!keeper_) return;
    keeper_->discard();  // the work not saved stays as discarded changes
    keeper_.reset();
}

bool YarbApp::openRecovered(const recovery::Entry& entry)
{
    auto map = std::make_unique<YarbMap>();
    std::wstring problem;
    if (!recovery::restore(entry, *map, problem)) {
        wxLogError(_("The unsaved work of %s could not be read: %s"),
                   entry.description.mapPath.empty() ? wxString(_("Untitled")) : wxString(entry.description.mapPath),
                   wxString(problem));
        return false;
    }
    // An unnamed map holds absolute paths; a named one's are relative to its folder.
    replaceDocument(std::move(map), entry.description.mapPath, std::wstring(), true);
    if (keeper_) keeper_->recovered(entry);
    return true;
}

bool YarbApp::openYarbMap(const std::wstring& path)
{
    beforeLargeChange();  // the unsaved work, before the reading
    // The paths in the file are relative to its folder.
    document_.setBaseDirectory(baseDirectoryFor(path));
    auto map = std::make_unique<YarbMap>();
    bool loaded;
    {
        // A stopped load changes nothing and says nothing.
        auto progress = prompter().followProgress(editorFrame, _("Loading"),
                                                  wxString::Format(_("Loading %s"), wxString(path)), true, 0);
        loaded = loadMap(*map, path, [&](double share) { return progress->update(share); });
    }
    if (!loaded) {
        document_.resetBaseDirectory();
        return false;
    }
    replaceDocument(std::move(map), path, std::wstring(), false);
    return true;
}

bool YarbApp::openStartMap(const std::wstring& path, BackgroundMapRead& read)
{
    std::unique_ptr<YarbMap> map;
    {
        // The windows are not shown yet: the dialog stands alone in the middle of the screen, once
        // the user has waited half a second since the program started.
        auto progress = prompter().followProgress(nullptr, _("Loading"),
                                                  wxString::Format(_("Loading %s"), wxString(path)), true,
                                                  sinceStart_.Time());
        map = read.finish(*progress);
    }
    if (!map) {
        document_.resetBaseDirectory();
        return false;
    }
    replaceDocument(std::move(map), path, std::wstring(), false);
    if (editorFrame) editorFrame->rememberMap(path);
    return true;
}

bool YarbApp::openTiledMap(const std::wstring& path)
{
    beforeLargeChange();
    auto map = std::make_unique<YarbMap>();
    if (!readTmx(path, *map)) return false;  // the open document stays as it was
    // No map file yet, so a save never writes Yarb's format over the Tiled map.
    replaceDocument(std::move(map), std::wstring(), baseDirectoryFor(path), true);
    return true;
}

void YarbApp::replaceDocument(std::unique_ptr<YarbMap> map, const std::wstring& path,
                                    const std::wstring& baseDirectory, bool modified)
{
    if (keeper_) keeper_->discard();  // the old document's unsaved work stays as discarded changes
    document_.replace(std::move(map), path, baseDirectory, modified);  // the windows follow as listeners
    if (keeper_) keeper_->opened(path);
}

bool YarbApp::openFile(const wxString& path)
{
    return openFile(path, mapKindOf(path));
}

bool YarbApp::openFile(const wxString& path, MapKind kind)
{
    bool opened = false;
    switch (kind) {
    case MapKind::tiled:
        opened = openTiledMap(path.ToStdWstring());
        break;
    case MapKind::yarb:
    case MapKind::none:  // the load dialog's "All files": read as a Yarb map, which says what is wrong
        opened = openYarbMap(path.ToStdWstring());
        break;
    }
    if (opened && editorFrame) editorFrame->rememberMap(path);
    return opened;
}

void YarbApp::newMap()
{
    replaceDocument(std::make_unique<YarbMap>(), std::wstring(), std::wstring(), false);
}

void YarbApp::destroyWindows()
{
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

int YarbApp::OnExit()
{
    stopRecovery();
    document_.close();
    windowPlacer_.reset();
    closeSettings();
    return wxApp::OnExit();
}
