// Recovery snapshots: what is written, what is found again, and what comes back.
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <wx/filename.h>

#include "model/AutoPath.h"
#include "model/ImageLoading.h"
#include "model/YarbMap.h"
#include "packaging/Version.h"
#include "persistence/YarbMapFile.h"
#include "recovery/FreeSpace.h"
#include "recovery/Recovery.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

namespace {

using namespace recovery;

// A map using every part of the document: layers with their settings and varied cells, a tileset
// outside the map's folder, sprite types with and without an image, sprites with properties, the
// export settings, custom code and values, the uid counter, and a converted strip held in memory.
std::unique_ptr<YarbMap> richMap(const TempDir& dir)
{
    // wxPATH_MKDIR_FULL also creates `project`, so the next call can make `project/converted`
    // inside it. `shared` sits beside `project`, so the sky tileset comes from outside the map's
    // folder.
    wxFileName::Mkdir(dir.file(L"project/gfx"), 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(dir.file(L"project/converted"));
    wxFileName::Mkdir(dir.file(L"shared"));
    writeStripPng(dir.file(L"project/gfx/tiles.png"), 64, 16);
    writeStripPng(dir.file(L"project/gfx/enemy.png"), 48, 16);
    writeStripPng(dir.file(L"shared/sky.png"), 32, 16);

    auto m = std::make_unique<YarbMap>();
    m->map.name = L"Cave level";
    m->map.updateNames();
    m->map.baseWidth = 37;
    m->map.baseHeight = 23;
    m->map.baseTileset.set(dir.file(L"project/gfx/tiles.png"));
    m->map.screenPxWidth = 640;
    m->map.bgColor = Color8{10, 20, 30};

    SpriteType* enemy = m->spriteTypeList.addType();
    enemy->name = L"Enemy";
    enemy->createCode = L"new Enemy(%x%, %y%)";
    EXPECT_TRUE(enemy->loadFrom(1, dir.file(L"project/gfx/enemy.png")));
    SpriteType* marker = m->spriteTypeList.addType();
    marker->name = L"Marker";

    Layer* ground = m->layerList.addLayer();
    ground->rename(L"Ground");
    EXPECT_TRUE(ground->tileset.loadFrom(dir.file(L"project/gfx/tiles.png")));
    // The grid is sized to match baseWidth and baseHeight set above.
    ground->resize(0, 0, 37, 23);
    for (uint32_t y = 0; y < 23; ++y)
        for (uint32_t x = 0; x < 37; ++x)
            ground->matrix.at(x, y) = TileInfo{(x * 7 + y) % 5, int32_t(x + y) % 3 - 1, y * 1000, x % 4 == 0};
    ground->addSprite(enemy, 10, 20)->properties = {{L"hp", L"3"}, {L"yarb.name", L"boss"}};
    // A negative x position checks that signed sprite coordinates come back.
    ground->addSprite(marker, -5, 7);
    ground->addSprite(enemy, 30, 40);

    Layer* sky = m->layerList.addLayer();
    // A layer name with a non-ASCII character.
    sky->rename(L"Sky ☁");
    EXPECT_TRUE(sky->tileset.loadFrom(dir.file(L"shared/sky.png")));
    sky->hidden = true;
    sky->isMain = true;
    sky->pxOffsetX = -16;
    sky->pxOffsetY = 8;
    sky->scrollFactorX = 50;
    sky->scrollFactorY = 25;
    sky->firstVisible = 0;
    sky->firstCollidable = 2;

    // A strip cut from a Tiled tileset, not on disk yet.
    ConvertedImage strip;
    strip.path = dir.file(L"project/converted/strip.png");
    strip.picture = Picture(48, 16);
    EXPECT_TRUE(encodePng(strip.picture, strip.png));
    // The strip is held only in the map's converted images and is never written to disk; the
    // tileset below loads it from there.
    m->convertedImages.add(strip);
    Layer* objects = m->layerList.addLayer();
    objects->rename(L"Objects");
    EXPECT_TRUE(objects->tileset.loadFrom(strip.path, &m->convertedImages));

    ImportExport& ie = m->importExport;
    ie.csvDirPath.set(dir.file(L"project/csv"));
    ie.as3DirPath.set(dir.file(L"game/src"));
    ie.package = L"levels";
    ie.useBaseClass = false;
    ie.baseClassName = L"Base";
    ie.csvFilenameFormat = L"%s.csv";
    ie.as3FilenameFormat = L"%s.as";
    ie.haxeDirPath.set(dir.file(L"game/source"));
    ie.haxePackage = L"levels.haxe";
    ie.haxeGameDirPath.set(dir.file(L"game"));
    ie.haxeEmbedTileData = true;

    m->customCode = L"var a:int = 1;\nline two";
    m->customValues = {{L"gravity", L"9.8"}, {L"title", L"\"Cave\""}};
    m->uidCounter = 77;
    // Bounds and strip size are derived values. They are updated before returning, so pxWidth and
    // the sprite images compare equal after a restore.
    m->layerList.updateBounds();
    m->spriteTypeList.updateStripSize();
    return m;
}

// The bytes the map writer makes of `map` at `path`; converted strips it writes are removed
// again, so the next map saved there names them the same way.
std::string savedBytes(YarbMap& map, const std::wstring& path)
{
    std::vector<std::wstring> strips;
    for (const ConvertedImage& image : map.convertedImages.images()) strips.push_back(image.path);
    EXPECT_TRUE(saveMap(map, path));
    for (const std::wstring& strip : strips) wxRemoveFile(strip);
    return readFileBytes(path);
}

void setAge(const std::wstring& path, int days)
{
    // 86400 seconds make a day, so 8 days set the times 691200 seconds back. utimes sets both the
    // access and the modification time.
    const time_t t = std::time(nullptr) - time_t(days) * 86400;
    const struct timeval times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimes(toFsPath(path).c_str(), times), 0);
}

// The undo steps of the entries found, which tell the snapshots of a test apart.
std::multiset<uint64_t> stepsOf(const std::vector<Entry>& entries)
{
    // A multiset keeps duplicates, so two snapshots with the same step count would both show.
    std::multiset<uint64_t> steps;
    for (const Entry& e : entries) steps.insert(e.description.undoSteps);
    return steps;
}

class RecoveryTest : public ::testing::Test {
protected:
    std::unique_ptr<Session> openSession()
    {
        std::wstring problem;
        auto session = Session::open(root, problem);
        // The session must open and must also leave `problem` empty.
        EXPECT_TRUE(session) << problem;
        EXPECT_TRUE(problem.empty());
        return session;
    }
    // Writes a snapshot of `map` with `steps` undo steps.
    void write(Session& session, const YarbMap& map, uint64_t steps, const std::wstring& path = {})
    {
        // An empty path stamps no file, which is how unnamed maps are captured.
        const WriteResult r = session.write(*capture(map, path, stampOf(path), steps));
        EXPECT_EQ(r.outcome, WriteOutcome::written) << r.message;
    }
    // The snapshot files of a session folder, generation order.
    std::vector<std::wstring> snapshotsIn(const Session& session)
    {
        std::vector<std::wstring> out;
        for (const std::wstring& name : filesIn(session.folder() + L"/"))
            if (wxString(name).EndsWith(".snapshot")) out.push_back(session.folder() + L"/" + name);
        return out;
    }

