#include "export/ExportAll.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "export/As3Export.h"
#include "export/ExportNames.h"
#include "export/HaxeExport.h"
#include "export/LayerCsv.h"
#include "export/OutputBatch.h"
#include "model/YarbMap.h"
#include "persistence/ConvertedImageFiles.h"

namespace {

std::wstring inFolder(const std::wstring& folder, const std::wstring& name)
{
    return wxFileName(folder, name).GetFullPath().ToStdWstring();
}

// A folder as the user knows it: a map's "../.." is named by the folder it leads to.
wxString folderName(const std::wstring& path)
{
    wxFileName folder = wxFileName::DirName(path);
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return folder.GetPath();
}

// Says what a successful export wrote, and where: the CSV folder, then the class folders
// written that differ from it.
void reportExport(const YarbMap& doc, int classes, bool as3, bool haxe)
{
    std::vector<std::wstring> folders{doc.importExport.csvDirPath.path};
    const auto add = [&](const std::wstring& dir) {
        for (const std::wstring& f : folders)
            if (wxFileName::DirName(f).SameAs(wxFileName::DirName(dir))) return;
        folders.push_back(dir);
    };
    if (as3) add(doc.importExport.as3DirPath.path);
    if (haxe) add(doc.importExport.haxeDirPath.path);
    wxString where = folderName(folders[0]);
    if (folders.size() == 2) where = wxString::Format(_("%s and %s"), where, folderName(folders[1]));
    if (folders.size() == 3)
        where = wxString::Format(_("%s, %s and %s"), where, folderName(folders[1]), folderName(folders[2]));
    wxLogStatus(_("Exported %d CSV files and %d classes to %s"), static_cast<int>(doc.layerList.layers.size()),
                classes, where);
}

bool checkCsvFolder(const YarbMap& doc)
{
    const std::wstring& csvDir = doc.importExport.csvDirPath.path;
    if (isValidExportFolder(csvDir)) return true;
    wxLogWarning(_("You must select a VALID output directory to generate the CSV tilemaps/code.\n\"%s\" is not "
                   "valid"),
                 csvDir);
    return false;
}

bool exportCsvFiles(YarbMap& doc, OutputBatch& batch)
{
    const std::wstring& csvDir = doc.importExport.csvDirPath.path;
    bool ok = true;
    for (const auto& l : doc.layerList.layers)
        ok = exportLayerCsv(*l, inFolder(csvDir, layerCsvFileName(doc, *l)), &batch) && ok;
    return ok;
}

// The files of an export replace the previous ones together, and only when all were written.
bool finishExport(OutputBatch& batch, bool written)
{
    if (written) return batch.commit();
    if (!batch.empty()) wxLogError(_("No file of this export was replaced: the previous files are unchanged."));
    return false;
}

}  // namespace

bool isValidExportFolder(const std::wstring& path)
{
    return !path.empty() && wxFileName::DirExists(path);
}

std::wstring baseClassFilePath(const YarbMap& doc)
{
    return inFolder(doc.importExport.as3DirPath.path, doc.importExport.baseClassName + L".as");
}

std::wstring mapClassFilePath(const YarbMap& doc)
{
    return inFolder(doc.importExport.as3DirPath.path, L"Map" + doc.map.identifierName + L".as");
}

bool exportAll(YarbMap& doc, bool csvOnly, const std::wstring& flixelPackage)
{
    if (csvOnly) {
        // Every name is checked before the first file is written.
        if (!checkCsvFolder(doc) || !checkExportNames(doc, ExportUse::csvFiles)) return false;
        OutputBatch batch;
        if (!finishExport(batch, exportCsvFiles(doc, batch))) return false;
        if (!doc.layerList.layers.empty()) reportExport(doc, 0, false, false);  // nothing written, nothing said
        return true;
    }

    const ImportExport& ie = doc.importExport;
    const std::wstring& csvDir = ie.csvDirPath.path;
    const std::wstring& as3Dir = ie.as3DirPath.path;
    const std::wstring& haxeDir = ie.haxeDirPath.path;
    // The classes of each language whose folder is set; with neither, the ActionScript ones as ever.
    const bool haxe = !haxeDir.empty();
    const bool as3 = !as3Dir.empty() || !haxe;
    bool valid = isValidExportFolder(csvDir);
    if (!valid)
        wxLogWarning(_("You must select a VALID output directory to generate the CSV tilemaps and code.\n\"%s\" is "
                       "not valid"),
                     csvDir);
    if (as3 && !isValidExportFolder(as3Dir)) {
        wxLogWarning(_("You must select a VALID output directory to generate the AS3 code.\n\"%s\" is not valid"),
                     as3Dir);
        return false;
    }
    if (haxe && !isValidExportFolder(haxeDir)) {
        wxLogWarning(_("You must select a VALID output directory to generate the Haxe code.\n\"%s\" is not valid"),
                     haxeDir);
        return false;
    }
    if (!valid) return false;
    if (as3 && haxe) valid = checkExportNames(doc, {ExportUse::all, ExportUse::haxeClasses});
    else valid = checkExportNames(doc, as3 ? ExportUse::all : ExportUse::haxeClasses);
    if (!valid) return false;
    HaxeTarget haxeTarget;
    if (haxe && !prepareHaxeExport(doc, haxeTarget)) return false;
    // The classes name the tilesets: strips converted from a Tiled map go to disk first.
    if (!writeConvertedImages(doc)) return false;

    OutputBatch batch;
    bool ok = true;
    int classes = 0;
    if (as3) {
        if (ie.useBaseClass) ok = exportAS3BaseClass(doc, baseClassFilePath(doc), flixelPackage, &batch);
        ok = exportAS3MapClass(doc, mapClassFilePath(doc), flixelPackage, &batch) && ok;
        classes += ie.useBaseClass ? 2 : 1;
    }
    if (haxe) {
        ok = writeHaxeClasses(doc, haxeTarget, &batch) && ok;
        classes += 2;
    }
    ok = exportCsvFiles(doc, batch) && ok;
    ok = finishExport(batch, ok);
    if (ok) reportExport(doc, classes, as3, haxe);
    return ok;
}

std::wstring flixelPackageFor(const std::wstring& folder)
{
    // Only a file counts as the marker; a directory of that name does not.
    return wxFileName::FileExists(inFolder(folder, L"org_flixel")) ? L"org.flixel" : L"com.adamatomic.flixel";
}
