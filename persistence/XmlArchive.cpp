/*
 * Saves and loads maps and sprite-type lists as XML files, choosing the reader and turning every
 * failure into a FileProblem. Saving writes the whole object through ArchiveWriter into an
 * AtomicFile and commits it only after the write succeeded. Loading opens and checks the file and
 * reads into a fresh object, using the fast ArchiveReader first, or the reference reader from
 * offset zero when that engine is chosen or the fast one hands the file over. It then rejects text
 * XML forbids, and only after that moves the contents into the caller's object, so a failed read
 * leaves that object as it was. Each public overload uses a local FileProblem when given null.
 */
#include "persistence/XmlArchive.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics/DebugOut.h"
#include "model/YarbMap.h"
#include "persistence/ArchiveReader.h"
#include "persistence/ArchiveWriter.h"
#include "persistence/AtomicFile.h"
#include "persistence/ForbiddenText.h"
#include "persistence/ReferenceArchive.h"

namespace xmlarchive {
namespace serialization {

namespace {

FileProblem problemOf(FileProblem::Kind kind)
{
    FileProblem p;
    p.kind = kind;
    return p;
}

template <class T>
bool saveObject(const std::string& name, const std::wstring& path, const T& object, const std::wstring& baseFolder,
                bool keepBackup, FileProblem& problem, const FileProgress& progress)
{
    AtomicFile file(toFsPath(path));
    // A target that is not a regular file gets its own kind; every other open failure keeps its
    // errno.
    if (!file.open()) {
        diagnostics::debugOut << diagnostics::Level{2} << "vx::serialization::saveXML: Error opening " << path << "." << diagnostics::endEntry;
        problem = file.notRegular() ? problemOf(FileProblem::Kind::notRegular)
                                    : FileProblem::fromErrno(FileProblem::Kind::cannotWrite, file.error());
        return false;
    }
    // Paths are written relative to baseFolder.
    ArchiveWriter writer(file.fd(), progress, baseFolder);
    if (!writer.write(name.c_str(), object)) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, writer.error());
        return false;
    }
    // This is reached only after the whole object was written; a failed write returns without
    // committing.
    if (!file.commit(keepBackup)) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, file.error());
        return false;
    }
    return true;
}

// Closes the descriptor on every return from readDocument, including after the readers have used
// it; -1 means there is nothing to close.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a file to read; false, with the reason, when it cannot be read as a document.
bool openToRead(const std::wstring& path, FileDescriptor& file, uint64_t& size, FileProblem& problem)
{
    // Opening a pipe for reading would wait for a writer: it is refused once open.
    file.fd = ::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st;
    // The opened descriptor is checked rather than the path, so the checks apply to the file
    // actually opened; errno comes from whichever of open or fstat failed.
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotOpen, errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotOpen, EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        problem = problemOf(FileProblem::Kind::notRegular);
    }
    if (problem.kind != FileProblem::Kind::none) {
        diagnostics::debugOut << diagnostics::Level{2} << "vx::serialization::loadXML: Error opening " << path << "." << diagnostics::endEntry;
        return false;
    }
    size = static_cast<uint64_t>(st.st_size);
    // A zero-byte file is reported as empty before any reader sees it.
    if (size == 0) {
        problem = problemOf(FileProblem::Kind::empty);
        return false;
    }
    return true;
}

// Maps have no image folder; the unused parameter lets readDocument call one name for both types.
ArchiveReader::Outcome readFast(ArchiveReader& reader, const std::string& name, YarbMap& fresh, const std::wstring&,
                                FileProblem& problem)
{
    return reader.read(name.c_str(), fresh, problem);
}

ArchiveReader::Outcome readFast(ArchiveReader& reader, const std::string& name, SpriteTypeList& fresh,
                                const std::wstring& imageFolder, FileProblem& problem)
{
    return reader.read(name.c_str(), fresh, imageFolder, problem);
}

// Same shape for the reference reader, where the map overload ignores the image folder.
bool readReference(const std::string& name, int fd, uint64_t size, YarbMap& fresh, const std::wstring& baseFolder,
                   const std::wstring&, FileProblem& problem, const FileProgress& progress)
{
    return reference::read(name, fd, size, fresh, baseFolder, problem, progress);
}

bool readReference(const std::string& name, int fd, uint64_t size, SpriteTypeList& fresh,
                   const std::wstring& baseFolder, const std::wstring& imageFolder, FileProblem& problem,
                   const FileProgress& progress)
{
    return reference::read(name, fd, size, fresh, baseFolder, imageFolder, problem, progress);
}

// A text that XML does not allow (a NUL, say) reaches no document, whichever reader took it.
template <class T>
bool cleanText(const T& fresh, FileProblem& problem)
{
    // forbiddenTextIn describes where the forbidden text is, or returns empty when there is none,
    // and that description becomes the problem's detail.
    std::string where = forbiddenTextIn(fresh);
    if (where.empty()) return true;
    problem = problemOf(FileProblem::Kind::damaged);
    problem.detail = std::move(where);
    return false;
}

