#include "persistence/XmlArchive.h"

#include <cstring>
#include <istream>
#include <locale>
#include <ostream>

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

[[noreturn]] void throwStreamError(int err)
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                            err ? std::strerror(err) : nullptr);
}

template <class T>
bool saveObject(const std::string& name, const std::wstring& path, const T& object, bool keepBackup)
{
    AtomicFile file(toFsPath(path));
    if (!file.open()) {
        cd::debugOut << cd::Level{2} << "vx::serialization::saveXML: Error opening " << path << "." << cd::endEntry;
        return false;
    }
    try {
        Utf8FileWriter buffer(file.fd());
        std::wostream os(&buffer);
        os.imbue(std::locale::classic());
        os << kHeader;
        {
            boost::archive::xml_woarchive ar(os, boost::archive::no_header | boost::archive::no_codecvt);
            ar << boost::serialization::make_nvp(name.c_str(), object);
        }
        // The archive ends with an empty line of its own where the trailer goes.
        if (!os) throwStreamError(buffer.error());
        buffer.dropLast(L'\n');
        os << kTrailer;
        if (!os || !buffer.flushAll()) throwStreamError(buffer.error());
        if (!file.commit(keepBackup)) throwStreamError(file.error());
        return true;
    } catch (const boost::archive::xml_archive_exception& e) {
        reportXmlError(e.what());
        return false;
    }
}

struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Reads the whole file into `fresh`, a newly constructed object.
template <class T>
bool readObject(const std::string& name, const std::wstring& path, T& fresh)
{
    FileDescriptor file{::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        cd::debugOut << cd::Level{2} << "vx::serialization::loadXML: Error opening " << path << "." << cd::endEntry;
        return false;
    }
    Utf8FileReader buffer(file.fd);
    std::wistream is(&buffer);
    is.imbue(std::locale::classic());
    try {
        YarbXmlIArchive ar(is, static_cast<size_t>(st.st_size));
        ar >> boost::serialization::make_nvp(name.c_str(), fresh);
        ar.finish();
    } catch (const boost::archive::xml_archive_exception& e) {
        reportXmlError(buffer.encodingError().empty() ? e.what() : buffer.encodingError().c_str());
        return false;
    } catch (const boost::archive::archive_exception&) {
        // A stream that ended on bytes that are not UTF-8 is a damaged file, not a bad number.
        if (buffer.encodingError().empty()) throw;
        reportXmlError(buffer.encodingError().c_str());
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

bool saveXML(const std::string& name, const std::wstring& path, const YarbMap& object, bool keepBackup)
{
    return saveObject(name, path, object, keepBackup);
}

bool saveXML(const std::string& name, const std::wstring& path, const SpriteTypeList& object, bool keepBackup)
{
    return saveObject(name, path, object, keepBackup);
}

bool loadXML(const std::string& name, const std::wstring& path, YarbMap& object)
{
    YarbMap fresh;
    if (!readObject(name, path, fresh)) return false;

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

bool loadXML(const std::string& name, const std::wstring& path, SpriteTypeList& object)
{
    SpriteTypeList fresh;
    if (!readObject(name, path, fresh)) return false;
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
