/*
 * Tests the export tool's command-line parsing and its level-prefixing log. Each parser test
 * builds a fresh ExportOptions, feeds an argument vector to parse, and then checks the filled
 * fields, the result of runExport, or the error text. The log test points a StderrLog at a
 * temporary file, sends wx log calls through it, and compares the error and warning counts and the
 * file's exact bytes.
 */
#include <gtest/gtest.h>

#include "cli/ExportOptions.h"
#include "cli/StderrLog.h"
#include "model/AutoPath.h"
#include "support/TestFiles.h"

namespace {

TEST(ExportOptions, ReadsEveryOption)
{
    ExportOptions o;
    std::wstring error;
    // The map path is a bare argument between option values, so options and the map path may come
    // in any order.
    ASSERT_TRUE(o.parse({L"--csv-dir", L"c", L"m.yarb", L"--as3-dir", L"a", L"--csv-only", L"--state-code", L"-",
                         L"--save-as", L"o.yarb", L"--flixel-package", L"org.flixel", L"--verbose", L"--strict"},
                        error));
    EXPECT_EQ(o.mapPath, L"m.yarb");
    EXPECT_EQ(o.csvDir, L"c");
    EXPECT_EQ(o.as3Dir, L"a");
    EXPECT_TRUE(o.csvOnly);
    EXPECT_EQ(o.stateCode, L"-");
    EXPECT_EQ(o.saveAs, L"o.yarb");
    EXPECT_EQ(o.flixelPackage, L"org.flixel");
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.strict);
    EXPECT_FALSE(o.help);

    ExportOptions haxe;
    ASSERT_TRUE(haxe.parse({L"m.yarb", L"--haxe-dir", L"h", L"--haxe-package", L"levels.forest", L"--haxe-game-dir",
                            L"g", L"--haxe-embed", L"--haxe-state-code", L"s.hx"},
                           error));
    EXPECT_EQ(haxe.haxeDir, L"h");
    EXPECT_EQ(haxe.haxePackage, L"levels.forest");
    EXPECT_EQ(haxe.haxeGameDir, L"g");
    EXPECT_TRUE(haxe.haxeEmbed);
    EXPECT_EQ(haxe.haxeStateCode, L"s.hx");
    EXPECT_FALSE(o.haxeEmbed);
    EXPECT_FALSE(o.haxeDir);

    ExportOptions dashed;
    // After "--", an argument that starts with dashes is read as the map path rather than as an
    // option.
    ASSERT_TRUE(dashed.parse({L"--", L"--odd name.yarb"}, error));
    EXPECT_EQ(dashed.mapPath, L"--odd name.yarb");
}

TEST(ExportOptions, WhenTheExportRuns)
{
    // From the table: --state-code, --save-as or --haxe-state-code stop the export, alone or with
    // --verbose, --haxe-package or --haxe-embed. Adding --csv-only, --csv-dir, --as3-dir or
    // --haxe-dir brings it back.
    const struct {
        std::vector<std::wstring> args;
        bool exports;
    } cases[] = {
        {{L"m"}, true},
        {{L"m", L"--state-code", L"f"}, false},
        {{L"m", L"--save-as", L"o"}, false},
        {{L"m", L"--state-code", L"f", L"--save-as", L"o"}, false},
        {{L"m", L"--save-as", L"o", L"--csv-only"}, true},
        {{L"m", L"--state-code", L"f", L"--csv-dir", L"d"}, true},
        {{L"m", L"--save-as", L"o", L"--as3-dir", L"d"}, true},
        {{L"m", L"--flixel-package", L"p"}, true},
        {{L"m", L"--state-code", L"f", L"--verbose"}, false},
        {{L"m", L"--haxe-state-code", L"f"}, false},
        {{L"m", L"--haxe-state-code", L"f", L"--haxe-package", L"p", L"--haxe-embed"}, false},
        {{L"m", L"--state-code", L"f", L"--haxe-dir", L"d"}, true},
        {{L"m", L"--haxe-embed"}, true},
    };
    for (const auto& c : cases) {
        ExportOptions o;
        std::wstring error;
        ASSERT_TRUE(o.parse(c.args, error));
        // Streaming the last argument labels which case failed.
        EXPECT_EQ(o.runExport(), c.exports) << wxString(c.args.back());
    }
}

TEST(ExportOptions, UsageErrors)
{
    // The first two cases show that a missing map path is reported even when options are present.
    // The last case shows that a second bare argument is refused, and both paths are named in the
    // message.
    const struct {
        std::vector<std::wstring> args;
        std::wstring error;
    } cases[] = {
        {{}, L"no map file given"},
        {{L"--csv-only"}, L"no map file given"},
        {{L"m", L"--bogus"}, L"unknown option --bogus"},
        {{L"m", L"-x"}, L"unknown option -x"},
        {{L"m", L"--csv-dir"}, L"option --csv-dir needs a value"},
        {{L"m", L"--haxe-state-code"}, L"option --haxe-state-code needs a value"},
        {{L"m", L"n"}, L"only one map file can be given (m and n)"},
    };
    for (const auto& c : cases) {
        ExportOptions o;
        std::wstring error;
        EXPECT_FALSE(o.parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
    ExportOptions help;
    std::wstring error;
    // Unlike the empty argument list, --help and --version parse without a map file.
    EXPECT_TRUE(help.parse({L"--help"}, error));
    EXPECT_TRUE(help.help);
    ExportOptions version;
    EXPECT_TRUE(version.parse({L"--version"}, error));
    EXPECT_TRUE(version.version);
}

TEST(StderrLog, PrefixesByLevelAndCountsErrorsAndWarnings)
{
    TempDir dir;
    const std::wstring file = dir.file(L"log.txt");
    std::FILE* f = std::fopen(toFsPath(file).c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    {
        // The block ends the log's scope before the file is closed and read back.
        StderrLog log(f);
        wxLogMessage("done");
        EXPECT_EQ(log.errors() + log.warnings(), 0);
        wxLogWarning("two\nlines");
        wxLogError("bad %s", "thing");
        // The expected output has no line for this debug call, while wxLogMessage and wxLogInfo
        // both get the "info: " prefix.
        wxLogDebug("not for users");
        wxLogInfo("fyi");
        EXPECT_EQ(log.errors(), 1);
        EXPECT_EQ(log.warnings(), 1);
    }
    std::fclose(f);
    // The two-line warning is prefixed only on its first line.
    EXPECT_EQ(readFileBytes(file), "info: done\nwarning: two\nlines\nerror: bad thing\ninfo: fyi\n");
}

}  // namespace
