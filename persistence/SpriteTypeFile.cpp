/*
 * Reads and writes sprite-type files through the XML archive under the root element
 * YarbSpriteTypes and reports failures to the user through wxLogError. It also applies an imported
 * list to a document and loads the image of a type just read.
 */
#include "persistence/SpriteTypeFile.h"

#include <exception>
#include <string>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "history/ReplaceSpriteTypesStep.h"
#include "model/YarbMap.h"
#include "persistence/XmlArchive.h"

namespace {

const char* const spriteTypesRoot = "YarbSpriteTypes";

}  // namespace

bool exportSpriteTypes(const std::wstring& path, const SpriteTypeList& types, const std::wstring& mapFolder)
{
    FileProblem problem;
    try {
        // No backup is kept; on failure the problem holds the reason, which is worded for
        // sprite-type content below.
        if (xmlarchive::serialization::saveXML(spriteTypesRoot, path, types, mapFolder, false, &problem)) return true;
        wxLogError(_("Error saving Yarb Sprite Types at path: %s\n%s"), path,
                   problem.reason(FileProblem::Content::spriteTypes));
    } catch (const std::exception& e) {
        // A std::exception is logged as well, so it also ends in false.
        wxLogError(_("Exception saving Yarb Sprite Types from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
    }
    return false;
}

bool importSpriteTypes(const std::wstring& path, SpriteTypeList& imported, const std::wstring& mapFolder)
{
    FileProblem problem;
    try {
        if (xmlarchive::serialization::loadXML(spriteTypesRoot, path, imported, mapFolder, &problem)) return true;
        // A value its field cannot hold is logged with the wording used for thrown exceptions;
        // every other problem uses the error wording.
        if (problem.kind == FileProblem::Kind::badValue)
            wxLogError(_("Exception loading Yarb Sprite Types from path: %s -- %s"), path,
                       problem.reason(FileProblem::Content::spriteTypes));
        else
            wxLogError(_("Error loading Yarb Sprite Types at path: %s\n%s"), path,
                       problem.reason(FileProblem::Content::spriteTypes));
    } catch (const std::exception& e) {
        wxLogError(_("Exception loading Yarb Sprite Types from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
    }
    return false;
}

void replaceSpriteTypes(YarbMap& doc, SpriteTypeList& imported, DocumentChoices& choices)
{
    // The same change the undoable import makes, here without a history: the step goes at
    // once with the old types.
    ReplaceSpriteTypesStep step(choices, doc, imported, _("import sprite types"));
    doc.changes.notify(step.apply());
}

void loadSpriteTypeImage(SpriteType& type, const std::wstring& written, const std::wstring& otherFolder,
                         DocumentBudget& budget)
{
    std::wstring path = type.imgPath.path;
    // The other folder is tried only when the path against the map's folder names no existing file
    // and both it and the written path are known; if the second path is missing too, the first one
    // is kept.
    if (!otherFolder.empty() && !written.empty() && !wxFileName::FileExists(path)) {
        const std::wstring there = absolutePathIn(written, otherFolder);
        if (wxFileName::FileExists(there)) path = there;
    }
    // The frame index is passed back exactly as it was read.
    type.loadFrom(type.tileIndex, path, budget);
}
