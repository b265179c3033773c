// Writing the tileset strips converted from a Tiled map, when something needs them on disk.
#include "persistence/ConvertedImageFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "model/FileBytes.h"
#include "model/YarbMap.h"
#include "persistence/AtomicFile.h"

namespace {

bool namesImage(const YarbMap& doc, const std::wstring& path)
{
    if (doc.map.baseTileset.path == path) return true;
    for (const auto& layer : doc.layerList.layers)
        if (layer->tileset.path.path == path) return true;
    for (const SpriteType& type : doc.spriteTypeList.types)
        if (type.imgPath.path == path) return true;
    return false;
}

void renameImage(YarbMap& doc, const std::wstring& from, const std::wstring& to)
{
    if (doc.map.baseTileset.path == from) doc.map.baseTileset.path = to;
    for (auto& layer : doc.layerList.layers)
        if (layer->tileset.path.path == from) layer->tileset.path.path = to;
    for (SpriteType& type : doc.spriteTypeList.types)
        if (type.imgPath.path == from) type.imgPath.path = to;
}

// Another name for a strip whose own was taken: "-2", "-3", ... before the extension.
std::wstring alternativeName(const std::wstring& path, int n)
{
    const size_t slash = path.rfind(L'/');
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + L"-" + std::to_wstring(n) + path.substr(dot);
}

// A regular file holding exactly these bytes is there already.
bool holds(const std::wstring& path, const std::string& bytes)
{
    struct stat st;
    if (::stat(toFsPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) != bytes.size())
        return false;
    std::string existing;
    return readWholeFile(path, existing) && existing == bytes;
}

enum class Outcome { written, taken, failed };

// Writes a file that must not exist yet: complete or not at all, never over another file.
Outcome writeNewFile(const std::wstring& path, const std::string& bytes, int& error)
{
    AtomicFile file(toFsPath(path), false);
    if (!file.open()) {
        if (file.notRegular() || file.error() == EISDIR) return Outcome::taken;
        error = file.error();
        return Outcome::failed;
    }
    if (file.write(bytes.data(), bytes.size()) && file.commitNew()) return Outcome::written;
    if (file.error() == EEXIST) return Outcome::taken;
    error = file.error();
    return Outcome::failed;
}

}  // namespace

bool writeConvertedImages(YarbMap& doc)
{
    ConvertedImages& convertedImages = doc.convertedImages;
    std::vector<std::wstring> written;
    bool ok = true;
    for (const ConvertedImage& image : convertedImages.images()) {
        // Strips nothing names wait: an undo may bring them back.
        if (!namesImage(doc, image.path)) continue;
        std::wstring target;
        for (int n = 1; ok; ++n) {
            target = n == 1 ? image.path : alternativeName(image.path, n);
            // The same strip may be there from an earlier export or another run of the program.
            if (holds(target, image.png)) break;
            int error = 0;
            const Outcome outcome = writeNewFile(target, image.png, error);
            if (outcome == Outcome::written || (outcome == Outcome::taken && holds(target, image.png))) break;
            if (outcome == Outcome::failed) {
                const wxFileName name(target);
                wxLogError(_("The tileset strip %s cannot be written into the folder %s: %s"), name.GetFullName(),
                           name.GetPath(), wxString::FromUTF8(std::strerror(error)));
                ok = false;
            } else if (n >= 10000) {
                wxLogError(_("No free file name for the tileset strip %s."), image.path);
                ok = false;
            }
        }
        if (!ok) break;
        if (target != image.path) renameImage(doc, image.path, target);
        written.push_back(image.path);
    }
    for (const std::wstring& path : written) convertedImages.remove(path);
    return ok;
}
