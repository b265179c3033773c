// The map given to the program is read on a thread of its own while the windows are built: the
// user sees what a load from the menu shows, in the same order.
#include <wx/filename.h>

#include "app/BackgroundMapRead.h"
#include "harness/GuiTest.h"
#include "persistence/YarbMapFile.h"

namespace {

// What loading `path` from the menu's code logs, into a document of its own.
std::vector<LogCapture::Record> messagesOfALoad(LogCapture& log, const std::wstring& path)
{
    log.clear();
    YarbMap document;
    loadMap(document, path);
    std::vector<LogCapture::Record> records = log.records;
    log.clear();
    return records;
}

}  // namespace

TEST_F(GuiTest, TheMapGivenToTheProgramSaysWhatALoadSays)
{
    addTestLayer(4, 2).name = L"First";
    const std::wstring path = tempDir().file(L"start.yarb");
    state().baseDirectory = tempDir().path();
    ASSERT_TRUE(saveMap(doc(), path));
    state().baseDirectory = workingDirectory();
    // Its tileset is gone: it opens after an image error.
    ASSERT_TRUE(wxRemoveFile(doc().layerList.front()->tileset.path.path));
    const std::wstring damaged = tempDir().file(L"damaged.yarb");
    writeFileBytes(damaged, readFileBytes(path).substr(0, 700));

    ScopedCwd cwd(tempDir().path());
    for (const std::wstring& map : {path, damaged}) {
        state().baseDirectory = tempDir().path();
        const std::vector<LogCapture::Record> expected = messagesOfALoad(log, map);
        ASSERT_FALSE(expected.empty());
        restart(map);
        EXPECT_EQ(log.records, expected);
    }
    // The damaged map left the default one; the first opened.
    EXPECT_TRUE(doc().layerList.layers.empty());
    EXPECT_TRUE(state().currentMapPath.empty());
    EXPECT_EQ(state().baseDirectory, tempDir().path());  // the working directory
    restart(path);
    EXPECT_EQ(state().currentMapPath, path);
    ASSERT_NE(state().currentLayer, nullptr);
    EXPECT_EQ(state().currentLayer->name, L"First");
}

TEST_F(GuiTest, AMapReadLeftUnfinishedSaysNothing)
{
    state().baseDirectory = tempDir().path();
    {
        BackgroundMapRead read(tempDir().file(L"missing.yarb"));
    }
    processEvents();
    wxLog::FlushActive();  // as the idle time does: messages of other threads are shown there
    EXPECT_TRUE(log.records.empty());
}
