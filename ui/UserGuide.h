#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

// Where the user guide (HTML) is: installed beside the program, or rendered into the build folder
// the program was built in.
class UserGuide {
public:
    // The places looked at, in order, for the program at `exePath`:
    // <prefix>/share/doc/yarb/guide.html for <prefix>/bin/yarb, then docs/guide.html in the
    // program's own folder (a build folder).
    static wxArrayString candidates(const wxString& exePath);
    // The first of them that exists, or an empty string.
    static wxString locate(const wxString& exePath);
};
