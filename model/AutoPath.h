#pragma once
#include <string>

// A path held absolute in memory and written relative to a base folder (the map file's folder).
// An empty base folder stands for the working directory.
struct AutoPath {
    std::wstring path;

    AutoPath() = default;
    explicit AutoPath(const std::wstring& p, const std::wstring& base = {}) { set(p, base); }

    // Empty stays empty; a relative path is made absolute against `base`.
    void set(const std::wstring& p, const std::wstring& base = {});
    // Empty for an empty path, otherwise the path relative to `base`.
    std::wstring relative(const std::wstring& base = {}) const;
    bool empty() const { return path.empty(); }

    bool operator==(const AutoPath& o) const { return path == o.path; }
    bool operator!=(const AutoPath& o) const { return path != o.path; }
};

// `f` expressed relative to folder `base` in Unix form ("../gfx/tiles.png"). When the two
// lie on different volumes a warning is raised and the absolute path of `f` comes back.
std::wstring tryToMakeRelative(const std::wstring& f, const std::wstring& base);

// `p` made absolute against `folder` (empty stays empty).
std::wstring absolutePathIn(const std::wstring& p, const std::wstring& folder);

// The folder part of a file path, ending with a separator; empty when the path has none.
std::wstring directoryOf(const std::wstring& filePath);
// The absolute folder of a file path (a relative one taken against the working directory),
// ending with a separator.
std::wstring absoluteFolderOf(const std::wstring& filePath);

// Wide path to the bytes the file system uses (UTF-8 whatever the locale).
std::string toFsPath(const std::wstring& path);
