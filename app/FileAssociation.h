#pragma once
#include <wx/string.h>

// Makes this program the opener of .yarb map files for the current user.
class FileAssociation {
public:
    // The MIME type given to map files.
    static const char* const mimeType;

    // Registers `exePath` (the running executable) as the handler. Reports a failure itself
    // (naming the file and the reason) and returns false; the caller reports success.
    static bool registerMapFiles(const wxString& exePath);

#ifndef __WXMSW__
    // Where the files go: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or ~/.local/share and ~/.config.
    static wxString dataHome();
    static wxString configHome();
    // The Exec line of the desktop entry: the executable quoted and escaped, then %f.
    static wxString desktopExec(const wxString& exePath);
    // `current` (a mimeapps.list, possibly empty) with `key`=`value` set in `section`.
    static wxString setIniValue(const wxString& current, const wxString& section, const wxString& key,
                                const wxString& value);
#endif
};
