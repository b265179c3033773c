/*
 * Support for tests that touch files and processes: a temporary folder that removes itself, a
 * scoped working directory, strip images whose tiles have known colours, pixel reads on pictures,
 * whole-file byte reads and writes, sorted folder listings, a check run as an unprivileged child,
 * and base64 encoding.
 */
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/image.h>

#include "model/AutoPath.h"

TempDir::TempDir()
{
    char tmpl[] = "/tmp/yarb-test-XXXXXX";
    // mkdtemp replaces the trailing X characters in place, so afterwards tmpl holds the name of
    // the folder it created.
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    // The trailing separator lets file() append a bare name.
    path_ = wxString(tmpl).ToStdWstring() + L"/";
}

TempDir::~TempDir()
{
    wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
}

ScopedCwd::ScopedCwd(const std::wstring& dir) : previous_(wxFileName::GetCwd())
{
    wxFileName::SetCwd(dir);
}

ScopedCwd::~ScopedCwd()
{
    wxFileName::SetCwd(previous_);
}

wxColour stripTileColour(int t)
{
    // For example, t = 0 gives (40, 200, 10) and t = 1 gives (90, 170, 30).
    return wxColour(static_cast<unsigned char>(40 + 50 * (t % 5)), static_cast<unsigned char>(200 - 30 * (t % 7)),
                    static_cast<unsigned char>(10 + 20 * t));
}

std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

wxSize sizeOf(const Picture& picture)
{
    return wxSize(picture.width(), picture.height());
}

wxColour colourAt(const Picture& picture, int x, int y)
{
    // rgb is packed three bytes per pixel, row by row; x and y must lie inside the picture. For a
    // width of 4, pixel (1, 2) starts at (2 * 4 + 1) * 3 = 27.
    const unsigned char* p = picture.rgb() + (size_t(y) * size_t(picture.width()) + size_t(x)) * 3;
    return wxColour(p[0], p[1], p[2]);
}

int alphaAt(const Picture& picture, int x, int y)
{
    return picture.hasAlpha() ? picture.alpha()[size_t(y) * size_t(picture.width()) + size_t(x)] : 255;
}

void writeStripPng(const std::wstring& path, int w, int h)
{
    // Handlers are set up here as well, for callers whose wx was not started with them.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    wxImage img(w, h);
    for (int x = 0; x < w; ++x) {
        // Tile index is x / h; with h = 16, columns 0 to 15 form tile 0 and columns 16 to 31 form
        // tile 1. The h > 0 guard avoids dividing by zero.
        const wxColour c = stripTileColour(h > 0 ? x / h : 0);
        for (int y = 0; y < h; ++y) img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
    }
    if (!img.SaveFile(path, wxBITMAP_TYPE_PNG)) throw std::runtime_error("cannot write test image");
}

std::string readFileBytes(const std::wstring& path)
{
    std::ifstream in(toFsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(toFsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int runUnprivileged(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Only a root process drops its rights: groups, then group id, then user id, because after
        // setuid it could no longer change the others. Exit code 3 marks a failed drop.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // Returns -1 when the fork or the wait fails or the child is ended by a signal; otherwise
    // returns the child's exit code.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes becomes four digits. Missing trailing bytes turn the last one or
    // two digits into '=', so a one-byte input ends with "==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

namespace {

std::vector<std::wstring> fileNamesIn(const std::wstring& folder, int flags)
{
    wxArrayString names;
    // A missing folder gives an empty list instead of a wx error.
    if (wxDirExists(folder)) wxDir::GetAllFiles(folder, &names, wxEmptyString, flags);
    std::vector<std::wstring> out;
    // Only the bare names are kept, which makes the sorted list independent of the folder's path.
    for (const wxString& n : names) out.push_back(wxFileName(n).GetFullName().ToStdWstring());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<std::wstring> filesIn(const std::wstring& folder)
{
    return fileNamesIn(folder, wxDIR_FILES);
}

std::vector<std::wstring> filesWithHiddenIn(const std::wstring& folder)
{
    return fileNamesIn(folder, wxDIR_FILES | wxDIR_HIDDEN);
}
