#pragma once
#include <functional>
#include <string>

class YarbMap;

// Map files. `progress` hears the share of the file done (negative: not known) and stops a
// load when it returns false; a stopped load changes nothing and shows nothing.
bool loadMap(YarbMap& doc, const std::wstring& path, const std::function<bool(double)>& progress = {});
// Saving first writes the converted strips the document uses; when they cannot be written the
// map file is left as it was.
bool saveMap(YarbMap& doc, const std::wstring& path, const std::function<bool(double)>& progress = {});
