#pragma once
#include <string>

#include <pugixml.hpp>

// Text that XML does not allow (NUL and the C0 control characters other than tab, line feed
// and carriage return) in Tiled files, whether written as bytes or as character references.

// The XML library ends a text at a NUL, where it would pass unseen: every NUL of the file, as
// a byte or as a reference, becomes U+0001 (keeping the file's length and offsets), which
// forbiddenXmlText then finds in its field.
void maskNulCharacters(std::string& bytes);

// Where a parsed document holds such a character: "the attribute name of <map/layer> holds a
// control character, which XML does not allow". Empty when every text is clean.
std::string forbiddenXmlText(const pugi::xml_node& root);