    TempDir dir;
    // The root lies inside the temporary folder, so tests never touch the user's real recovery
    // state.
    std::wstring root = dir.file(L"state/yarb/recovery");
    LogCapture log;
};

TEST_F(RecoveryTest, RestoredMapSavesTheSameBytesNamedOrUnnamed)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named map" : "unnamed map");
        TempDir project;
        auto original = richMap(project);
        const std::wstring mapPath = project.file(L"project/level.yarb");
        // The file only needs to exist so stampOf can stamp it. The map itself is never read from
        // these bytes.
        if (named) writeFileBytes(mapPath, "on disk");
        const FileStamp stamp = stampOf(named ? mapPath : std::wstring());
        {
            auto session = openSession();
            // The session ends at the closing brace without removing its snapshot, as an editor
            // that quit with unsaved work.
            ASSERT_EQ(session->write(*capture(*original, named ? mapPath : L"", stamp, 12)).outcome,
                      WriteOutcome::written);
        }  // the editor is gone; its snapshot stays

        // With the editor gone, its snapshot is found. The second argument asks for discarded
        // snapshots too; false leaves them out.
        const auto entries = findSnapshots(root, false);
        ASSERT_EQ(entries.size(), 1u);
        const Description& d = entries[0].description;
        EXPECT_EQ(d.mapPath, named ? mapPath : L"");
        EXPECT_EQ(d.mapName, L"Cave level");
        EXPECT_EQ(d.mapFile, stamp);
        EXPECT_EQ(d.undoSteps, 12u);
        EXPECT_EQ(d.yarbVersion, YARB_VERSION);
        // takenAt must lie within 5 seconds of now.
        EXPECT_LE(std::abs(d.takenAt - int64_t(std::time(nullptr))), 5);
        EXPECT_FALSE(entries[0].discarded);
        EXPECT_FALSE(entries[0].mapChangedSince);

