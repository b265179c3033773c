// Saving: backups, atomic replacement, links, permission bits and failures half-way.
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "persistence/MapFileFixture.h"
#include "persistence/YarbMapFile.h"

namespace {

// Returns the permission bits together with the setuid, setgid and sticky bits, or 0 when stat
// fails, so a missing file compares as mode 0.
mode_t modeOf(const std::wstring& path)
{
    struct stat st;
    return ::stat(toFsPath(path).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

TEST_F(MapFileTest, BackupHoldsTheFirstVersionThroughThreeSaves)
{
    const std::wstring path = dir.file(L"level.yarb");
    doc().map.name = L"first";
    ASSERT_TRUE(saveMap(doc(), path));
    // The first save has no previous file, so no backup is made.
    EXPECT_FALSE(wxFileName::FileExists(path + L".bak"));
    const std::string first = readFileBytes(path);

    doc().map.name = L"second";
    ASSERT_TRUE(saveMap(doc(), path));
    EXPECT_EQ(readFileBytes(path + L".bak"), first);
    const std::string second = readFileBytes(path);
    EXPECT_NE(second, first);

    doc().map.name = L"third";
    ASSERT_TRUE(saveMap(doc(), path));
    // The third save leaves the backup holding the first version; it does not move the second
    // version into it.
    EXPECT_EQ(readFileBytes(path + L".bak"), first);
    EXPECT_NE(readFileBytes(path), second);
    // The listing includes hidden files, so any temporary file left behind by a save would appear
    // here.
    EXPECT_EQ(filesWithHiddenIn(dir.path()), (std::vector<std::wstring>{L"level.yarb", L"level.yarb.bak"}));
    EXPECT_TRUE(log.records.empty());
}

TEST_F(MapFileTest, SavingOverAFolderOrIntoAMissingOneFails)
{
    const std::wstring folder = dir.file(L"folder.yarb");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const std::wstring missing = dir.file(L"missing/level.yarb");
    const std::wstring fifo = dir.file(L"pipe.yarb");
    ASSERT_EQ(::mkfifo(toFsPath(fifo).c_str(), 0600), 0);
    const std::pair<std::wstring, std::wstring> cases[] = {
        {folder, L"Is a directory"}, {missing, L"No such file or directory"}, {fifo, L"Not a regular file"}};
    for (const auto& [path, reason] : cases) {
        log.clear();
        EXPECT_FALSE(saveMap(doc(), path));
        EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error saving Yarb map at path: " + path + L"\n" + reason});
    }
    EXPECT_TRUE(wxFileName::DirExists(folder));
    struct stat st;
    ASSERT_EQ(::lstat(toFsPath(fifo).c_str(), &st), 0);
    // lstat is used so that the check sees the pipe itself; the failed save left it in place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // a pipe is not replaced by a file
    EXPECT_EQ(filesWithHiddenIn(dir.path()), (std::vector<std::wstring>{L"log.txt", L"pipe.yarb"}));
    // One saveXML diagnostic is written for each failed case, in the same order, and each one ends
    // with two CRLF pairs.
    EXPECT_EQ(diagnostics(), "vx::serialization::saveXML: Error opening " + toFsPath(folder) + ".\r\n\r\n" +
                                 "vx::serialization::saveXML: Error opening " + toFsPath(missing) + ".\r\n\r\n" +
                                 "vx::serialization::saveXML: Error opening " + toFsPath(fifo) + ".\r\n\r\n");
}

TEST_F(MapFileTest, SavingIntoAFolderWithoutWritePermissionNamesTheReason)
{
    const std::wstring path = dir.file(L"level.yarb");
    ASSERT_TRUE(saveMap(doc(), path));
    const std::string saved = readFileBytes(path);
    // A read-only folder blocks creating any file beside the map. The save runs unprivileged
    // because a privileged process would be allowed to write anyway.
    ASSERT_EQ(::chmod(toFsPath(dir.path()).c_str(), 0555), 0);
    log.clear();
    const int status = runUnprivileged([&] {
        doc().map.name = L"changed";
        return !saveMap(doc(), path) && log.errors() == std::vector<std::wstring>{L"Error saving Yarb map at path: " +
                                                                                  path + L"\nPermission denied"};
    });
    ::chmod(toFsPath(dir.path()).c_str(), 0700);
    EXPECT_EQ(status, 0);
    // The refused save leaves the existing map untouched.
    EXPECT_EQ(readFileBytes(path), saved);
}

TEST_F(MapFileTest, SavingThroughALinkReplacesTheFileItPointsTo)
{
    const std::wstring real = dir.file(L"real.yarb");
    const std::wstring link = dir.file(L"link.yarb");
    writeFileBytes(real, "old content");
    ASSERT_EQ(::chmod(toFsPath(real).c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.yarb", toFsPath(link).c_str()), 0);

    ASSERT_TRUE(saveMap(doc(), link));
    struct stat st;
    ASSERT_EQ(::lstat(toFsPath(link).c_str(), &st), 0);
    // The link itself is still a symbolic link; the new content goes to the file it points to.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFileBytes(real), fixtureBytes(L"new-document.yarb"));
    // The target keeps its own 0640 mode, and its backup is named after the target, not after the
    // link.
    EXPECT_EQ(modeOf(real), 0640u);
    EXPECT_EQ(readFileBytes(real + L".bak"), "old content");
}

// The temporary file beside a target whose name is near the limit of 255 bytes gets a shorter name.
TEST_F(MapFileTest, NameNearTheLengthLimitSaves)
{
    // 246 + 5 = 251 bytes, so the backup name with ".bak" is exactly 255 bytes; the second save
    // checks that the backup is still created.
    const std::wstring path = dir.file(std::wstring(246, L'n') + L".yarb");
    ASSERT_TRUE(saveMap(doc(), path));
    ASSERT_TRUE(saveMap(doc(), path));
    EXPECT_EQ(filesWithHiddenIn(dir.path()).size(), 2u);  // the map and its backup
    EXPECT_TRUE(log.records.empty());
}

TEST_F(MapFileTest, NewFileGetsTheUsualPermissionBits)
{
    // With umask 027, a file created with mode 0666 ends up as 0640. The old mask is restored
    // before any assertion can return early.
    const mode_t mask = ::umask(027);
    const std::wstring path = dir.file(L"new.yarb");
    const bool saved = saveMap(doc(), path);
    ::umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(modeOf(path), 0640u);
}

// A save that stops half-way (here at a file size limit, as on a full disk) names the reason, leaves the map
// file and its backup exactly as they were and no temporary file behind.
TEST_F(MapFileTest, SaveFailingHalfWayLeavesThePreviousFileAndBackup)
{
    const std::wstring path = dir.file(L"level.yarb");
    doc().map.name = L"first";
    ASSERT_TRUE(saveMap(doc(), path));
    doc().map.name = L"second";
    ASSERT_TRUE(saveMap(doc(), path));
    const std::string file = readFileBytes(path);
    const std::string backup = readFileBytes(path + L".bak");

    doc().map.baseWidth = 200;
    doc().map.baseHeight = 200;
    // A 200 x 200 map gives 40000 cells, well past the 64 KiB file size limit the child sets.
    doc().layerList.addLayer();  // 40000 cells: several megabytes
    // The size limit and the ignored signal apply only to the forked child, so the test process
    // keeps its normal limits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ would kill the child by default. With it ignored, the write that passes the
        // limit fails with "File too large" instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = saveMap(doc(), path);
        const auto errors = log.errors();
        const bool reported = errors == std::vector<std::wstring>{L"Error saving Yarb map at path: " + path + L"\nFile too large"};
        ::_exit(saved ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFileBytes(path), file);
    EXPECT_EQ(readFileBytes(path + L".bak"), backup);
    // Only the map and its backup remain, so the temporary file of the failed save has been
    // removed.
    EXPECT_EQ(filesWithHiddenIn(dir.path()), (std::vector<std::wstring>{L"level.yarb", L"level.yarb.bak"}));
}
