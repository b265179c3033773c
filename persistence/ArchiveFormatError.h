#pragma once
#include <string>

#include <boost/archive/xml_archive_exception.hpp>

// Content of a map or sprite-type file that the archive parsed but this program refuses
// (a wrong element name, a value out of range, a class version from a newer program...).
// It is an XML archive error, so it is reported the way malformed XML is.
class ArchiveFormatError : public boost::archive::xml_archive_exception {
public:
    enum class Kind {
        damaged,
        wrongRoot,  // the document element is not the one asked for
        newer,      // a class version above what this program reads
        tooLarge,   // more than one document may hold
    };
    explicit ArchiveFormatError(std::string description, Kind kind = Kind::damaged);
    const char* what() const noexcept override { return description_.c_str(); }
    Kind kind() const { return kind_; }

private:
    std::string description_;
    Kind kind_;
};
