/*
 * Gives map-file tests a fixture: a fresh folder holding a diagnostics log, copies of stored maps,
 * and the images those maps name. It also provides helpers that compare two documents field by
 * field and build the error messages a refused load shows. SetUp redirects the diagnostics sink
 * after the base fixture is ready, and TearDown restores the saved destinations before the base
 * tears down, so each test's log stays in its own folder. Tests that need image paths to resolve
 * call writeImages before reading.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "diagnostics/DebugSink.h"
#include "model/AutoPath.h"
#include "model/YarbMap.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

// Each test works in a fresh folder; diagnostics go to a log.txt in that folder and to no console.
class MapFileTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        // The current destinations are saved before being replaced, so TearDown can put them back.
        before_ = diagnostics::DebugSink::destinations();
        // The only destination is log.txt in the test folder, which is why nothing reaches the
        // console.
        diagnostics::DebugSink::configure({toFsPath(dir.file(L"log.txt"))});
    }
    void TearDown() override
    {
        // Restores the sink before the base TearDown, so nothing is logged to the test folder
        // after the test.
        diagnostics::DebugSink::configure(before_);
        StateTest::TearDown();
    }

    // Copies a file of tests/fixtures/maps into the folder.
    std::wstring copyFixture(const std::wstring& name, const std::wstring& as = std::wstring())
    {
        // With no `as`, the copy keeps the fixture's own name.
        const std::wstring target = dir.file(as.empty() ? name : as);
        writeFileBytes(target, fixtureBytes(name));
        return target;
    }
    static std::string fixtureBytes(const std::wstring& name)
    {
        // Reads from the maps folder of the test data directory, not from the test folder.
        return readFileBytes(wxString(TEST_DATA_DIR).ToStdWstring() + L"/maps/" + name);
    }

    // The images the fixtures refer to.
    void writeImages()
    {
        // The gfx folder must exist before its images are written.
        wxFileName::Mkdir(dir.file(L"gfx"));
        writeStripPng(dir.file(L"gfx/tiles.png"), 64, 16);
        writeStripPng(dir.file(L"gfx/sky.png"), 32, 16);
        writeStripPng(dir.file(L"gfx/enemy.png"), 48, 16);
        // An image with a non-ASCII file name, matching the path that random documents can name.
        writeStripPng(dir.file(L"gfx/pièce.png"), 20, 30);
        writeStripPng(dir.file(L"tiles.png"), 128, 16);
        writeStripPng(dir.file(L"player.png"), 32, 16);
        writeStripPng(dir.file(L"coin.png"), 16, 16);
    }

    // Everything written to log.txt so far.
    std::string diagnostics() const { return readFileBytes(dir.file(L"log.txt")); }

    // The folder each test works in; log.txt and every copied fixture live here.
    TempDir dir;

private:
    // The sink destinations in force before SetUp, restored by TearDown.
    diagnostics::DebugDestinations before_;
};

// The saved content of two documents is the same; sprites point to types at the same places.
inline void expectSameDocument(const YarbMap& a, const YarbMap& b)
{
    // Field checks use EXPECT so every difference is reported. Counts use ASSERT because the
    // paired loops below need equal sizes.
    EXPECT_EQ(a.map.name, b.map.name);
    EXPECT_EQ(a.map.identifierName, b.map.identifierName);
    EXPECT_EQ(a.map.baseWidth, b.map.baseWidth);
    EXPECT_EQ(a.map.baseHeight, b.map.baseHeight);
    EXPECT_EQ(a.map.baseTileset, b.map.baseTileset);
    EXPECT_EQ(a.map.screenPxWidth, b.map.screenPxWidth);
    EXPECT_EQ(a.map.screenPxHeight, b.map.screenPxHeight);
    EXPECT_TRUE(a.map.bgColor == b.map.bgColor);

    // Sprites in the two documents point to different type objects, so their types are compared by
    // position in each document's list.
    std::vector<const SpriteType*> typesA, typesB;
    ASSERT_EQ(a.spriteTypeList.types.size(), b.spriteTypeList.types.size());
    for (const SpriteType& t : a.spriteTypeList.types) typesA.push_back(&t);
    for (const SpriteType& t : b.spriteTypeList.types) typesB.push_back(&t);
    for (size_t i = 0; i < typesA.size(); ++i) {
        EXPECT_EQ(typesA[i]->name, typesB[i]->name);
        EXPECT_EQ(typesA[i]->createCode, typesB[i]->createCode);
        EXPECT_EQ(typesA[i]->imgPath, typesB[i]->imgPath);
        EXPECT_EQ(typesA[i]->tileIndex, typesB[i]->tileIndex);
        EXPECT_EQ(typesA[i]->image.isOk(), typesB[i]->image.isOk());
    }
    auto typeIndex = [](const std::vector<const SpriteType*>& types, const SpriteType* t) {
        // The position of `t` in `types`, found by a linear search.
        return std::find(types.begin(), types.end(), t) - types.begin();
    };

    ASSERT_EQ(a.layerList.size(), b.layerList.size());
    // Walks both layer lists in step; their sizes were asserted equal just above.
    for (auto ia = a.layerList.layers.begin(), ib = b.layerList.layers.begin(); ia != a.layerList.layers.end(); ++ia, ++ib) {
        const Layer& la = **ia;
        const Layer& lb = **ib;
        EXPECT_EQ(la.name, lb.name);
        EXPECT_EQ(la.identifierName, lb.identifierName);
        EXPECT_EQ(la.constantName, lb.constantName);
        EXPECT_EQ(la.tileset.path, lb.tileset.path);
        EXPECT_EQ(la.tileset.tileCount, lb.tileset.tileCount);
        EXPECT_EQ(la.firstVisible, lb.firstVisible);
        EXPECT_EQ(la.firstCollidable, lb.firstCollidable);
        EXPECT_EQ(la.matrix.width, lb.matrix.width);
        EXPECT_EQ(la.matrix.height, lb.matrix.height);
        EXPECT_EQ(la.matrix.array, lb.matrix.array);
        EXPECT_EQ(la.hidden, lb.hidden);
        EXPECT_EQ(la.isMain, lb.isMain);
        EXPECT_EQ(la.pxOffsetX, lb.pxOffsetX);
        EXPECT_EQ(la.pxOffsetY, lb.pxOffsetY);
        EXPECT_EQ(la.scrollFactorX, lb.scrollFactorX);
        EXPECT_EQ(la.scrollFactorY, lb.scrollFactorY);
        EXPECT_TRUE(la.terrains == lb.terrains);
        EXPECT_TRUE(la.terrainCells == lb.terrainCells);
        EXPECT_EQ(la.letGameAutoTile, lb.letGameAutoTile);
        ASSERT_EQ(la.spriteList.sprites.size(), lb.spriteList.sprites.size());
        for (auto sa = la.spriteList.sprites.begin(), sb = lb.spriteList.sprites.begin(); sa != la.spriteList.sprites.end();
             ++sa, ++sb) {
            // Compares the positions of the sprites' types, not the type pointers themselves.
            EXPECT_EQ(typeIndex(typesA, sa->type), typeIndex(typesB, sb->type));
            EXPECT_EQ(sa->properties, sb->properties);
            EXPECT_EQ(sa->pxX, sb->pxX);
            EXPECT_EQ(sa->pxY, sb->pxY);
        }
    }
    EXPECT_EQ(a.importExport.csvDirPath, b.importExport.csvDirPath);
    EXPECT_EQ(a.importExport.as3DirPath, b.importExport.as3DirPath);
    EXPECT_EQ(a.importExport.package, b.importExport.package);
    EXPECT_EQ(a.importExport.useBaseClass, b.importExport.useBaseClass);
    EXPECT_EQ(a.importExport.baseClassName, b.importExport.baseClassName);
    EXPECT_EQ(a.importExport.csvFilenameFormat, b.importExport.csvFilenameFormat);
    EXPECT_EQ(a.importExport.as3FilenameFormat, b.importExport.as3FilenameFormat);
    EXPECT_EQ(a.importExport.haxeDirPath, b.importExport.haxeDirPath);
    EXPECT_EQ(a.importExport.haxePackage, b.importExport.haxePackage);
    EXPECT_EQ(a.importExport.haxeGameDirPath, b.importExport.haxeGameDirPath);
    EXPECT_EQ(a.importExport.haxeEmbedTileData, b.importExport.haxeEmbedTileData);
    EXPECT_EQ(a.customCode, b.customCode);
    EXPECT_EQ(a.customValues, b.customValues);
    EXPECT_EQ(a.uidCounter, b.uidCounter);
    // What the images make of the document.
    EXPECT_EQ(a.spriteTypeList.stripWidth, b.spriteTypeList.stripWidth);
    EXPECT_EQ(a.spriteTypeList.stripHeight, b.spriteTypeList.stripHeight);
    EXPECT_EQ(a.layerList.minPxX, b.layerList.minPxX);
    EXPECT_EQ(a.layerList.minPxY, b.layerList.minPxY);
    EXPECT_EQ(a.layerList.pxWidth, b.layerList.pxWidth);
    EXPECT_EQ(a.layerList.pxHeight, b.layerList.pxHeight);
}

// The messages of a map that was read but refused.
inline std::vector<std::wstring> loadErrors(const std::wstring& path, const std::wstring& reason)
{
    // The exact messages tests expect for a refused map. The first differs from valueErrors' only
    // in where its line breaks fall, so each must stay as written.
    return {L"There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover an older "
            L"version or you can at least reimport the layers' CSVs in the Import/Export tab or\nyou can edit the .yarb "
            L"(is XML) and change all '4294967295' to '-1'\n\n",
            L"Error loading Yarb map from path: " + path + L"\n" + reason};
}

// The messages of a map holding a value that does not fit its field.
inline std::vector<std::wstring> valueErrors(const std::wstring& path, const std::wstring& element)
{
    // The second message names the element whose value did not fit, rather than giving a reason.
    return {L"There's been an error loading but don't panic!\nYou can try to load the .bak file, and recover an older "
            L"version or\nyou can at least reimport the layers' CSVs in the Import/Export tab or\nyou can edit the "
            L".yarb (is XML) and change all '4294967295' to '-1'\n\n",
            L"Exception loading Yarb map from path: " + path + L" -- the value of <" + element +
                L"> is not a number its field can hold"};
}
