// yarb-export: loads a map and runs the editor's export operations from a build pipeline.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "cli/ExportOptions.h"
#include "cli/OtherImageFormats.h"
#include "cli/StderrLog.h"
#include "diagnostics/DebugSink.h"
#include "export/As3Export.h"
#include "export/ExportAll.h"
#include "export/GeneratedText.h"
#include "export/HaxeExport.h"
#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "model/AutoPath.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "packaging/Version.h"
#include "persistence/YarbMapFile.h"

namespace {

enum ExitStatus { exitDone = 0, exitProblems = 1, exitUsage = 2 };

// An argument path taken relative to the working directory.
std::wstring absolutePath(const std::wstring& path)
{
    if (path.empty()) return path;
    wxFileName fn(path);
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, wxFileName::GetCwd());
    return fn.GetFullPath().ToStdWstring();
}

// The map named on the command line, or null when it could not be read.
std::unique_ptr<YarbMap> readMap(const ExportOptions& opt)
{
    auto map = std::make_unique<YarbMap>();
    if (wxFileName(opt.mapPath).GetExt().Lower() == "tmx") {
        // A Tiled map comes in as a new, unnamed document.
        if (!readTmx(absolutePath(opt.mapPath), *map)) return nullptr;
        return map;
    }
    if (!loadMap(*map, opt.mapPath)) return nullptr;
    return map;
}

// A folder named on the command line is made when missing, as `mkdir -p` would; a folder
// stored in the map is not, since a map from elsewhere must not create folders.
bool makeFolder(const std::wstring& path)
{
    if (path.empty()) return true;  // the export names the missing folder
    std::error_code error;
    std::filesystem::create_directories(toFsPath(path), error);
    if (!error) return true;
    wxLogError(_("The folder %s could not be created: %s"), path, wxString::FromUTF8(error.message()));
    return false;
}

// The HaxeFlixel settings given for this run; false when the game folder named does not exist
// (a game folder is never made: it must hold the game's Project.xml).
bool useHaxeOptions(ImportExport& ie, const ExportOptions& opt)
{
    if (opt.haxePackage) ie.haxePackage = *opt.haxePackage;
    if (opt.haxeEmbed) ie.haxeEmbedTileData = true;
    if (opt.haxeGameDir) {
        ie.haxeGameDirPath.path = absolutePath(*opt.haxeGameDir);
        if (!wxFileName::DirExists(ie.haxeGameDirPath.path)) {
            wxLogError(_("The game folder %s does not exist."), ie.haxeGameDirPath.path);
            return false;
        }
    }
    return true;
}

bool exportMap(YarbMap& doc, const ExportOptions& opt, const std::wstring& flixelPackage)
{
    // The folders given for this run are not kept in the document.
    const ImportExport stored = doc.importExport;
    if (opt.csvDir) {
        doc.importExport.csvDirPath.path = absolutePath(*opt.csvDir);
        if (!makeFolder(doc.importExport.csvDirPath.path)) return false;
    }
    if (opt.as3Dir && !opt.csvOnly) {
        doc.importExport.as3DirPath.path = absolutePath(*opt.as3Dir);
        if (!makeFolder(doc.importExport.as3DirPath.path)) return false;
    }
    if (opt.haxeDir && !opt.csvOnly) {
        doc.importExport.haxeDirPath.path = absolutePath(*opt.haxeDir);
        if (!makeFolder(doc.importExport.haxeDirPath.path)) return false;
    }
    const bool exported = exportAll(doc, opt.csvOnly, flixelPackage);
    doc.importExport.csvDirPath = stored.csvDirPath;
    doc.importExport.as3DirPath = stored.as3DirPath;
    doc.importExport.haxeDirPath = stored.haxeDirPath;
    return exported;
}

bool writeStateCode(const YarbMap& doc, const std::wstring& target)
{
    const std::wstring code = generateLayerCode(doc);
    if (code.empty()) return false;  // no layers: already reported
    if (target == L"-") return writeGeneratedText(stdout, _("standard output").ToStdWstring(), code);
    return writeGeneratedFile(target, code, _("Error opening path %s to write the state code to."));
}

bool writeHaxeStateCode(const YarbMap& doc, const std::wstring& target)
{
    const std::wstring code = generateHaxeStateCode(doc);
    if (code.empty()) return false;  // already reported
    if (target == L"-") return writeGeneratedText(stdout, _("standard output").ToStdWstring(), code);
    return writeGeneratedFile(target, code, _("Error opening path %s to write the state code to."));
}

bool saveMapAs(YarbMap& doc, const std::wstring& target)
{
    const std::wstring path = absolutePath(target);
    if (!saveMap(doc, path)) return false;
    wxLogStatus(_("Saved %s"), path);
    return true;
}

std::vector<std::wstring> arguments(int argc, char** argv)
{
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).ToStdWstring());
    return args;
}

}  // namespace

int main(int argc, char** argv)
{
    initTextLocale();
    // The command line is read before the library starts: --help and --version need nothing else.
    ExportOptions opt;
    std::wstring usageError;
    if (!opt.parse(arguments(argc, argv), usageError)) {
        const wxString line = _("error: %s\nTry 'yarb-export --help'.\n");
        std::fputs(wxString::Format(line, usageError).utf8_str(), stderr);
        return exitUsage;
    }
    if (opt.help) {
        std::fputs(wxString(exportUsage()).utf8_str(), stdout);
        return exitDone;
    }
    if (opt.version) {
        std::fputs("yarb-export " YARB_VERSION "\n", stdout);
        return exitDone;
    }

    wxInitializer wx;  // no GUI start-up: runs without a display
    if (!wx.IsOk()) {
        std::fputs("error: the wxWidgets library could not be started\n", stderr);
        return exitProblems;
    }
    initTextLocale();
    useImageFormatsModule();
    wxLog::DontCreateOnDemand();  // records raised after the log below is gone (at exit) are dropped
    StderrLog log;
    // No log file and no console: the diagnostics of loading and saving go to standard error
    // when asked for.
    diagnostics::DebugSink::configure({std::string(), 0, opt.verbose ? stderr : nullptr});

    const std::wstring flixelPackage = opt.flixelPackage ? *opt.flixelPackage : flixelPackageFor(workingDirectory());

    const std::unique_ptr<YarbMap> map = readMap(opt);
    if (!map) return exitProblems;  // nothing is written for a map that did not load
    // A refused export says so in a warning: the run fails by the steps' results, not the level.
    bool done = true;
    // The HaxeFlixel settings of this run hold for the export and the state code, not for what
    // is saved.
    const ImportExport stored = map->importExport;
    const bool haxeReady = useHaxeOptions(map->importExport, opt);
    if (opt.runExport()) done = haxeReady && exportMap(*map, opt, flixelPackage) && done;
    if (opt.stateCode) done = writeStateCode(*map, *opt.stateCode) && done;
    if (opt.haxeStateCode) done = haxeReady && writeHaxeStateCode(*map, *opt.haxeStateCode) && done;
    map->importExport = stored;
    if (opt.saveAs) done = saveMapAs(*map, *opt.saveAs) && done;
    if (opt.tmx) done = writeTmx(*map, absolutePath(*opt.tmx)) && done;
    // Warnings tell of what the designer may want to fix; the files were written all the same.
    if (!done || log.errors() > 0 || (opt.strict && log.warnings() > 0)) return exitProblems;
    return exitDone;
}
