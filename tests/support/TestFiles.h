#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>

#include "model/Picture.h"

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with a separator.
    const std::wstring& path() const { return path_; }
    // path() + name.
    std::wstring file(const std::wstring& name) const { return path_ + name; }

private:
    std::wstring path_;
};

// Changes the working directory for the lifetime of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::wstring& dir);
    ~ScopedCwd();

private:
    wxString previous_;
};

// Writes a PNG of w x h pixels; tile t of a strip (x / h) gets a colour of its own.
void writeStripPng(const std::wstring& path, int w, int h);
// The colour writeStripPng gives tile t.
wxColour stripTileColour(int t);

// What a shell command prints on its standard output.
std::string commandOutput(const std::string& command);

// A picture's size, the colour and the alpha of one of its pixels (255 where it has no alpha).
wxSize sizeOf(const Picture& picture);
wxColour colourAt(const Picture& picture, int x, int y);
int alphaAt(const Picture& picture, int x, int y);

// The names of the files in `folder` (not in its subfolders), sorted; none when it does not exist.
// The second form includes hidden files, such as the temporary files of a save.
std::vector<std::wstring> filesIn(const std::wstring& folder);
std::vector<std::wstring> filesWithHiddenIn(const std::wstring& folder);

std::string readFileBytes(const std::wstring& path);
void writeFileBytes(const std::wstring& path, const std::string& bytes);

// Runs `check` in a child process as an ordinary user (a test process running as root becomes
// "nobody"), so that the system's permission checks apply. 0 when it returned true.
int runUnprivileged(const std::function<bool()>& check);

// Standard base64 with padding, as Tiled maps carry their layer data.
std::string base64(const std::string& bytes);