// Reads the file at `path` into a new object and hands it to `adopt`: with the fast reader, and
// when that hands the file over, with the reference reader from the start of the file.
template <class T, class Adopt>
bool readDocument(const std::string& name, const std::wstring& path, const std::wstring& baseFolder,
                  const std::wstring& imageFolder, FileProblem& problem, const FileProgress& progress, Engine engine,
                  Adopt adopt)
{
    // Stays -1 until openToRead sets it.
    FileDescriptor file{-1};
    uint64_t size = 0;
    if (!openToRead(path, file, size, problem)) return false;
    if (engine == Engine::fast) {
        // Scoped to the fast branch, so a handed-over file is read into a new object and nothing
        // from the fast attempt is kept.
        T fresh;
        ArchiveReader reader(file.fd, size, progress, baseFolder);
        switch (readFast(reader, name, fresh, imageFolder, problem)) {
        case ArchiveReader::Outcome::read:
            if (!cleanText(fresh, problem)) return false;
            adopt(fresh);
            return true;
        case ArchiveReader::Outcome::refused:
            // The reference reader reports a file cut in its last line as malformed XML.
            if (reader.endedBeforeTrailer())
                reference::reportXmlError("the document does not end with </boost_serialization>");
            // A refused file is not retried with the reference reader.
            return false;
        case ArchiveReader::Outcome::cancelled:
            problem = problemOf(FileProblem::Kind::cancelled);
            return false;
        case ArchiveReader::Outcome::handOver:
            break;
        }
        // The fast reader has consumed part of the file, so the reference reader must start at
        // offset zero; any other seek result fails.
        if (::lseek(file.fd, 0, SEEK_SET) != 0) {
            problem = FileProblem::fromErrno(FileProblem::Kind::cannotOpen, errno);
            return false;
        }
    }
    T fresh;
    // The forbidden-text check runs for both readers before adopt, so a rejected document never
    // reaches the caller's object.
    if (!readReference(name, file.fd, size, fresh, baseFolder, imageFolder, problem, progress) || !cleanText(fresh, problem))
        return false;
    adopt(fresh);
    return true;
}

void adopt(YarbMap& object, YarbMap& fresh)
{
    adoptDocument(object, fresh);
}

// Swapping leaves the caller's old types in fresh, which is destroyed when readDocument returns.
void adopt(SpriteTypeList& object, SpriteTypeList& fresh)
{
    object.types.swap(fresh.types);
    object.stripWidth = fresh.stripWidth;
    object.stripHeight = fresh.stripHeight;
}

}  // namespace

bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup,
             FileProblem* problem, const FileProgress& progress)
{
    FileProblem local;
    // Map files write paths relative to the map's own folder.
    return saveObject(name, path, object, absoluteFolderOf(path), keepBackup, problem ? *problem : local, progress);
}

bool saveXML(const std::string& name, const std::wstring& path, const SpriteTypeList& object,
             const std::wstring& baseFolder, bool keepBackup, FileProblem* problem, const FileProgress& progress)
{
    FileProblem local;
    return saveObject(name, path, object, baseFolder, keepBackup, problem ? *problem : local, progress);
}

bool loadXML(const std::string& name, const std::wstring& path, YarbMap& object, FileProblem* problem,
             const FileProgress& progress, Engine engine)
{
    FileProblem local;
    // A map read has no image folder, so paths resolve against the map's folder.
    return readDocument<YarbMap>(name, path, absoluteFolderOf(path), std::wstring(), problem ? *problem : local,
                                 progress, engine, [&](YarbMap& fresh) { adopt(object, fresh); });
}

bool loadXML(const std::string& name, const std::wstring& path, SpriteTypeList& object,
             const std::wstring& baseFolder, FileProblem* problem, const FileProgress& progress, Engine engine)
{
    FileProblem local;
    // The sprite-type file's own folder is passed as the image folder, next to the map's folder
    // given as baseFolder.
    return readDocument<SpriteTypeList>(name, path, baseFolder, directoryOf(path), problem ? *problem : local,
                                        progress, engine, [&](SpriteTypeList& fresh) { adopt(object, fresh); });
}

}  // namespace serialization
}  // namespace xmlarchive

// Moves or swaps the members read into object, and members not listed here keep their values;
// through the swaps, the old layers and sprite types end up in fresh.
void adoptDocument(YarbMap& object, YarbMap& fresh)
{
    object.map = std::move(fresh.map);
    object.layerList.layers.swap(fresh.layerList.layers);
    object.layerList.minPxX = fresh.layerList.minPxX;
    object.layerList.minPxY = fresh.layerList.minPxY;
    object.layerList.pxWidth = fresh.layerList.pxWidth;
    object.layerList.pxHeight = fresh.layerList.pxHeight;
    object.importExport = std::move(fresh.importExport);
    object.spriteTypeList.types.swap(fresh.spriteTypeList.types);
    object.spriteTypeList.stripWidth = fresh.spriteTypeList.stripWidth;
    object.spriteTypeList.stripHeight = fresh.spriteTypeList.stripHeight;
    object.customCode = std::move(fresh.customCode);
    object.customValues = std::move(fresh.customValues);
    object.uidCounter = fresh.uidCounter;
    object.convertedImages = std::move(fresh.convertedImages);  // none from a map file
}
