#pragma once
#include <string>

class YarbMap;
struct SpriteTypeList;

// Where a document read from a file holds a character that XML does not allow (NUL and the
// C0 control characters other than tab, line feed and carriage return), which no file the
// program writes holds: "<baseClassName> holds the character U+0000, which XML does not
// allow". Empty when every text is clean.
std::string forbiddenTextIn(const YarbMap& doc);
std::string forbiddenTextIn(const SpriteTypeList& types);
