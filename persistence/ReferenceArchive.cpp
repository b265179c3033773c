/*
 * Reads a map or a sprite-type list with the library-based YarbXmlIArchive, fed by a
 * Utf8FileReader over the descriptor, and turns any failure into a FileProblem. Both read
 * overloads go through readObject. It builds the buffer, a classic-locale wide stream and the
 * archive, reads the root element under the given name and calls finish. On an archive exception
 * it reports to the diagnostic stream unless the user cancelled, and classifyFailure picks the
 * kind, looking at the buffer's state before the exception. A cancel seen after a complete read
 * still fails the read.
 */
#include "persistence/ReferenceArchive.h"

#include <cerrno>
#include <istream>
#include <locale>
#include <memory>
#include <ostream>
#include <utility>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>

#include "diagnostics/DebugOut.h"
#include "persistence/ArchiveFormatError.h"
#include "persistence/MapSerialization.h"
#include "persistence/Utf8FileReader.h"

namespace xmlarchive {
namespace serialization {
namespace reference {

namespace {

const char* const kXmlErrorText =
    "Error opening XML archive, the application could be in an inconsistentstate, please close and save changes "
    "to a different file.";

// Every other field of the FileProblem is left as default-constructed.
FileProblem problemOf(FileProblem::Kind kind, std::string detail = std::string())
{
    FileProblem p;
    p.kind = kind;
    p.detail = std::move(detail);
    return p;
}

// What went wrong, from where the reading stopped. `ar` is null when the header was refused.
FileProblem classifyFailure(const Utf8FileReader& buffer, const YarbXmlIArchive* ar, const std::exception& e)
{
    using Kind = FileProblem::Kind;
    using boost::archive::archive_exception;
    // The buffer's state is checked first because a cancel or a read error ends the stream early,
    // and whatever the archive throws then is only a consequence of that.
    if (buffer.cancelled()) return problemOf(Kind::cancelled);
    if (buffer.readError()) return FileProblem::fromErrno(Kind::cannotOpen, buffer.readError());
    const auto* format = dynamic_cast<const ArchiveFormatError*>(&e);
    const auto* archive = dynamic_cast<const archive_exception*>(&e);
    const auto* xml = dynamic_cast<const boost::archive::xml_archive_exception*>(&e);
    if (format && format->kind() == ArchiveFormatError::Kind::newer) return problemOf(Kind::newer);
    if (format && format->kind() == ArchiveFormatError::Kind::tooLarge) return problemOf(Kind::tooLarge, e.what());
    // XML-specific exceptions are kept out of the code checks, so only a plain archive exception
    // reporting an unsupported class version counts as a newer file.
    if (archive && !xml && archive->code == archive_exception::unsupported_version) return problemOf(Kind::newer);
    // A null archive means its constructor threw on the header; either way the file is not this
    // kind of document.
    if (!ar || !ar->rootAccepted()) return problemOf(Kind::wrongKind);
    if (!buffer.encodingError().empty()) return problemOf(Kind::damaged, buffer.encodingError());
    if (buffer.exhausted()) return problemOf(Kind::cutShort);
    // The stream failed while parsing: inTag tells whether it stopped inside a tag or in a value,
    // and the message names the current element.
    if (archive && !xml && archive->code == archive_exception::input_stream_error) {
        const std::string element = std::string("<") + ar->element() + ">";
        if (ar->inTag()) return problemOf(Kind::damaged, "the tag " + element + " cannot be read");
        return problemOf(Kind::badValue, "the value of " + element + " is not a number its field can hold");
    }
    return problemOf(Kind::damaged, e.what());
}

template <class T>
bool readObject(const std::string& name, int fd, uint64_t size, T& fresh, const std::wstring& baseFolder,
                const std::wstring& imageFolder, FileProblem& problem, const FileProgress& progress)
{
    Utf8FileReader buffer(fd);
    buffer.setProgress(progress);
    std::wistream is(&buffer);
    // The classic locale keeps number parsing independent of the user's locale.
    is.imbue(std::locale::classic());
    std::unique_ptr<YarbXmlIArchive> ar;
    try {
        // Built inside the try so that a refused header is caught with ar still null.
        ar = std::make_unique<YarbXmlIArchive>(is, static_cast<size_t>(size));
        ar->setBaseFolder(baseFolder);
        ar->setImageFolder(imageFolder);
        *ar >> boost::serialization::make_nvp(name.c_str(), fresh);
        ar->finish();
    } catch (const boost::archive::xml_archive_exception& e) {
        // A cancel is not logged, and an encoding error is logged in place of the parser's message
        // because it is the real cause.
        if (!buffer.cancelled())
            reportXmlError(buffer.encodingError().empty() ? e.what() : buffer.encodingError().c_str());
        problem = classifyFailure(buffer, ar.get(), e);
        return false;
    } catch (const boost::archive::archive_exception& e) {
        // A stream that ended on bytes that are not UTF-8 is a damaged file, not a bad number.
        if (!buffer.cancelled() && !buffer.encodingError().empty()) reportXmlError(buffer.encodingError().c_str());
        problem = classifyFailure(buffer, ar.get(), e);
        return false;
    }
    // The progress callback can refuse during the last read, after the archive already has
    // everything it needs; the read is abandoned all the same.
    if (buffer.cancelled()) {
        problem = problemOf(FileProblem::Kind::cancelled);
        return false;
    }
    return true;
}

}  // namespace

void reportXmlError(const char* description)
{
    diagnostics::debugOut << diagnostics::Level{2} << kXmlErrorText << description << diagnostics::endEntry;
}

bool read(const std::string& name, int fd, uint64_t size, YarbMap& fresh, const std::wstring& baseFolder,
          FileProblem& problem, const FileProgress& progress)
{
    // A map has no separate image folder, so an empty one is passed.
    return readObject(name, fd, size, fresh, baseFolder, std::wstring(), problem, progress);
}

bool read(const std::string& name, int fd, uint64_t size, SpriteTypeList& fresh, const std::wstring& baseFolder,
          const std::wstring& imageFolder, FileProblem& problem, const FileProgress& progress)
{
    return readObject(name, fd, size, fresh, baseFolder, imageFolder, problem, progress);
}

}  // namespace reference
}  // namespace serialization
}  // namespace xmlarchive
