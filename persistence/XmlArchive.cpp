#include "persistence/XmlArchive.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <locale>
#include <memory>
#include <ostream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>

#include "diagnostics/DebugOut.h"
#include "model/EditingState.h"
#include "persistence/ArchiveFormatError.h"
#include "persistence/AtomicFile.h"
#include "persistence/MapSerialization.h"
#include "persistence/Utf8FileReader.h"
#include "persistence/Utf8FileWriter.h"

namespace vx {
namespace serialization {

namespace {

const char* const kXmlErrorText =
    "Error opening XML archive, the application could be in an inconsistentstate, please close and save changes "
    "to a different file.";

// The archive library writes its own version into the header; files of this program carry
// version 5, which every reader of the format accepts.
const wchar_t* const kHeader =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    L"<!DOCTYPE boost_serialization>\n"
    L"<boost_serialization signature=\"serialization::archive\" version=\"5\">\n";
const wchar_t* const kTrailer = L"</boost_serialization>\n";

void reportXmlError(const char* description)
{
    cd::debugOut << cd::Level{2} << kXmlErrorText << description << cd::endEntry;
}

FileProblem problemOf(FileProblem::Kind kind, std::string detail = std::string())
{
    FileProblem p;
    p.kind = kind;
    p.detail = std::move(detail);
    return p;
}

template <class T>
bool saveObject(const std::string& name, const std::wstring& path, const T& object, bool keepBackup,
                FileProblem& problem)
{
    AtomicFile file(toFsPath(path));
    if (!file.open()) {
        cd::debugOut << cd::Level{2} << "vx::serialization::saveXML: Error opening " << path << "." << cd::endEntry;
        problem = file.notRegular() ? problemOf(FileProblem::Kind::notRegular)
                                    : FileProblem::fromErrno(FileProblem::Kind::cannotWrite, file.error());
        return false;
    }
    Utf8FileWriter buffer(file.fd());
    const auto writeFailed = [&] {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, buffer.error() ? buffer.error() : EIO);
        return false;
    };
    try {
        std::wostream os(&buffer);
        os.imbue(std::locale::classic());
        os << kHeader;
        {
            boost::archive::xml_woarchive ar(os, boost::archive::no_header | boost::archive::no_codecvt);
            ar << boost::serialization::make_nvp(name.c_str(), object);
        }
        // The archive ends with an empty line of its own where the trailer goes.
        if (!os) return writeFailed();
        buffer.dropLast(L'\n');
        os << kTrailer;
        if (!os || !buffer.flushAll()) return writeFailed();
    } catch (const boost::archive::xml_archive_exception& e) {
        reportXmlError(e.what());
        problem = problemOf(FileProblem::Kind::badValue, e.what());
        return false;
    } catch (const boost::archive::archive_exception& e) {
        if (e.code != boost::archive::archive_exception::output_stream_error) throw;
        return writeFailed();
    }
    if (!file.commit(keepBackup)) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotWrite, file.error());
        return false;
    }
    return true;
}

struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// What went wrong, from where the reading stopped. `ar` is null when the header was refused.
FileProblem classifyFailure(const Utf8FileReader& buffer, const YarbXmlIArchive* ar, const std::exception& e)
{
    using Kind = FileProblem::Kind;
    using boost::archive::archive_exception;
    if (buffer.readError()) return FileProblem::fromErrno(Kind::cannotOpen, buffer.readError());
    const auto* format = dynamic_cast<const ArchiveFormatError*>(&e);
    const auto* archive = dynamic_cast<const archive_exception*>(&e);
    const auto* xml = dynamic_cast<const boost::archive::xml_archive_exception*>(&e);
    if (format && format->kind() == ArchiveFormatError::Kind::newer) return problemOf(Kind::newer);
    if (archive && !xml && archive->code == archive_exception::unsupported_version) return problemOf(Kind::newer);
    if (!ar || !ar->rootAccepted()) return problemOf(Kind::wrongKind);
    if (!buffer.encodingError().empty()) return problemOf(Kind::damaged, buffer.encodingError());
    if (buffer.exhausted()) return problemOf(Kind::cutShort);
    if (archive && !xml && archive->code == archive_exception::input_stream_error) {
        const std::string element = std::string("<") + ar->element() + ">";
        if (ar->inTag()) return problemOf(Kind::damaged, "the tag " + element + " cannot be read");
        return problemOf(Kind::badValue, "the value of " + element + " is not a number its field can hold");
    }
    return problemOf(Kind::damaged, e.what());
}

