/*
 * Builds two candidate paths for the guide from the program's own folder and returns the first one
 * that exists on disk.
 */
#include "ui/UserGuide.h"

#include <wx/filename.h>

wxArrayString UserGuide::candidates(const wxString& exePath)
{
    const wxFileName exe(exePath);
    wxFileName installed(exe.GetPath(), "guide.html");
    // Goes up from the program's folder: /usr/bin/yarb gives /usr/share/doc/yarb/guide.html.
    installed.RemoveLastDir();
    installed.AppendDir("share");
    installed.AppendDir("doc");
    installed.AppendDir("yarb");
    wxFileName built(exe.GetPath(), "guide.html");
    // For /src/build/yarb this is /src/build/docs/guide.html.
    built.AppendDir("docs");
    wxArrayString paths;
    paths.push_back(installed.GetFullPath());
    paths.push_back(built.GetFullPath());
    return paths;
}

wxString UserGuide::locate(const wxString& exePath)
{
    for (const wxString& path : candidates(exePath))
        if (wxFileName::FileExists(path)) return path;
    return wxString();
}
