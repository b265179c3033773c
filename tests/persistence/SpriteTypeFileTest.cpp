// Sprite-type files and putting their types in a document.
#include <gtest/gtest.h>

#include "history/ReplaceSpriteTypes.h"
#include "model/DocumentChoices.h"
#include "persistence/MapFileFixture.h"
#include "persistence/SpriteTypeFile.h"
#include "persistence/XmlArchive.h"

using xmlarchive::serialization::loadXML;
using xmlarchive::serialization::saveXML;

TEST_F(MapFileTest, SpriteTypeFileIsReadAndWrittenByteForByte)
{
    writeImages();
    SpriteTypeList types;
    // dir.path() is the folder that relative image paths in the type file are resolved against.
    ASSERT_TRUE(loadXML("YarbSpriteTypes", copyFixture(L"types.yarbst"), types, dir.path()));
    ASSERT_EQ(types.types.size(), 3u);
    const SpriteType& door = *std::next(types.types.begin());
    EXPECT_EQ(types.types.front().createCode, L"new Coin(x, y, \"gold\")");
    EXPECT_EQ(types.types.front().imgPath.path, dir.file(L"gfx/pièce.png"));
    EXPECT_EQ(door.name, L"Door");
    EXPECT_EQ(door.tileIndex, 2);
    EXPECT_EQ(sizeOf(door.image), wxSize(16, 16));
    EXPECT_EQ(types.stripWidth, 20 + 16 + 1);
    // The third type has no image path, and that does not count as an error.
    EXPECT_TRUE(log.records.empty());  // the third has no image, which is no problem

    const std::wstring out = dir.file(L"out.yarbst");
    ASSERT_TRUE(saveXML("YarbSpriteTypes", out, types, dir.path()));
    EXPECT_EQ(readFileBytes(out), fixtureBytes(L"types.yarbst"));
    // Exports make no backup.
    ASSERT_TRUE(saveXML("YarbSpriteTypes", out, types, dir.path()));
    EXPECT_FALSE(wxFileName::FileExists(out + L".bak"));
}

TEST_F(MapFileTest, ExportedTypesImportIntoAnotherMapOfTheSameFolder)
{
    writeImages();
    SpriteType* enemy = doc().spriteTypeList.addType();
    enemy->name = L"Enemy";
    enemy->createCode = L"new Enemy(x, y)";
    ASSERT_TRUE(enemy->loadFrom(1, dir.file(L"gfx/enemy.png")));
    SpriteType* coin = doc().spriteTypeList.addType();
    coin->name = L"Coin";
    ASSERT_TRUE(coin->loadFrom(-1, dir.file(L"gfx/pièce.png")));
    const std::wstring path = dir.file(L"types.yarbst");
    ASSERT_TRUE(saveXML("YarbSpriteTypes", path, doc().spriteTypeList, dir.path()));

    YarbMap other;
    SpriteTypeList imported;
    ASSERT_TRUE(loadXML("YarbSpriteTypes", path, imported, dir.path()));
    DocumentChoices choices;
    // replaceSpriteTypes moves the imported types into the target map, which leaves the imported
    // list empty.
    replaceSpriteTypes(other, imported, choices);
    ASSERT_EQ(other.spriteTypeList.types.size(), 2u);
    EXPECT_EQ(other.spriteTypeList.types.front().name, L"Enemy");
    EXPECT_EQ(other.spriteTypeList.types.front().createCode, L"new Enemy(x, y)");
    EXPECT_EQ(other.spriteTypeList.types.front().tileIndex, 1);
    EXPECT_EQ(other.spriteTypeList.types.back().tileIndex, -1);
    EXPECT_EQ(other.spriteTypeList.stripWidth, 36);
    EXPECT_TRUE(imported.types.empty());
}

