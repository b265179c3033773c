/*
 * Checks AutoPath. A path given relative to a base folder is stored absolute. relative() gives it
 * back relative to any base, with "." and ".." folded. An empty base means the working directory,
 * and an empty path stays empty without any log record. Non-ASCII names reach the file system as
 * UTF-8 through toFsPath.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/filename.h>

#include "model/AutoPath.h"
#include "model/TileSet.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

class PathTest : public ::testing::Test {
protected:
    LogCapture log;
};

TEST_F(PathTest, RelativeRoundTripThroughParent)
{
    const std::wstring base = L"/p/maps/";
    AutoPath a(L"../gfx/t.png", base);
    EXPECT_EQ(a.path, L"/p/gfx/t.png");
    EXPECT_EQ(a.relative(base), L"../gfx/t.png");
}

TEST_F(PathTest, InsideBaseBecomesBareOrSubPath)
{
    const std::wstring base = L"/p/maps/";
    EXPECT_EQ(AutoPath(L"/p/maps/t.png", base).relative(base), L"t.png");
    // "./" is dropped and "x/.." cancels out, leaving sub/file.png.
    EXPECT_EQ(AutoPath(L"sub/./x/../file.png", base).relative(base), L"sub/file.png");
    EXPECT_EQ(AutoPath(L"sub/file.png", base).path, L"/p/maps/sub/file.png");
}

TEST_F(PathTest, EmptyStaysEmptyWithoutWarning)
{
    AutoPath a(L"");
    EXPECT_TRUE(a.path.empty());
    EXPECT_EQ(a.relative(), L"");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PathTest, AbsoluteKeptAndRebasedAfterMove)
{
    AutoPath a(L"/p/gfx/t.png", L"/p/maps/");
    // From /p/other/deep/, the path climbs two levels to /p/ before going down into gfx.
    EXPECT_EQ(a.relative(L"/p/other/deep/"), L"../../gfx/t.png");
    // A base without a trailing slash is still taken as a folder.
    EXPECT_EQ(tryToMakeRelative(L"/p/gfx/t.png", L"/p/gfx"), L"t.png");
}

TEST_F(PathTest, EmptyBaseMeansWorkingDirectory)
{
    TempDir dir;
    ScopedCwd cwd(dir.path());
    AutoPath a(L"tiles.png");
    EXPECT_EQ(a.path, dir.file(L"tiles.png"));
    EXPECT_EQ(a.relative(), L"tiles.png");
    // directoryOf keeps the trailing slash, and a bare file name has no folder.
    EXPECT_EQ(directoryOf(L"map.yarb"), L"");
    EXPECT_EQ(directoryOf(L"/a/b/map.yarb"), L"/a/b/");
}

TEST_F(PathTest, NonAsciiNamesReachTheFileSystemAsUtf8)
{
    TempDir dir;
    const std::wstring folder = dir.file(L"Карты ünï");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const std::wstring file = folder + L"/тайлы.png";
    writeStripPng(file, 32, 16);
    struct stat st;
    EXPECT_EQ(::stat(toFsPath(file).c_str(), &st), 0);  // the bytes on disk are UTF-8
    TileSet ts;
    EXPECT_TRUE(ts.loadFrom(file));
    EXPECT_EQ(ts.path.relative(folder + L"/"), L"тайлы.png");
}
