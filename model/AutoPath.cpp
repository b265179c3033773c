/*
 * Converts paths between the absolute form kept in memory and the relative form written to files,
 * using wxFileName. AutoPath::set and absolutePathIn resolve a path against a folder, and set
 * falls back to workingDirectory() when its base is empty. tryToMakeRelative and absoluteFolderOf
 * instead normalize against wxFileName::GetCwd().
 */
#include "model/AutoPath.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/intl.h>

#include "model/ProcessEnvironment.h"

namespace {

std::wstring baseOrWorkingDirectory(const std::wstring& base)
{
    return base.empty() ? workingDirectory() : base;
}

}  // namespace

void AutoPath::set(const std::wstring& p, const std::wstring& base)
{
    path = absolutePathIn(p, baseOrWorkingDirectory(base));
}

std::wstring absolutePathIn(const std::wstring& p, const std::wstring& folder)
{
    if (p.empty()) return std::wstring();
    wxFileName fn(p);
    // Tilde expansion happens only here, not in tryToMakeRelative or absoluteFolderOf.
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE, folder);
    return fn.GetFullPath().ToStdWstring();
}

std::wstring AutoPath::relative(const std::wstring& base) const
{
    if (path.empty()) return std::wstring();
    return tryToMakeRelative(path, baseOrWorkingDirectory(base));
}

std::wstring tryToMakeRelative(const std::wstring& f, const std::wstring& base)
{
    const wxString cwd = wxFileName::GetCwd();
    wxFileName file(f);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, cwd);
    // DirName treats base as a folder even without a trailing separator, so "maps/level" is not
    // read as a file named level.
    wxFileName folder = wxFileName::DirName(base.empty() ? cwd : wxString(base));
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, cwd);

    wxFileName rel = file;
    // MakeRelativeTo refuses paths on different volumes (drives); that cannot happen on Linux.
    if (!rel.MakeRelativeTo(folder.GetPath())) {
        wxLogWarning(_("Couldn't make path %s relative to %s because the path is in another volume/disk. "
                       "Leaving as absolute path, but this will bring portability problems."),
                     file.GetFullPath(), folder.GetFullPath());
        return file.GetFullPath().ToStdWstring();
    }
    // Unix separators make the written path the same on every platform: "/m/gfx/a.png" against
    // "/m/level" gives "../gfx/a.png".
    return rel.GetFullPath(wxPATH_UNIX).ToStdWstring();
}

std::wstring directoryOf(const std::wstring& filePath)
{
    wxFileName fn(filePath);
    // A bare name such as "a.tmx" has no volume, no folder and is not absolute, so it gives an
    // empty string, while "/a.tmx" gives "/".
    if (!fn.HasVolume() && fn.GetDirCount() == 0 && !fn.IsAbsolute()) return std::wstring();
    wxString dir = fn.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    return dir.ToStdWstring();
}

std::wstring absoluteFolderOf(const std::wstring& filePath)
{
    wxFileName fn(filePath);
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, wxFileName::GetCwd());
    return fn.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR).ToStdWstring();
}

std::string toFsPath(const std::wstring& path)
{
    return wxString(path).utf8_string();
}