        YarbMap restored;
        std::wstring problem;
        ASSERT_TRUE(restore(entries[0], restored, problem)) << problem;
        EXPECT_TRUE(log.errors().empty());
        // What the map file does not hold: the strip in memory, the Haxe settings, the images.
        ASSERT_EQ(restored.convertedImages.images().size(), 1u);
        const ConvertedImage& strip = restored.convertedImages.images()[0];
        EXPECT_EQ(strip.path, original->convertedImages.images()[0].path);
        EXPECT_EQ(strip.png, original->convertedImages.images()[0].png);
        EXPECT_EQ(sizeOf(strip.picture), wxSize(48, 16));
        // The in-memory 48 by 16 strip gives the Objects layer 3 tiles of 16 pixels.
        EXPECT_EQ(restored.layerList.layers.back()->tileset.tileCount, 3);
        EXPECT_EQ(restored.spriteTypeList.types.front().image.width(), 16);
        EXPECT_EQ(restored.importExport.haxeDirPath, original->importExport.haxeDirPath);
        EXPECT_EQ(restored.importExport.haxePackage, L"levels.haxe");
        EXPECT_EQ(restored.importExport.haxeGameDirPath, original->importExport.haxeGameDirPath);
        EXPECT_TRUE(restored.importExport.haxeEmbedTileData);
        EXPECT_EQ(restored.layerList.pxWidth, original->layerList.pxWidth);

        // The original is saved first and the restored map saved after it to the same path.
        // savedBytes removes the written strips each time, so both saves name them alike.
        const std::string expected = savedBytes(*original, mapPath);
        EXPECT_EQ(savedBytes(restored, mapPath), expected);
        EXPECT_TRUE(log.errors().empty());
        // Forgetting the entry leaves the root empty again, so the next pass of the loop finds
        // exactly one snapshot.
        forget(entries[0]);
    }
}

