#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "RunExport.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

// A project folder for yarb-export: maps/level.yarb ("level one") with the layers "back" (a
// tile and an Enemy sprite with a health value) and "front", gfx/tiles.png, and empty out/csv
// and out/as3 folders the map exports to, stored relative to the map.
class ProjectFolderTest : public StateTest {
protected:
    TempDir root;
    std::wstring mapFile() const { return root.file(L"maps/level.yarb"); }

    // Makes the folder and the test's map, with `createCode` as the enemy's creation code, and
    // saves the map as maps/level.yarb.
    void makeProject(const std::wstring& createCode = std::wstring())
    {
        for (const wchar_t* d : {L"maps", L"gfx", L"out/csv", L"out/as3"})
            wxFileName::Mkdir(root.file(d), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        writeStripPng(root.file(L"gfx/tiles.png"), 64, 16);
        YarbMap& d = doc();
        d.map.name = L"level one";
        d.map.updateNames();
        d.map.baseTileset.set(root.file(L"gfx/tiles.png"));
        d.importExport.csvDirPath.set(root.file(L"out/csv"));
        d.importExport.as3DirPath.set(root.file(L"out/as3"));
        SpriteType* enemy = d.spriteTypeList.addType();
        enemy->name = L"Enemy";
        enemy->createCode = createCode;
        ASSERT_TRUE(enemy->loadFrom(0, root.file(L"gfx/tiles.png")));
        Layer* back = d.layerList.addLayer();
        back->rename(L"back");
        back->matrix.at(3, 2).tile = 2;
        back->addSprite(enemy, 16, 32)->properties[L"health"] = L"3";
        d.layerList.addLayer()->rename(L"front");
        ASSERT_TRUE(saveMap(d, mapFile()));
    }

    ExportRun run(const std::vector<std::string>& args) { return runExport(args, root.path()); }
};
