// The document's own load and save.
#include "persistence/YarbMapFile.h"

#include <exception>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/YarbMap.h"
#include "persistence/ConvertedImageFiles.h"
#include "persistence/XmlArchive.h"

namespace {

// The advice shown before the error of a map that was read but refused; the two forms differ
// in one line break.
void adviseRecovery(bool exception)
{
    if (!exception)
        wxLogError(_("There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover "
                     "an older version or you can at least reimport the layers' CSVs in the Import/Export tab or\nyou "
                     "can edit the .yarb (is XML) and change all '4294967295' to '-1'\n\n"));
    else
        wxLogError(_("There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover "
                     "an older version or\nyou can at least reimport the layers' CSVs in the Import/Export tab or\n"
                     "you can edit the .yarb (is XML) and change all '4294967295' to '-1'\n\n"));
}

}  // namespace

bool saveMap(YarbMap& doc, const std::wstring& path, const std::function<bool(double)>& progress)
{
    // The map names the strips it uses: they go to disk before it.
    if (!writeConvertedImages(doc)) return false;
    FileProblem problem;
    try {
        if (!xmlarchive::serialization::saveXML("YarbMap", path, doc, true, &problem, progress)) {
            wxLogError(_("Error saving Yarb map at path: %s\n%s"), path, problem.reason(FileProblem::Content::map));
            return false;
        }
    } catch (const std::exception& e) {
        wxLogError(_("Exception saving Yarb map from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
        return false;
    }
    return true;
}

bool loadMap(YarbMap& doc, const std::wstring& path, const std::function<bool(double)>& progress)
{
    FileProblem problem;
    try {
        if (xmlarchive::serialization::loadXML("YarbMap", path, doc, &problem, progress)) return true;
        if (problem.kind == FileProblem::Kind::cancelled) return false;
        const wxString reason = problem.reason(FileProblem::Content::map);
        if (problem.kind == FileProblem::Kind::badValue) {
            adviseRecovery(true);
            wxLogError(_("Exception loading Yarb map from path: %s -- %s"), path, reason);
        } else {
            // A file that could not be opened has nothing a backup or an edit could mend.
            if (problem.isDamage()) adviseRecovery(false);
            wxLogError(_("Error loading Yarb map from path: %s\n%s"), path, reason);
        }
    } catch (const std::exception& e) {
        adviseRecovery(true);
        wxLogError(_("Exception loading Yarb map from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
    }
    return false;
}
