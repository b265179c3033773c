#include <gtest/gtest.h>

#include <sys/stat.h>

#include "model/AutoPath.h"
#include "model/FileBytes.h"
#include "support/TestFiles.h"

// Images, Tiled maps and tilesets and CSV imports are read whole through one reader: a pipe is
// refused at once (nothing would ever write to it), and so are a folder and a file over the limit.
TEST(FileBytes, ReadsRegularFilesWholeAndRefusesTheRestAtOnce)
{
    TempDir dir;
    const std::string big(200000, 'x');  // more than one read's worth
    writeFileBytes(dir.file(L"big.txt"), big);
    writeFileBytes(dir.file(L"empty.txt"), "");
    ASSERT_EQ(::mkfifo(toFsPath(dir.file(L"pipe")).c_str(), 0600), 0);

    std::string bytes = "left over";
    ASSERT_TRUE(readWholeFile(dir.file(L"big.txt"), bytes));
    EXPECT_EQ(bytes, big);
    ASSERT_TRUE(readWholeFile(dir.file(L"empty.txt"), bytes));
    EXPECT_TRUE(bytes.empty());
    for (const std::wstring& refused : {dir.file(L"pipe"), dir.path(), dir.file(L"missing.txt")})
        EXPECT_FALSE(readWholeFile(refused, bytes)) << toFsPath(refused);
    EXPECT_FALSE(readWholeFile(dir.file(L"big.txt"), bytes, big.size() - 1));
    EXPECT_TRUE(readWholeFile(dir.file(L"big.txt"), bytes, big.size()));
}
