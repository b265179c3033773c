/*
 * Stores the message and kind, and presents itself as the archive library's XML parsing error.
 */
#include "persistence/ArchiveFormatError.h"

#include <utility>

ArchiveFormatError::ArchiveFormatError(std::string description, Kind kind)
    : boost::archive::xml_archive_exception(xml_archive_parsing_error), description_(std::move(description)), kind_(kind)
{
}
