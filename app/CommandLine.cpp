/*
 * Turns the editor's arguments into flags and an optional map path, and supplies the translated
 * --help text.
 */
#include "app/CommandLine.h"

#include <wx/intl.h>
#include <wx/string.h>

bool CommandLine::parse(const std::vector<std::wstring>& args, std::wstring& error)
{
    bool optionsEnded = false;
    bool haveMap = false;
    for (const std::wstring& a : args) {
        // A lone "-" has size 1 and counts as a map path. After "--", every argument, even
        // "--help", counts as a path.
        if (!optionsEnded && a.size() > 1 && a[0] == L'-') {
            if (a == L"--") optionsEnded = true;
            else if (a == L"--help") help = true;
            else if (a == L"--version") version = true;
            else if (a == L"--debug-console") debugConsole = true;
            else {
                // The first unknown option stops the parse. Flags set before it stay set.
                error = wxString::Format(_("unknown option %s"), a).ToStdWstring();
                return false;
            }
            continue;
        }
        // Only the first non-option is kept: "a.yarb b.yarb" gives mapPath "a.yarb". Options after
        // the map are still checked, so "a.yarb --bogus" fails.
        if (!haveMap) mapPath = a;
        haveMap = true;
    }
    return true;
}

std::wstring editorUsage()
{
    // The text goes through _() so that a translation replaces it when one exists.
    return _("Usage: yarb [--debug-console] [--] [MAP.yarb]\n"
             "\n"
             "Opens the Yarb map editor, on MAP.yarb when it is given.\n"
             "\n"
             "  --debug-console  send diagnostics to the debug console (127.0.0.1, port 49153) in this run\n"
             "  --help           show this text\n"
             "  --version        show the program's version\n"
             "  --               end of the options: the next argument is the map\n"
             "\n"
             "Diagnostics of loading and saving go to $XDG_STATE_HOME/yarb/log.txt\n"
             "(~/.local/state/yarb/log.txt). The user guide opens from the editor's Help menu (F1).\n")
        .ToStdWstring();
}
