#include "persistence/SpriteTypeFile.h"

#include <exception>
#include <map>
#include <string>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "model/EditingState.h"
#include "model/YarbMap.h"
#include "persistence/XmlArchive.h"

namespace {

const char* const spriteTypesRoot = "YarbSpriteTypes";

}  // namespace

bool exportSpriteTypes(const std::wstring& path, const SpriteTypeList& types)
{
    FileProblem problem;
    try {
        if (vx::serialization::saveXML(spriteTypesRoot, path, types, false, &problem)) return true;
        wxLogError(_("Error saving Yarb Sprite Types at path: %s\n%s"), path,
                   problem.reason(FileProblem::Content::spriteTypes));
    } catch (const std::exception& e) {
        wxLogError(_("Exception saving Yarb Sprite Types from path: %s -- %s"), path, wxString::FromUTF8(e.what()));
    }
    return false;
}

bool importSpriteTypes(const std::wstring& path, SpriteTypeList& imported)
{
    FileProblem problem;
    try {
        if (vx::serialization::loadXML(spriteTypesRoot, path, imported, &problem)) return true;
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

void replaceSpriteTypes(YarbMap& doc, SpriteTypeList& imported)
{
    std::map<std::wstring, SpriteType*> byName;
    for (SpriteType& t : imported.types) byName[t.name] = &t;

    for (auto& layer : doc.layerList.layers) {
        auto& sprites = layer->spriteList.sprites;
        for (auto it = sprites.begin(); it != sprites.end();) {
            auto match = it->type ? byName.find(it->type->name) : byName.end();
            if (match == byName.end()) {
                it = sprites.erase(it);
            } else {
                it->type = match->second;
                ++it;
            }
        }
    }
    editingState().selectedSpriteType = nullptr;
    doc.spriteTypeList.types.swap(imported.types);
    doc.spriteTypeList.stripWidth = imported.stripWidth;
    doc.spriteTypeList.stripHeight = imported.stripHeight;
    imported.types.clear();
    imported.updateStripSize();
    doc.layerList.updateBounds();
}

void loadSpriteTypeImage(SpriteType& type, const std::wstring& written, const std::wstring& otherFolder)
{
    std::wstring path = type.imgPath.path;
    if (!otherFolder.empty() && !written.empty() && !wxFileName::FileExists(path)) {
        const std::wstring there = absolutePathIn(written, otherFolder);
        if (wxFileName::FileExists(there)) path = there;
    }
    type.loadFrom(type.tileIndex, path);
}