TEST_F(MapFileTest, ImportedTypesTakeOverTheSpritesByName)
{
    writeImages();
    SpriteType* enemy = doc().spriteTypeList.addType();
    enemy->name = L"Enemy";
    SpriteType* coin = doc().spriteTypeList.addType();
    coin->name = L"Coin";
    Layer* a = doc().layerList.addLayer();
    Layer* b = doc().layerList.addLayer();
    a->addSprite(enemy, 1, 1);
    a->addSprite(coin, 2, 2)->properties[L"value"] = L"5";
    a->addSprite(enemy, 3, 3);
    b->addSprite(coin, 4, 4);
    DocumentChoices choices;
    choices.selectedSpriteType = coin;

    SpriteTypeList imported;
    ASSERT_TRUE(loadXML("YarbSpriteTypes", copyFixture(L"types.yarbst"), imported, dir.path()));
    // The imported file has no Enemy type, so Enemy sprites are removed. It names two Coin types,
    // and the sprites of the old Coin move to the last type with that name, keeping their position
    // and properties.
    replaceSpriteTypes(doc(), imported, choices);

    const auto& types = doc().spriteTypeList.types;
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types.front().name, L"Coin");
    const SpriteType* lastCoin = &types.back();
    EXPECT_EQ(lastCoin->createCode, L"new BigCoin(x, y)");
    ASSERT_EQ(a->spriteList.sprites.size(), 1u);
    EXPECT_EQ(a->spriteList.sprites.front().type, lastCoin);
    EXPECT_EQ(a->spriteList.sprites.front().pxX, 2);
    EXPECT_EQ(a->spriteList.sprites.front().properties, (PropertyMap{{L"value", L"5"}}));
    ASSERT_EQ(b->spriteList.sprites.size(), 1u);
    EXPECT_EQ(b->spriteList.sprites.front().type, lastCoin);
    // The selected type no longer exists after the replacement, so the selection is cleared rather
    // than left pointing at a destroyed type.
    EXPECT_EQ(choices.selectedSpriteType, nullptr);
}

TEST_F(MapFileTest, FailedTypeImportChangesNothing)
{
    SpriteType* coin = doc().spriteTypeList.addType();
    coin->name = L"Coin";
    doc().layerList.addLayer()->addSprite(coin, 0, 0);
    SpriteTypeList imported;
    // This marker type shows whether a failed read changed the target list.
    imported.addType()->name = L"Untouched";
    // A map is not a sprite-type file; a missing file cannot be opened.
    EXPECT_FALSE(loadXML("YarbSpriteTypes", copyFixture(L"current.yarb"), imported, dir.path()));
    EXPECT_FALSE(loadXML("YarbSpriteTypes", dir.file(L"none.yarbst"), imported, dir.path()));
    ASSERT_EQ(imported.types.size(), 1u);
    EXPECT_EQ(imported.types.front().name, L"Untouched");
    EXPECT_EQ(doc().layerList.front()->spriteList.sprites.front().type, coin);
    // The mismatch in the root element is reported in the diagnostics.
    EXPECT_NE(diagnostics().find("expected element <YarbSpriteTypes> but found <YarbMap>"), std::string::npos);
}

TEST_F(MapFileTest, EmptyTypeListExportsZeroItemsAndImportingItRemovesEverySprite)
{
    SpriteType* coin = doc().spriteTypeList.addType();
    coin->name = L"Coin";
    doc().layerList.addLayer()->addSprite(coin, 0, 0);
    const std::wstring path = dir.file(L"empty.yarbst");
    ASSERT_TRUE(saveXML("YarbSpriteTypes", path, SpriteTypeList(), dir.path()));
    // An empty list still writes a types element, with a count of 0 items.
    EXPECT_NE(readFileBytes(path).find("<types class_id=\"1\" tracking_level=\"0\" version=\"0\">\n\t\t<count>0</count>"),
              std::string::npos);
    SpriteTypeList imported;
    ASSERT_TRUE(loadXML("YarbSpriteTypes", path, imported, dir.path()));
    DocumentChoices choices;
    replaceSpriteTypes(doc(), imported, choices);
    EXPECT_TRUE(doc().spriteTypeList.types.empty());
    // No sprite's type name matches any imported type, so every sprite is removed.
    EXPECT_TRUE(doc().layerList.front()->spriteList.sprites.empty());
}

