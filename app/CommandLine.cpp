#include "app/CommandLine.h"

#include <wx/intl.h>
#include <wx/string.h>

bool CommandLine::parse(const std::vector<std::wstring>& args, std::wstring& error)
{
    bool optionsEnded = false;
    bool haveMap = false;
    for (const std::wstring& a : args) {
        if (!optionsEnded && a.size() > 1 && a[0] == L'-') {
            if (a == L"--") optionsEnded = true;
            else if (a == L"--help") help = true;
            else if (a == L"--version") version = true;
            else {
                error = wxString::Format(_("unknown option %s"), a).ToStdWstring();
                return false;
            }
            continue;
        }
        if (!haveMap) mapPath = a;
        haveMap = true;
    }
    return true;
}

std::wstring editorUsage()
{
    return _("Usage: yarb [--] [MAP.yarb]\n"
             "\n"
             "Opens the Yarb map editor, on MAP.yarb when it is given.\n"
             "\n"
             "  --help     show this text\n"
             "  --version  show the program's version\n"
             "  --         end of the options: the next argument is the map\n"
             "\n"
             "The user guide opens from the editor's Help menu (F1).\n")
        .ToStdWstring();
}
