// Writing Tiled maps: the layout Tiled expects, what cannot be written, and safe replacement.
#include <gtest/gtest.h>

#include <wx/dir.h>

#include "RichMap.h"
#include "interop/TmxReader.h"
#include "interop/TmxWriter.h"
#include "persistence/YarbMapFile.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

namespace {

// Every test gets its own temporary folder with gfx/ground.png, a 48x16 strip that the written
// tileset shows as three 16 px tiles.
class TmxWriterTest : public StateTest {
protected:
    TempDir dir;

    void SetUp() override
    {
        StateTest::SetUp();
        wxFileName::Mkdir(dir.file(L"gfx"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        writeStripPng(dir.file(L"gfx/ground.png"), 48, 16);
    }

    // EXPECT rather than ASSERT, so a failed tileset load is recorded and the layer is still
    // returned. The reference stays valid as more layers are added, since the list holds
    // unique_ptrs.
    Layer& addLayer(const std::wstring& name, uint32_t w, uint32_t h)
    {
        auto layer = std::make_unique<Layer>(w, h);
        layer->name = name;
        EXPECT_TRUE(layer->tileset.loadFrom(dir.file(L"gfx/ground.png")));
        doc().layerList.layers.push_back(std::move(layer));
        return *doc().layerList.layers.back();
    }
};

// Compared byte for byte. From the expected text: main is written as layer 1 though added second,
// so layers go out from last to first. Tile numbers gain the firstgid of 1 (tile 2 becomes gid 3).
// The 2x1 top layer is padded to the 3x2 map, with its own size kept in yarb.width/height. Scroll
// factors 5 and 150 become parallax 0.05 and 1.5. The sprite at y = -5 is written at y = 11, i.e.
// -5 + 16.
TEST_F(TmxWriterTest, WritesTheLayoutTiledWrites)
{
    SpriteType* bat = doc().spriteTypeList.addType();
    bat->name = L"Bat";
    bat->createCode = L"%OBJ% = new Bat(%X%, %Y%);\n// flies";
    ASSERT_TRUE(bat->loadFrom(1, dir.file(L"gfx/ground.png")));
    Layer& top = addLayer(L"top & <front>", 2, 1);
    top.matrix.at(0, 0).tile = 2;
    top.hidden = true;
    top.pxOffsetX = -8;
    top.scrollFactorX = 5;
    top.scrollFactorY = 150;
    top.addSprite(bat, 4, -5)->properties[L"speed"] = L"2";
    Layer& main = addLayer(L"main", 3, 2);
    main.isMain = true;
    main.matrix.at(1, 0).tile = 1;
    main.matrix.at(2, 1).tile = 2;

    // The file is read back from dir/level.tmx, so the maps/.. part must leave no trace in the
    // path or in the relative image paths.
    ASSERT_TRUE(writeTmx(doc(), dir.file(L"maps/../level.tmx")));
    // Not even a status line: a map with no unwritable data logs nothing.
    EXPECT_TRUE(log.records.empty());
    const std::string expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="16" tileheight="16" infinite="0" backgroundcolor="#ffffff" nextlayerid="4" nextobjectid="2">
 <properties>
  <property name="yarb.baseHeight" type="int" value="10" />
  <property name="yarb.baseTileset" type="file" value="" />
  <property name="yarb.baseWidth" type="int" value="20" />
  <property name="yarb.customCode" value="" />
  <property name="yarb.export.as3Dir" type="file" value="" />
  <property name="yarb.export.as3FilenameFormat" value="" />
  <property name="yarb.export.baseClassName" value="MapBase" />
  <property name="yarb.export.csvDir" type="file" value="" />
  <property name="yarb.export.csvFilenameFormat" value="" />
  <property name="yarb.export.package" value="" />
  <property name="yarb.export.useBaseClass" type="bool" value="true" />
  <property name="yarb.fillCounter" type="int" value="1" />
  <property name="yarb.name" value="New map" />
  <property name="yarb.screenHeight" type="int" value="240" />
  <property name="yarb.screenWidth" type="int" value="320" />
  <property name="yarb.type.0.createCode">%OBJ% = new Bat(%X%, %Y%);
// flies</property>
  <property name="yarb.type.0.frame" type="int" value="1" />
  <property name="yarb.type.0.image" type="file" value="gfx/ground.png" />
  <property name="yarb.type.0.name" value="Bat" />
 </properties>
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16" tilecount="3" columns="3">
  <image source="gfx/ground.png" width="48" height="16" />
 </tileset>
 <layer id="1" name="main" width="3" height="2">
  <properties>
   <property name="yarb.firstCollidable" type="int" value="1" />
   <property name="yarb.firstVisible" type="int" value="1" />
   <property name="yarb.height" type="int" value="2" />
   <property name="yarb.main" type="bool" value="true" />
   <property name="yarb.tileset" type="file" value="gfx/ground.png" />
   <property name="yarb.width" type="int" value="3" />
  </properties>
  <data encoding="csv">
0,2,0,
0,0,3
</data>
 </layer>
 <layer id="2" name="top &amp; &lt;front>" width="3" height="2" visible="0" offsetx="-8" parallaxx="0.05" parallaxy="1.5">
  <properties>
   <property name="yarb.firstCollidable" type="int" value="1" />
   <property name="yarb.firstVisible" type="int" value="1" />
   <property name="yarb.height" type="int" value="1" />
   <property name="yarb.main" type="bool" value="false" />
   <property name="yarb.tileset" type="file" value="gfx/ground.png" />
   <property name="yarb.width" type="int" value="2" />
  </properties>
  <data encoding="csv">
3,0,0,
0,0,0
</data>
 </layer>
 <objectgroup id="3" name="top &amp; &lt;front>" visible="0">
  <object id="1" type="Bat" gid="2" x="4" y="11" width="16" height="16">
   <properties>
    <property name="speed" value="2" />
   </properties>
  </object>
 </objectgroup>
</map>
)";
    EXPECT_EQ(readFileBytes(dir.file(L"level.tmx")), expected);
}

// Three cells point past the strip's tiles 0 to 2 or into no tileset, and b's cells carry only
// bookkeeping. Warnings come one per layer, in write order, so "none" (written first) comes before
// "a" (written last).
TEST_F(TmxWriterTest, WhatATiledMapCannotHoldIsWrittenEmptyOrNamedInTheStatus)
{
    Layer& a = addLayer(L"a", 2, 1);
    a.matrix.at(0, 0).tile = 3;  // the strip has tiles 0 to 2
    a.matrix.at(1, 0).tile = 7;
    Layer& b = addLayer(L"b", 2, 1);
    b.matrix.at(0, 0).pattern = 4;
    b.matrix.at(1, 0).uid = 2;
    Layer& none = addLayer(L"none", 1, 1);
    none.tileset = TileSet();
    none.matrix.at(0, 0).tile = 1;

    ASSERT_TRUE(writeTmx(doc(), dir.file(L"level.tmx")));
    EXPECT_EQ(log.warnings(),
              (std::vector<std::wstring>{
                  L"Layer \"none\" has tile numbers that its tileset does not hold: they are written as empty cells.",
                  L"Layer \"a\" has tile numbers that its tileset does not hold: they are written as empty cells."}));
    // The editor's bookkeeping of cells is no problem of the tiles: one status line says it is left out.
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Exported the Tiled map " + dir.file(L"level.tmx") +
                                                      L" without the cells' patterns, fill ids and empty flags, which "
                                                      L"a Tiled map has no place for; the tiles are exact."});
    const std::string tmx = readFileBytes(dir.file(L"level.tmx"));
    EXPECT_NE(tmx.find("<layer id=\"3\" name=\"a\" width=\"2\" height=\"1\">"), std::string::npos);
    // Both out-of-range tiles of layer a become 0.
    EXPECT_NE(tmx.find("<data encoding=\"csv\">\n0,0\n</data>"), std::string::npos) << tmx;
}