TEST_F(MapFileTest, FailedTypeFilesNameTheReason)
{
    const std::string types = fixtureBytes(L"types.yarbst");
    const auto write = [&](const wchar_t* name, const std::string& bytes) {
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    };
    std::string huge = types;
    // 13 is the length of "<tileIndex>2<". The value 99999999999 exceeds any 32-bit integer.
    huge.replace(huge.find("<tileIndex>2<"), 13, "<tileIndex>99999999999<");
    const std::wstring loading = L"Error loading Yarb Sprite Types at path: ";
    // Each case gives a path and the last error it must log. The cut file ends inside the Door
    // type's name element, eight characters after "<name>" starts.
    const struct {
        std::wstring path;
        std::wstring error;
    } cases[] = {
        {dir.file(L"none.yarbst"), loading + dir.file(L"none.yarbst") + L"\nNo such file or directory"},
        {copyFixture(L"current.yarb"), loading + dir.file(L"current.yarb") + L"\nThe file is not a Yarb sprite-type file"},
        {write(L"empty.yarbst", ""), loading + dir.file(L"empty.yarbst") + L"\nThe file is empty"},
        {write(L"cut.yarbst", types.substr(0, types.find("<name>Door") + 8)),
         loading + dir.file(L"cut.yarbst") + L"\nThe file is cut short"},
        {write(L"huge.yarbst", huge), L"Exception loading Yarb Sprite Types from path: " + dir.file(L"huge.yarbst") +
                                          L" -- the value of <tileIndex> is not a number its field can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.path).utf8_string());
        SpriteTypeList imported;
        // The marker type must survive every failed import, which shows the target list is left as
        // it was.
        imported.addType()->name = L"Untouched";
        log.clear();
        EXPECT_FALSE(importSpriteTypes(c.path, imported, dir.path()));
        ASSERT_FALSE(log.errors().empty());
        EXPECT_EQ(log.errors().back(), c.error);
        ASSERT_EQ(imported.types.size(), 1u);
        EXPECT_EQ(imported.types.front().name, L"Untouched");
    }

    log.clear();
    // The folder "no folder" does not exist, so the export cannot create its file.
    const std::wstring out = dir.file(L"no folder/types.yarbst");
    EXPECT_FALSE(exportSpriteTypes(out, SpriteTypeList(), dir.path()));
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error saving Yarb Sprite Types at path: " + out +
                                                      L"\nNo such file or directory"});
}

// A sprite-type file exported next to another map: its images are found beside it when the
// importing map's folder does not have them.
TEST_F(MapFileTest, TypeImagesAreLookedForBesideTheTypeFile)
{
    TempDir other;
    wxFileName::Mkdir(other.file(L"gfx"));
    writeStripPng(other.file(L"gfx/pièce.png"), 20, 30);  // only beside the type file
    // The type file's folder has both images, but the map's folder will hold only enemy.png.
    writeStripPng(other.file(L"gfx/enemy.png"), 48, 16);
    writeFileBytes(other.file(L"types.yarbst"), fixtureBytes(L"types.yarbst"));
    wxFileName::Mkdir(dir.file(L"gfx"));
    // This 64-pixel-wide image in the map's folder takes priority over the 48-pixel one beside the
    // type file.
    writeStripPng(dir.file(L"gfx/enemy.png"), 64, 16);  // the map's own wins

    SpriteTypeList imported;
    ASSERT_TRUE(importSpriteTypes(other.file(L"types.yarbst"), imported, dir.path()));
    const SpriteType& coin = imported.types.front();
    EXPECT_EQ(coin.imgPath.path, other.file(L"gfx/pièce.png"));
    EXPECT_EQ(sizeOf(coin.image), wxSize(20, 30));
    const SpriteType& door = *std::next(imported.types.begin());
    // Door's image path resolves against the map's folder because that copy exists.
    EXPECT_EQ(door.imgPath.path, dir.file(L"gfx/enemy.png"));
    EXPECT_EQ(door.tileIndex, 2);
    // The type without an image is valid: nothing is reported.
    EXPECT_TRUE(log.records.empty());

    // Found nowhere: one error, naming the path against the map's folder.
    wxRemoveFile(other.file(L"gfx/pièce.png"));
    log.clear();
    SpriteTypeList again;
    ASSERT_TRUE(importSpriteTypes(other.file(L"types.yarbst"), again, dir.path()));
    // When the image is found in neither folder, the error and the kept path both name the
    // location relative to the map's folder.
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading sprite image at path: " + dir.file(L"gfx/pièce.png")});
    EXPECT_EQ(again.types.front().imgPath.path, dir.file(L"gfx/pièce.png"));
}
