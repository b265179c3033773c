/*
 * Copies an open YarbMap into a shared, read-only Capture on the calling thread, so that another
 * thread can encode it without touching the document; it also supplies file stamps from stat, the
 * default recovery root and a process-wide capture serial. capture() wraps copyOf and turns an
 * allocation failure into a null capture. copyOf numbers each capture from captureSerial and
 * rewrites every stored path through one WrittenPaths object. It replaces sprite type pointers
 * with indices into the copied type list and takes cell buffers from the pool after sizing it with
 * limitPool. Capture's destructor gives those buffers back to the pool.
 */
#include "recovery/Recovery.h"

#include <atomic>
#include <ctime>
#include <new>
#include <unordered_map>

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include "model/AutoPath.h"
#include "model/YarbMap.h"
#include "packaging/Version.h"
#include "recovery/Capture.h"

namespace recovery {

namespace {

// Raised once per capture and read through lastCaptureSerial, which Session uses to drop captures
// taken before a save or close; being atomic, it can be read from another thread while a capture
// is numbered.
std::atomic<uint64_t> captureSerial{0};

// Paths in the form the map file writes them; the same path always gets the same form, so the
// converted strips still match the layers and sprite types that name them.
class WrittenPaths {
public:
    explicit WrittenPaths(const std::wstring& mapPath)
        : folder_(mapPath.empty() ? std::wstring() : absoluteFolderOf(mapPath))
    {
    }

    std::wstring operator()(const std::wstring& path)
    {
        // An unnamed map has no folder to be relative to, so its paths stay as given; an empty
        // path stays empty.
        if (folder_.empty() || path.empty()) return path;
        // tryToMakeRelative runs once per distinct path: a tileset named by three layers is
        // converted once, and all three get the identical string.
        auto found = done_.find(path);
        if (found != done_.end()) return found->second;
        std::wstring written = tryToMakeRelative(path, folder_);
        done_.emplace(path, written);
        return written;
    }
    std::wstring operator()(const AutoPath& path) { return (*this)(path.path); }

private:
    std::wstring folder_;
    std::unordered_map<std::wstring, std::wstring> done_;
};

}  // namespace

Capture::~Capture()
{
    // Hands each layer's cells back so the next capture reuses their pages; CellBuffer is
    // move-only, hence the move.
    for (Layer& l : layers) giveCells(std::move(l.cells));
}

uint64_t lastCaptureSerial()
{
    return captureSerial.load();
}

FileStamp stampOf(const std::wstring& path)
{
    FileStamp stamp;
    struct stat st;
    // A missing path or a failed stat gives the default stamp (exists false, size 0, time 0), so
    // two missing files compare equal.
    if (path.empty() || ::stat(toFsPath(path).c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<uint64_t>(st.st_size);
    // The cast comes before the multiply, so it is done in 64 bits: 1000 s and 500 ns give 1000 *
    // 1000000000 + 500 = 1000000000500 ns.
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::wstring defaultRoot()
{
    wxString state;
    wxGetEnv("XDG_STATE_HOME", &state);
    // A relative XDG_STATE_HOME is ignored, as the base directory rules say.
    wxFileName folder = wxFileName::DirName(state.StartsWith("/") ? state : wxFileName::GetHomeDir() + "/.local/state");
    folder.AppendDir("yarb");
    folder.AppendDir("recovery");
    return folder.GetPath().ToStdWstring();
}

namespace {

std::shared_ptr<const Capture> copyOf(const YarbMap& doc, const std::wstring& mapPath, const FileStamp& mapFile,
                                      uint64_t undoSteps)
{
    auto c = std::make_shared<Capture>();
    // Pre-increment, so the first capture is serial 1 and 0 stays below every capture, matching
    // Session's starting lastWritten and dropUpTo of 0.
    c->serial = ++captureSerial;
    c->description.mapPath = mapPath;
    c->description.mapName = doc.map.name;
    c->description.mapFile = mapFile;
    c->description.takenAt = static_cast<int64_t>(std::time(nullptr));
    c->description.undoSteps = undoSteps;
    c->description.yarbVersion = YARB_VERSION;

    // One object for the whole capture, so its cache is shared by the settings, strips, sprite
    // types and layers alike.
    WrittenPaths written(mapPath);
    c->map = doc.map;
    c->map.baseTileset.path = written(doc.map.baseTileset);
    c->importExport = doc.importExport;
    for (AutoPath* p : {&c->importExport.csvDirPath, &c->importExport.as3DirPath, &c->importExport.haxeDirPath,
                        &c->importExport.haxeGameDirPath})
        p->path = written(*p);

    // Keyed by each original type's address; the value is its position in c->spriteTypes, which
    // keeps the document's order.
    std::unordered_map<const SpriteType*, uint32_t> typeIndex;
    c->spriteTypes.reserve(doc.spriteTypeList.types.size());
    for (const SpriteType& t : doc.spriteTypeList.types) {
        typeIndex.emplace(&t, static_cast<uint32_t>(c->spriteTypes.size()));
        c->spriteTypes.push_back(Capture::SpriteType{t.name, t.createCode, written(t.imgPath), t.tileIndex});
    }

    size_t cells = 0;
    for (const auto& l : doc.layerList.layers) cells += l->matrix.array.size();
    // The pool learns this document's total cell count before any buffer is taken from it below.
    limitPool(cells);
    c->layers.reserve(doc.layerList.layers.size());
    for (const auto& l : doc.layerList.layers) {
        Capture::Layer& cl = c->layers.emplace_back();
        cl.settings = LayerSettings::of(*l);
        // Only the written form of the tileset's path goes into the copy; the rest of the tileset
        // is left at its defaults.
        cl.settings.tileset = TileSet();
        cl.settings.tileset.path.path = written(l->tileset.path);
        cl.width = l->matrix.width;
        cl.height = l->matrix.height;
        // takeCells gives a buffer of at least this many cells, which assign requires.
        cl.cells = takeCells(l->matrix.array.size());
        cl.cells.assign(l->matrix.array.data(), l->matrix.array.size());
        cl.terrainCells = l->terrainCells;
        cl.sprites.reserve(l->spriteList.sprites.size());
        for (const Sprite& s : l->spriteList.sprites) {
            const auto found = typeIndex.find(s.type);
            // A sprite whose type is not in the document's list gets Capture::noType instead of an
            // index.
            cl.sprites.push_back(Capture::Sprite{found == typeIndex.end() ? Capture::noType : found->second, s.pxX,
                                                 s.pxY, s.properties});
        }
    }

    c->customCode = doc.customCode;
    c->customValues = doc.customValues;
    c->uidCounter = doc.uidCounter;
    for (const ConvertedImage& image : doc.convertedImages.images())
        c->images.push_back(Capture::Image{written(image.path), image.picture, image.png});
    return c;
}

}  // namespace

std::shared_ptr<const Capture> capture(const YarbMap& doc, const std::wstring& mapPath, const FileStamp& mapFile,
                                       uint64_t undoSteps)
{
    // Only bad_alloc is caught; a half-made capture is destroyed on the way out, and its
    // destructor returns any buffers already taken.
    try {
        return copyOf(doc, mapPath, mapFile, undoSteps);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace recovery
