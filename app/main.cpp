#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/CommandLine.h"
#include "app/YarbApp.h"
#include "model/ProcessEnvironment.h"
#include "packaging/Version.h"

int main(int argc, char** argv)
{
    initTextLocale();
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).ToStdWstring());
    CommandLine commandLine;
    std::wstring error;
    if (!commandLine.parse(args, error)) {
        std::fputs(wxString::Format(_("error: %s\nTry 'yarb --help'.\n"), error).utf8_str(), stderr);
        return 2;
    }
    if (commandLine.help) {
        std::fputs(wxString(editorUsage()).utf8_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::fputs("yarb " YARB_VERSION "\n", stdout);
        return 0;
    }

    // The editor draws with cairo only: without this GTK would load the OpenGL drivers at start
    // to probe them, a good part of the time before the windows show. A user's own setting stays.
    setenv("GDK_GL", "disable", 0);
    auto* app = new YarbApp;
    app->startMap = commandLine.mapPath;
    app->debugConsole = commandLine.debugConsole;
    wxApp::SetInstance(app);
    // The toolkit gets no arguments: a map named like one of its options stays a map.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    return wxEntry(toolkitArgc, toolkitArgv);
}