// Reads the whole file into `fresh`, a newly constructed object.
template <class T>
bool readObject(const std::string& name, const std::wstring& path, T& fresh, const std::wstring& imageFolder,
                FileProblem& problem)
{
    // Opening a pipe for reading would wait for a writer: it is refused once open.
    FileDescriptor file{::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotOpen, errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = FileProblem::fromErrno(FileProblem::Kind::cannotOpen, EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        problem = problemOf(FileProblem::Kind::notRegular);
    }
    if (problem.kind != FileProblem::Kind::none) {
        cd::debugOut << cd::Level{2} << "vx::serialization::loadXML: Error opening " << path << "." << cd::endEntry;
        return false;
    }
    if (st.st_size == 0) {
        problem = problemOf(FileProblem::Kind::empty);
        return false;
    }
    Utf8FileReader buffer(file.fd);
    std::wistream is(&buffer);
    is.imbue(std::locale::classic());
    std::unique_ptr<YarbXmlIArchive> ar;
    try {
        ar = std::make_unique<YarbXmlIArchive>(is, static_cast<size_t>(st.st_size));
        ar->setImageFolder(imageFolder);
        *ar >> boost::serialization::make_nvp(name.c_str(), fresh);
        ar->finish();
    } catch (const boost::archive::xml_archive_exception& e) {
        reportXmlError(buffer.encodingError().empty() ? e.what() : buffer.encodingError().c_str());
        problem = classifyFailure(buffer, ar.get(), e);
        return false;
    } catch (const boost::archive::archive_exception& e) {
        // A stream that ended on bytes that are not UTF-8 is a damaged file, not a bad number.
        if (!buffer.encodingError().empty()) reportXmlError(buffer.encodingError().c_str());
        problem = classifyFailure(buffer, ar.get(), e);
        return false;
    }
    return true;
}

template <class List, class Pointer>
bool holds(const List& list, Pointer p)
{
    for (const auto& item : list)
        if (&*item == p) return true;
    return false;
}

}  // namespace

bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup,
             FileProblem* problem)
{
    FileProblem local;
    return saveObject(name, path, object, keepBackup, problem ? *problem : local);
}

bool saveXML(const std::string& name, const std::wstring& path, const SpriteTypeList& object, bool keepBackup,
             FileProblem* problem)
{
    FileProblem local;
    return saveObject(name, path, object, keepBackup, problem ? *problem : local);
}

bool loadXML(const std::string& name, const std::wstring& path, YarbMap& object, FileProblem* problem)
{
    FileProblem local;
    YarbMap fresh;
    if (!readObject(name, path, fresh, std::wstring(), problem ? *problem : local)) return false;
    // The replaced layers and types die with `fresh`: nothing may keep pointing to them.
    EditingState& state = editingState();
    if (state.currentLayer && holds(object.layerList.layers, state.currentLayer)) state.currentLayer = nullptr;
    if (state.selectedSpriteType) {
        for (const SpriteType& t : object.spriteTypeList.types)
            if (&t == state.selectedSpriteType) state.selectedSpriteType = nullptr;
    }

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
    return true;
}

bool loadXML(const std::string& name, const std::wstring& path, SpriteTypeList& object, FileProblem* problem)
{
    FileProblem local;
    SpriteTypeList fresh;
    if (!readObject(name, path, fresh, directoryOf(path), problem ? *problem : local)) return false;
    EditingState& state = editingState();
    if (state.selectedSpriteType) {
        for (const SpriteType& t : object.types)
            if (&t == state.selectedSpriteType) state.selectedSpriteType = nullptr;
    }
    object.types.swap(fresh.types);
    object.stripWidth = fresh.stripWidth;
    object.stripHeight = fresh.stripHeight;
    return true;
}

}  // namespace serialization
}  // namespace vx