// Layers with terrains keep them: the terrains, which cells belong to them and the game's own
// auto-tiling all come back, so the restored map saves as the map file it was read from.
TEST_F(RecoveryTest, TerrainsComeBackWithTheirCells)
{
    TempDir project;
    wxFileName::Mkdir(project.file(L"gfx"));
    writeStripPng(project.file(L"gfx/sky.png"), 32, 16);
    // The fixture's layers load gfx/sky.png and tiles.png relative to the map, so these images are
    // written beside the copied file.
    writeStripPng(project.file(L"tiles.png"), 128, 16);
    const std::string original = readFileBytes(wxString(TEST_DATA_DIR).ToStdWstring() + L"/maps/terrain.yarb");
    const std::wstring mapPath = project.file(L"terrain.yarb");
    writeFileBytes(mapPath, original);
    YarbMap map;
    ASSERT_TRUE(loadMap(map, mapPath));
    {
        auto session = openSession();
        write(*session, map, 1, mapPath);
    }
    const auto entries = findSnapshots(root, false);
    ASSERT_EQ(entries.size(), 1u);
    YarbMap restored;
    std::wstring problem;
    ASSERT_TRUE(restore(entries[0], restored, problem)) << problem;
    // Comparing with the fixture's bytes shows the restore lost nothing the map file holds.
    EXPECT_EQ(savedBytes(restored, mapPath), original);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(RecoveryTest, LiveEditorsKeepTheirSnapshotsAndDeadOnesAreFound)
{
    YarbMap map;
    auto a = openSession();
    auto b = openSession();
    ASSERT_NE(a->folder(), b->folder());
    write(*a, map, 1);
    write(*b, map, 2);
    // Neither running editor sees the other's work, discarded or not.
    EXPECT_TRUE(findSnapshots(root, true, a.get()).empty());
    EXPECT_TRUE(findSnapshots(root, true, b.get()).empty());

    // An editor in another process, killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens its own session and writes one snapshot with 3 steps. It reports success
    // through the pipe, then pauses forever, so it stays alive until it is killed and runs no
    // cleanup.
    if (child == 0) {
        std::wstring problem;
        auto session = Session::open(root, problem);
        YarbMap doc;
        const bool ok = session && session->write(*capture(doc, L"", {}, 3)).outcome == WriteOutcome::written;
        const char c = ok ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        for (;;) ::pause();
    }
    char c = 0;
    // Blocks until the child has written, so the lookups below do not race the child's write.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    // While the child lives, its snapshot is not offered.
    EXPECT_TRUE(findSnapshots(root, false, a.get()).empty());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // After SIGKILL, waitpid reaps the child, so its session is dead before the lookup. The
    // snapshot it left is found.
    EXPECT_EQ(stepsOf(findSnapshots(root, false, a.get())), std::multiset<uint64_t>{3});

    // An editor that ended with its work unsaved.
    b.reset();
    // Ending a session without removing its snapshot makes that snapshot recoverable. `a` is still
    // open, so only b's and the child's snapshots show.
    EXPECT_EQ(stepsOf(findSnapshots(root, false, a.get())), (std::multiset<uint64_t>{2, 3}));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(RecoveryTest, SaveRemovesTheSnapshotAndDiscardedChangesStayApart)
{
    YarbMap map;
    auto session = openSession();
    write(*session, map, 1);
    write(*session, map, 2);
    // As after a save: the snapshot is removed and no file is left in the folder.
    session->removeSnapshot();
    EXPECT_TRUE(snapshotsIn(*session).empty());

    write(*session, map, 3);
    // Discarding keeps the snapshot with 3 steps apart, and the write with 4 steps starts anew
    // instead of replacing it.
    session->discardSnapshot();
    write(*session, map, 4);  // the next document
    // The session's own snapshots are hidden from it even when discarded ones are asked for.
    EXPECT_TRUE(findSnapshots(root, false, session.get()).empty());
    auto discarded = findSnapshots(root, true, session.get());
    ASSERT_EQ(stepsOf(discarded), std::multiset<uint64_t>{3});
    EXPECT_TRUE(discarded[0].discarded);

    // After a crash the current work is offered; the discarded changes only when asked for.
    const std::wstring folder = session->folder();
    session.reset();
    // Once the session is dead, only the current work is offered by default. The discarded
    // snapshot appears only with the second argument true.
    EXPECT_EQ(stepsOf(findSnapshots(root, false)), std::multiset<uint64_t>{4});
    EXPECT_EQ(stepsOf(findSnapshots(root, true)), (std::multiset<uint64_t>{3, 4}));

    // Forgetting every entry empties the dead session. Its folder is then removed, as the existing
    // check shows.
    for (const Entry& e : findSnapshots(root, true)) forget(e);
    EXPECT_TRUE(findSnapshots(root, true).empty());
    EXPECT_FALSE(wxDirExists(folder));  // nothing left to recover: the dead editor's folder goes
}

TEST_F(RecoveryTest, SessionWithNothingToRecoverLeavesNoFolder)
{
    YarbMap map;
    std::wstring folder;
    {
        auto session = openSession();
        folder = session->folder();
        // A live session holds a lock file in its folder.
        EXPECT_TRUE(wxFileExists(folder + L"/lock"));
        write(*session, map, 1);
        session->removeSnapshot();
    }
    // Ending a session whose snapshot was removed removes its folder too.
    EXPECT_FALSE(wxDirExists(folder));
}

TEST_F(RecoveryTest, DamagedNewestGenerationLeavesTheOneBefore)
{
    struct Case {
        const char* name;
        void (*damage)(const std::wstring& snapshot);
    };
    const Case cases[] = {
        {"cut in half",
         [](const std::wstring& s) {
             // Cutting the newest snapshot to half its length leaves a snapshot that ends early.
             ASSERT_EQ(::truncate(toFsPath(s).c_str(), ::off_t(readFileBytes(s).size() / 2)), 0);
         }},
        {"one byte changed",
         [](const std::wstring& s) {
             std::string bytes = readFileBytes(s);
             // Flipping one bit in the third-last byte changes the contents but keeps the length.
             bytes[bytes.size() - 3] ^= 0x40;
             writeFileBytes(s, bytes);
         }},
        {"no description", [](const std::wstring& s) { wxRemoveFile(wxString(s).BeforeLast('.') + ".description"); }},
        {"empty", [](const std::wstring& s) { writeFileBytes(s, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir state;
        // Each case gets a fresh root, so sessions left by earlier cases are not found.
        root = state.file(L"recovery");
        YarbMap map;
        map.map.name = L"older";
        auto session = openSession();
        write(*session, map, 1);
        map.map.name = L"newer";
        write(*session, map, 2);
        write(*session, map, 3);
        const auto snapshots = snapshotsIn(*session);
        // Three writes leave two files: the generation with 1 step is gone, and the damaged case
        // falls back to the one with 2.
        ASSERT_EQ(snapshots.size(), 2u);  // the two newest generations
        c.damage(snapshots.back());
        session.reset();
        const auto found = findSnapshots(root, false);
        ASSERT_EQ(stepsOf(found), std::multiset<uint64_t>{2});
        YarbMap restored;
        std::wstring problem;
        // The older generation must not only be listed but also restore.
        EXPECT_TRUE(restore(found[0], restored, problem)) << problem;
    }
}

TEST_F(RecoveryTest, DamagedSnapshotIsRefusedAndTheMapKeptAsItWas)
{
    YarbMap map;
    map.map.name = L"work";
    map.layerList.addLayer()->resize(0, 0, 300, 200);
    auto session = openSession();
    write(*session, map, 1);
    const std::wstring snapshot = snapshotsIn(*session).back();
    Entry entry;
    entry.location = snapshot;
    const std::string good = readFileBytes(snapshot);

    // A checksum that matches bytes that are not a compressed document.
    std::string forged = good.substr(0, 24) + std::string(5000, 'x');
    const uint32_t crc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(forged.data() + 24), 5000));
    for (int i = 0; i < 4; ++i) forged[12 + i] = char(crc >> (8 * i));
    forged[16] = char(5000 & 0xFF);
    forged[17] = char(5000 >> 8);

    std::string newer = good;
    // Offset 8 lies outside the checksummed bytes, which start at 24, so only the form check can
    // refuse this file.
    newer[8] = 3;  // the form

    const std::pair<std::string, std::wstring> cases[] = {
        {good.substr(0, good.size() - 1), L"it ends before the document does"},
        {newer, L"it was written by another version of Yarb"},
        {good + "x", L"it is damaged (bytes follow the document)"},
        {"not a snapshot at all, just some text", L"it is not a recovery snapshot"},
        {forged, L"it is damaged ("},
        {std::string(), L"it is empty"},
    };
    // Each reason is compared as a prefix. The forged case therefore checks only "it is damaged ("
    // and leaves the decoder's detail open.
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        writeFileBytes(snapshot, bytes);
        YarbMap target;
        target.map.name = L"open map";
        std::wstring problem;
        EXPECT_FALSE(restore(entry, target, problem));
        const std::wstring expected = L"The recovery snapshot " + snapshot + L" cannot be read: " + reason;
        EXPECT_EQ(problem.compare(0, expected.size(), expected), 0) << problem;
        // A refused restore leaves the target's name and empty layer list as they were.
        EXPECT_EQ(target.map.name, L"open map");
        EXPECT_TRUE(target.layerList.layers.empty());
    }
}

// The first form differs only in the layers, which had no terrains then.
TEST_F(RecoveryTest, SnapshotOfTheFirstFormStillReads)
{
    YarbMap map;
    map.map.name = L"before terrains";
    auto session = openSession();
    write(*session, map, 1);
    Entry entry;
    entry.location = snapshotsIn(*session).back();
    std::string bytes = readFileBytes(entry.location);
    // Setting offset 8 to 1 marks the snapshot as the first form. The checksum starts at offset
    // 24, and a map with no layers reads alike in both forms.
    bytes[8] = 1;
    writeFileBytes(entry.location, bytes);
    YarbMap restored;
    std::wstring problem;
    ASSERT_TRUE(restore(entry, restored, problem)) << problem;
    EXPECT_EQ(restored.map.name, L"before terrains");
}

TEST_F(RecoveryTest, MapFileChangedAfterTheSnapshotIsNoted)
{
    const std::wstring mapPath = dir.file(L"level.yarb");
    writeFileBytes(mapPath, "as opened");
    YarbMap map;
    {
        auto session = openSession();
        write(*session, map, 1, mapPath);
    }
    EXPECT_FALSE(findSnapshots(root, false).at(0).mapChangedSince);
    writeFileBytes(mapPath, "changed by someone else");
    // Both a change of contents and a removed file count as the map changing after the snapshot
    // was taken.
    EXPECT_TRUE(findSnapshots(root, false).at(0).mapChangedSince);
    wxRemoveFile(mapPath);
    EXPECT_TRUE(findSnapshots(root, false).at(0).mapChangedSince);
}

TEST_F(RecoveryTest, OnlyOldSessionsOfDeadEditorsAreRemoved)
{
    YarbMap map;
    auto live = openSession();
    write(*live, map, 1);
    std::wstring oldDead, recentDead;
    {
        auto a = openSession();
        auto b = openSession();
        write(*a, map, 2);
        write(*b, map, 3);
        oldDead = a->folder();
        recentDead = b->folder();
    }
    // Dead sessions 8 days old are removed and those 6 days old kept. The live session is kept at
    // 30 days, so age alone never removes a live editor's folder.
    setAge(oldDead, 8);
    setAge(recentDead, 6);
    setAge(live->folder(), 30);
    removeOldSessions(root);
    EXPECT_FALSE(wxDirExists(oldDead));
    EXPECT_TRUE(wxDirExists(recentDead));
    EXPECT_TRUE(wxDirExists(live->folder()));
    EXPECT_EQ(snapshotsIn(*live).size(), 1u);
}

TEST_F(RecoveryTest, LowDiskSpaceSkipsTheSnapshot)
{
    YarbMap map;
    auto session = openSession();
    // The probe reports 100 free bytes. It is reset right after the write so later tests use the
    // real probe.
    setFreeSpaceProbe([](const std::string&) -> uint64_t { return 100; });
    const WriteResult r = session->write(*capture(map, L"", {}, 1));
    setFreeSpaceProbe(nullptr);
    EXPECT_EQ(r.outcome, WriteOutcome::skippedLowSpace);
    EXPECT_NE(r.message.find(L"less free space than twice"), std::wstring::npos) << r.message;
    EXPECT_TRUE(snapshotsIn(*session).empty());
}

TEST_F(RecoveryTest, FolderThatCannotBeWrittenGivesAMessage)
{
    YarbMap map;
    auto session = openSession();
    const auto snapshot = capture(map, L"", {}, 1);
    wxFileName::Mkdir(dir.file(L"locked"));
    // The parent folders are opened to 0755 so an unprivileged user can reach them, while the
    // session folder and `locked` become read-only. runUnprivileged's status is expected to be 0
    // when every check in the lambda holds.
    for (const std::wstring& f : {dir.path(), dir.file(L"state"), dir.file(L"state/yarb"), root})
        ::chmod(toFsPath(f).c_str(), 0755);
    ::chmod(toFsPath(session->folder()).c_str(), 0555);
    ::chmod(toFsPath(dir.file(L"locked")).c_str(), 0555);
    const int status = runUnprivileged([&] {
        const WriteResult r = session->write(*snapshot);
        std::wstring problem;
        // Opening a session under a folder that cannot be written must fail with its own message.
        const bool refused = !Session::open(dir.file(L"locked/recovery"), problem);
        return r.outcome == WriteOutcome::failed &&
               r.message == L"Recovery snapshots cannot be written in " + session->folder() + L": Permission denied" &&
               refused && problem == L"Recovery snapshots cannot be kept in " + dir.file(L"locked/recovery") +
                                         L": Permission denied";
    });
    ::chmod(toFsPath(session->folder()).c_str(), 0700);
    EXPECT_EQ(status, 0);
}

TEST_F(RecoveryTest, WriterWritesTheNewestCaptureOnItsOwnThread)
{
    YarbMap map;
    map.layerList.addLayer()->resize(0, 0, 500, 500);
    auto session = openSession();
    std::mutex mutex;
    std::vector<WriteOutcome> outcomes;
    std::thread::id doneOn;
    {
        SnapshotWriter writer(*session, [&](const WriteResult& r) {
            std::lock_guard<std::mutex> lock(mutex);
            outcomes.push_back(r.outcome);
            doneOn = std::this_thread::get_id();
        });
        // Twenty captures are submitted at once. flush waits until the writer is idle, and fewer
        // than twenty results show that captures were replaced while waiting.
        for (uint64_t steps = 1; steps <= 20; ++steps) writer.submit(capture(map, L"", {}, steps));
        writer.flush();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_GE(outcomes.size(), 1u);
        EXPECT_LT(outcomes.size(), 20u);  // captures that waited while a newer came were dropped
        // The result callback ran on a thread other than the test's.
        EXPECT_NE(doneOn, std::this_thread::get_id());
    }
    const std::wstring folder = session->folder();
    session.reset();
    // Only the newest capture, with 20 steps, is left as the session's snapshot.
    EXPECT_EQ(stepsOf(findSnapshots(root, false)), std::multiset<uint64_t>{20});
}

TEST_F(RecoveryTest, CapturesReusingMemoryEachHoldTheCellsOfTheirMoment)
{
    YarbMap map;
    Layer* layer = map.layerList.addLayer();
    // 400 by 300 gives 120000 cells. Tile values cycle through 0 to 6 by index, so cell index y *
    // 400 + x holds that index mod 7.
    layer->resize(0, 0, 400, 300);  // large enough for memory kept between captures
    for (size_t i = 0; i < layer->matrix.array.size(); ++i) layer->matrix.array[i].tile = uint32_t(i % 7);
    auto a = openSession();
    auto b = openSession();
    {
        SnapshotWriter writer(*a, nullptr);
        // The writer is given the map and flushed, then destroyed before any capture below is
        // taken.
        writer.prepare(map);
        writer.flush();
    }
    auto first = capture(map, L"", {}, 1);
    layer->matrix.at(5, 5).tile = 99;
    const auto second = capture(map, L"", {}, 2);
    first.reset();  // its memory is kept for the next capture
    layer->matrix.at(6, 6).tile = 98;
    const auto third = capture(map, L"", {}, 3);
    layer->matrix.at(7, 7).tile = 97;  // in no capture
    EXPECT_EQ(a->write(*second).outcome, WriteOutcome::written);
    EXPECT_EQ(b->write(*third).outcome, WriteOutcome::written);
    a.reset();
    b.reset();

    const auto found = findSnapshots(root, false);
    ASSERT_EQ(stepsOf(found), (std::multiset<uint64_t>{2, 3}));
    for (const Entry& e : found) {
        SCOPED_TRACE(e.description.undoSteps);
        YarbMap restored;
        std::wstring problem;
        ASSERT_TRUE(restore(e, restored, problem)) << problem;
        const MapMatrix<TileInfo>& cells = restored.layerList.front()->matrix;
        EXPECT_EQ(cells.at(5, 5).tile, 99u);
        // Cell (6, 6) is index 2406 = 6 * 401, so 5 unless the third capture took 98. Cell (7, 7)
        // is 2807, which gives 0. The last cell, index 119999, gives 5.
        EXPECT_EQ(cells.at(6, 6).tile, e.description.undoSteps == 3 ? 98u : 6 * 401 % 7);
        EXPECT_EQ(cells.at(7, 7).tile, 7 * 401 % 7);
        EXPECT_EQ(cells.at(399, 299).tile, (299 * 400 + 399) % 7);
    }
}

TEST_F(RecoveryTest, CaptureTakenBeforeASaveIsNotWrittenAfterIt)
{
    YarbMap map;
    auto session = openSession();
    const auto before = capture(map, L"", {}, 1);
    session->removeSnapshot();
    // The capture was taken before removeSnapshot. Its write still reports success, but no
    // snapshot file appears afterwards.
    EXPECT_EQ(session->write(*before).outcome, WriteOutcome::written);
    EXPECT_TRUE(snapshotsIn(*session).empty());
}

TEST(RecoveryRoot, StateHomeWhenAbsoluteElseTheHomeFoldersDefault)
{
    wxString saved;
    // The variable's value is saved here and put back at the end, so other tests see it unchanged.
    const bool had = wxGetEnv("XDG_STATE_HOME", &saved);
    const std::wstring fallback = (wxFileName::GetHomeDir() + "/.local/state/yarb/recovery").ToStdWstring();
    wxSetEnv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(defaultRoot(), L"/somewhere/state/yarb/recovery");
    // A relative XDG_STATE_HOME is ignored and falls back to the home folder's default, as an
    // unset one does.
    wxSetEnv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(defaultRoot(), fallback);
    wxUnsetEnv("XDG_STATE_HOME");
    EXPECT_EQ(defaultRoot(), fallback);
    if (had) wxSetEnv("XDG_STATE_HOME", saved);
}

}  // namespace
