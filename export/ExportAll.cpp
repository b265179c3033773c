#include "export/ExportAll.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "model/YarbMap.h"

namespace {

std::wstring inFolder(const std::wstring& folder, const std::wstring& name)
{
    return wxFileName(folder, name).GetFullPath().ToStdWstring();
}

bool exportCsvFiles(YarbMap& doc)
{
    const std::wstring& csvDir = doc.importExport.csvDirPath.path;
    if (!isValidExportFolder(csvDir)) {
        wxLogWarning(_("You must select a VALID output directory to generate the CSV tilemaps/code.\n\"%s\" is not "
                       "valid"),
                     csvDir);
        return false;
    }
    bool ok = true;
    for (const auto& l : doc.layerList.layers) ok = l->exportCSVTo(inFolder(csvDir, layerCsvFileName(doc, *l))) && ok;
    return ok;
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

bool exportAll(YarbMap& doc, bool csvOnly)
{
    if (csvOnly) return exportCsvFiles(doc);

    const std::wstring& csvDir = doc.importExport.csvDirPath.path;
    const std::wstring& as3Dir = doc.importExport.as3DirPath.path;
    const bool csvValid = isValidExportFolder(csvDir);
    if (!csvValid)
        wxLogWarning(_("You must select a VALID output directory to generate the CSV tilemaps and code.\n\"%s\" is "
                       "not valid"),
                     csvDir);
    if (!isValidExportFolder(as3Dir)) {
        wxLogWarning(_("You must select a VALID output directory to generate the AS3 code.\n\"%s\" is not valid"),
                     as3Dir);
        return false;
    }
    if (!csvValid) return false;

    bool ok = true;
    if (doc.importExport.useBaseClass) ok = doc.exportBaseAS3To(baseClassFilePath(doc));
    ok = doc.exportAS3To(mapClassFilePath(doc)) && ok;
    return exportCsvFiles(doc) && ok;
}

const wchar_t* yarbWebPage()
{
    return L"http://yarb.example.org/utility--yarb.php";
}

std::wstring flixelPackageFor(const std::wstring& folder)
{
    // Only a file counts as the marker; a directory of that name does not.
    return wxFileName::FileExists(inFolder(folder, L"org_flixel")) ? L"org.flixel" : L"com.adamatomic.flixel";
}
