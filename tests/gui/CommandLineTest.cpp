/*
 * Checks that CommandLine::parse takes the first non-option argument as the map path and sets the
 * help, version and debug-console flags. Everything after "--", and a lone "-", count as map
 * names, and an unknown option fails with an error that names it.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(EditorCommandLine, MapHelpVersionAndTheEndOfOptions)
{
    const struct {
        std::vector<std::wstring> args;
        std::wstring map;
        bool help;
        bool version;
        // Defaults to false, so the rows that don't list it expect the console off.
        bool debugConsole = false;
    } cases[] = {
        {{}, L"", false, false},
        {{L"level.yarb"}, L"level.yarb", false, false},
        {{L"a.yarb", L"b.yarb"}, L"a.yarb", false, false},  // further maps are ignored
        {{L"--help"}, L"", true, false},
        {{L"--version", L"a.yarb"}, L"a.yarb", false, true},
        {{L"--", L"--help"}, L"--help", false, false},  // a map named like an option
        {{L"--", L"-"}, L"-", false, false},
        {{L"-"}, L"-", false, false},
        {{L"--debug-console", L"a.yarb"}, L"a.yarb", false, false, true},
        {{L"--", L"--debug-console"}, L"--debug-console", false, false},
    };
    for (const auto& c : cases) {
        CommandLine cmd;
        std::wstring error;
        ASSERT_TRUE(cmd.parse(c.args, error)) << wxString(error);
        EXPECT_EQ(cmd.mapPath, c.map);
        EXPECT_EQ(cmd.help, c.help);
        EXPECT_EQ(cmd.version, c.version);
        EXPECT_EQ(cmd.debugConsole, c.debugConsole);
    }
    // An unknown option fails even when it comes after a map path.
    for (const std::wstring bad : {L"--bogus", L"-x"}) {
        CommandLine cmd;
        std::wstring error;
        EXPECT_FALSE(cmd.parse({L"a.yarb", bad}, error));
        EXPECT_EQ(error, L"unknown option " + bad);
    }
}
