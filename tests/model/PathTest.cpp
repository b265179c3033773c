#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/filename.h>

#include "support/StateFixture.h"
#include "support/TestFiles.h"

class PathTest : public StateTest {};

TEST_F(PathTest, RelativeRoundTripThroughParent)
{
    editingState().baseDirectory = L"/p/maps/";
    AutoPath a(L"../gfx/t.png");
    EXPECT_EQ(a.path, L"/p/gfx/t.png");
    EXPECT_EQ(a.relative(), L"../gfx/t.png");
}

TEST_F(PathTest, InsideBaseBecomesBareOrSubPath)
{
    editingState().baseDirectory = L"/p/maps/";
    EXPECT_EQ(AutoPath(L"/p/maps/t.png").relative(), L"t.png");
    EXPECT_EQ(AutoPath(L"sub/./x/../file.png").relative(), L"sub/file.png");
    EXPECT_EQ(AutoPath(L"sub/file.png").path, L"/p/maps/sub/file.png");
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
    editingState().baseDirectory = L"/p/maps/";
    AutoPath a(L"/p/gfx/t.png");
    editingState().baseDirectory = L"/p/other/deep/";
    EXPECT_EQ(a.relative(), L"../../gfx/t.png");
    EXPECT_EQ(tryToMakeRelative(L"/p/gfx/t.png", L"/p/gfx"), L"t.png");
}

TEST_F(PathTest, EmptyBaseMeansWorkingDirectory)
{
    TempDir dir;
    ScopedCwd cwd(dir.path());
    editingState().baseDirectory.clear();
    AutoPath a(L"tiles.png");
    EXPECT_EQ(a.path, dir.file(L"tiles.png"));
    EXPECT_EQ(a.relative(), L"tiles.png");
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
    editingState().baseDirectory = folder + L"/";
    EXPECT_EQ(ts.path.relative(), L"тайлы.png");
}
