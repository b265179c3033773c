#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

// Makes this program the opener of .yarb map files for the current user.
class FileAssociation {
public:
    // The MIME type given to map files.
    static const char* const mimeType;

    // Registers `exePath` (the running executable) as the handler. When it is an installed
    // program whose desktop entry the desktop already reads, only makes that entry the user's
    // default; otherwise also writes the desktop entry, MIME types and icons for the user.
    // Reports a failure itself (naming the file and the reason) and returns false; the caller
    // reports success.
    static bool registerMapFiles(const wxString& exePath);

#ifndef __WXMSW__
    // Where the files go: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or ~/.local/share and ~/.config.
    static wxString dataHome();
    static wxString configHome();
    // The folders the desktop reads entries from: the data home, then $XDG_DATA_DIRS
    // (/usr/local/share and /usr/share when unset).
    static wxArrayString dataDirs();
    // The installed desktop entry of `exePath`: <prefix>/share/applications/yarb.desktop for
    // <prefix>/bin/yarb, when <prefix>/share is one of dataDirs(). Empty otherwise.
    static wxString installedEntry(const wxString& exePath);
    // The desktop entry, as installed, with the Exec line that starts `exePath`.
    static wxString desktopEntry(const wxString& exePath);
    // The Exec line of the desktop entry: the executable quoted and escaped, then %f.
    static wxString desktopExec(const wxString& exePath);
    // `current` (a mimeapps.list, possibly empty) with `key`=`value` set in `section`.
    static wxString setIniValue(const wxString& current, const wxString& section, const wxString& key,
                                const wxString& value);
#endif
};