// Writing over a folder and into a missing folder must both fail without touching the previous
// level.tmx; a later good write must leave only the map.
TEST_F(TmxWriterTest, AFailedWriteLeavesThePreviousFile)
{
    addLayer(L"a", 2, 2);
    writeFileBytes(dir.file(L"level.tmx"), "previous");
    wxFileName::Mkdir(dir.file(L"folder.tmx"), wxS_DIR_DEFAULT, 0);

    EXPECT_FALSE(writeTmx(doc(), dir.file(L"folder.tmx")));
    EXPECT_FALSE(writeTmx(doc(), dir.file(L"missing/level.tmx")));
    ASSERT_EQ(log.errors().size(), 2u);
    // rfind at position 0 tests that the message starts with this text; the system's reason after
    // the colon varies.
    EXPECT_EQ(log.errors()[0].rfind(L"Error opening path " + dir.file(L"folder.tmx") + L" to write a Tiled map to: ", 0),
              0u);
    EXPECT_TRUE(wxFileName::DirExists(dir.file(L"folder.tmx")));

    ASSERT_TRUE(writeTmx(doc(), dir.file(L"level.tmx")));
    EXPECT_EQ(readFileBytes(dir.file(L"level.tmx")).rfind("<?xml", 0), 0u);
    wxArrayString files;
    // Without wxDIR_DIRS only files directly in dir are listed, so neither gfx/ground.png nor the
    // folder.tmx folder counts.
    wxDir::GetAllFiles(dir.path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);  // no temporary file is left beside the map
}

// Values at the edges of their fields, and text that XML must escape, read back unchanged.
TEST_F(TmxWriterTest, ExtremeValuesComeBackUnchanged)
{
    // The round trip goes through the native format: the original map is saved, written as TMX,
    // read into a fresh map and saved again. Any field the TMX loses or changes makes the two
    // .yarb files differ.
    buildRichMap(doc(), dir.path());
    YarbMap& d = doc();
    d.map.name = L"Ünïcode \"map\" <&> \t tab";
    d.map.screenPxWidth = 4294967295u;
    d.uidCounter = 3000000000u;
    d.customCode = L"line one\r\nline two\rthree\n";
    d.customValues[L"a.b c"] = L"  spaced  ";
    Layer& front = *d.layerList.layers.front();
    front.firstVisible = 4294967295u;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    front.pxOffsetX = -2147483647 - 1;
    front.pxOffsetY = 2147483647;
    front.scrollFactorX = -5;
    front.scrollFactorY = 0;
    front.name = L"  leading and trailing  ";
    editingState().baseDirectory = dir.file(L"maps/");
    ASSERT_TRUE(saveMap(d, dir.file(L"maps/original.yarb")));

    ASSERT_TRUE(writeTmx(d, dir.file(L"level.tmx")));
    // Default-constructed, so every value in the copy comes from the TMX file.
    YarbMap copy;
    ASSERT_TRUE(readTmx(dir.file(L"level.tmx"), copy));
    ASSERT_TRUE(saveMap(copy, dir.file(L"maps/copy.yarb")));
    EXPECT_EQ(readFileBytes(dir.file(L"maps/copy.yarb")), readFileBytes(dir.file(L"maps/original.yarb")));
}

}  // namespace
