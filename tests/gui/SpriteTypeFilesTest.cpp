// Export and import of sprite-type files from the "Sprites" page.
#include "PropertiesTest.h"

namespace {

// Index passed to showPage to open the Sprites page, which holds the type list and the import and
// export buttons.
constexpr size_t spritesPage = 7;
// File filter expected in both the export and the import file request.
const wxString typeFileWildcard = "Yarb Sprite Type Files (*.yarbst)|*.yarbst|All files (*.*)|*.*";
// Exact text of the yes/no question asked before an import.
const wxString importQuestion =
    "Importing could lead to loss of sprites if no matches could be found for their type.\nIt's recommended to save "
    "the work before trying this.\nDo you agree to continue with this action?";

// A sprite-type file of types without images.
std::string typesFile(const std::vector<std::pair<std::string, std::string>>& types)
{
    // Builds the same XML that export writes, as the expected bytes of the first test show:
    // header, then the count taken from the number of types.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
        "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n"
        "<YarbSpriteTypes class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
        "\t<types class_id=\"1\" tracking_level=\"0\" version=\"0\">\n"
        "\t\t<count>" + std::to_string(types.size()) + "</count>\n\t\t<item_version>0</item_version>\n";
    // Only the first item carries the class_id, tracking and version attributes, for the item and
    // for its imgPath; later items carry just object_id "_i". Every type gets an empty path and
    // tile 0, so an import has no image to load.
    for (size_t i = 0; i < types.size(); ++i) {
        const bool first = i == 0;
        xml += first ? "\t\t<item class_id=\"2\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">\n"
                     : "\t\t<item object_id=\"_" + std::to_string(i) + "\">\n";
        xml += "\t\t\t<name>" + types[i].first + "</name>\n\t\t\t<createCode>" + types[i].second + "</createCode>\n";
        xml += first ? "\t\t\t<imgPath class_id=\"3\" tracking_level=\"0\" version=\"0\">\n" : "\t\t\t<imgPath>\n";
        xml += "\t\t\t\t<path></path>\n\t\t\t</imgPath>\n\t\t\t<tileIndex>0</tileIndex>\n\t\t</item>\n";
    }
    // An empty vector gives count 0 and no items, a file that holds no types.
    return xml + "\t</types>\n</YarbSpriteTypes>\n</boost_serialization>\n";
}

// Fixture on the properties frame's Sprites page, with the map's base directory set to the
// temporary folder.
class SpriteTypeFilesTest : public PropertiesTest {
protected:
    void SetUp() override
    {
        PropertiesTest::SetUp();
        // Set before any export or import: export writes image paths relative to it and import
        // turns them back into full paths in it.
        document().setBaseDirectory(dir.path());
        showPage(spritesPage);
    }
    SpriteType* addType(const std::wstring& name)
    {
        SpriteType* type = doc().spriteTypeList.addType();
        type->name = name;
        return type;
    }
    std::wstring file(const std::wstring& name, const std::string& bytes)
    {
        // Writes the bytes and hands back the full path, ready to import.
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }
    std::vector<std::wstring> typeNames()
    {
        // Names in the document's type list, in order.
        std::vector<std::wstring> names;
        for (const SpriteType& t : doc().spriteTypeList.types) names.push_back(t.name);
        return names;
    }
    std::vector<std::wstring> listNames()
    {
        // Names shown by the page's list control; comparing them with typeNames checks that the
        // page follows the document.
        std::vector<std::wstring> names;
        for (long i = 0; i < spritesTab().spriteTypeList->GetItemCount(); ++i)
            names.push_back(spritesTab().spriteTypeList->GetItemText(i).ToStdWstring());
        return names;
    }
    void import(const std::wstring& path)
    {
        // Yes is queued before the file because the question comes first; after a No no file is
        // requested at all.
        prompter().answerYes();
        prompter().answerFile(path);
        click(spritesTab().importSpriteTypesButton);
    }
    // Enemy and Coin, with sprites of both on two layers; Coin is selected.
    void enemiesAndCoins()
    {
        enemy = addType(L"Enemy");
        coin = addType(L"Coin");
        a = addLayer(L"a");
        b = addLayer(L"b");
        a->addSprite(enemy, 1, 1);
        // The Coin sprite on layer a gets value = 5, to show whether properties survive a
        // reattach.
        a->addSprite(coin, 2, 2)->properties[L"value"] = L"5";
        b->addSprite(coin, 4, 4);
        b->addSprite(enemy, 5, 5);
        document().setSelectedSpriteType(coin);
        // Shows another page and then the Sprites page again, so the list checked later is the one
        // shown after these types were added and Coin selected.
        showPage(0);
        showPage(spritesPage);
    }
    // Type name and x of every sprite, layer by layer.
    std::vector<std::pair<std::wstring, int>> sprites()
    {
        // The x positions 1, 2, 4 and 5 are enough to tell the four sprites apart.
        std::vector<std::pair<std::wstring, int>> all;
        for (const auto& layer : doc().layerList.layers)
            for (const Sprite& s : layer->spriteList.sprites) all.emplace_back(s.type->name, s.pxX);
        return all;
    }
    void expectUnchanged()
    {
        // Compares the type objects by address, not only by name, together with the list, the
        // selection, the first sprite of each layer and the total of four sprites.
        EXPECT_EQ(&doc().spriteTypeList.types.front(), enemy);
        EXPECT_EQ(&doc().spriteTypeList.types.back(), coin);
        EXPECT_EQ(typeNames(), (std::vector<std::wstring>{L"Enemy", L"Coin"}));
        EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Enemy", L"Coin"}));
        EXPECT_EQ(document().selectedSpriteType(), coin);
        EXPECT_EQ(a->spriteList.sprites.front().type, enemy);
        EXPECT_EQ(b->spriteList.sprites.front().type, coin);
        EXPECT_EQ(sprites().size(), 4u);
    }

    SpriteType* enemy = nullptr;
    SpriteType* coin = nullptr;
    Layer* a = nullptr;
    Layer* b = nullptr;
};

}  // namespace

TEST_F(SpriteTypeFilesTest, ExportWritesTheTypesWithPathsRelativeToTheMap)
{
    SpriteType* e = addType(L"Enemy");
    e->createCode = L"%OBJ% = new Enemy(%X%, %Y%, \"red\");";
    // Enemy gets a code with quotes and tile 1 of enemy.png in the map's folder.
    ASSERT_TRUE(e->loadFrom(1, tileset(L"enemy.png")));
    addType(L"Coin");
    const std::wstring out = dir.file(L"types.yarbst");

    // A cancelled file request writes nothing.
    prompter().cancelFile();
    click(spritesTab().exportSpriteTypesButton);
    EXPECT_FALSE(wxFileName::FileExists(out));

    prompter().answerFile(out);
    click(spritesTab().exportSpriteTypesButton);
    const Prompter::FileRequest& request = prompter().fileQuestions.back().request;
    EXPECT_EQ(request.message, "Select export file");
    EXPECT_EQ(request.wildcard, typeFileWildcard);
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.name, "filedlg");
    // In the map's folder, with the map's name.
    EXPECT_EQ(request.defaultDir, document().mapFolder());
    // The map's name with the type-file extension.
    EXPECT_EQ(request.defaultFile, "New map.yarbst");
    EXPECT_EQ(request.extension, "yarbst");
    // Quotes are written as &quot;, the image path relative to the map's folder, and Coin's empty
    // code and path as empty elements.
    EXPECT_EQ(readFileBytes(out),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
              "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n"
              "<YarbSpriteTypes class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
              "\t<types class_id=\"1\" tracking_level=\"0\" version=\"0\">\n"
              "\t\t<count>2</count>\n\t\t<item_version>0</item_version>\n"
              "\t\t<item class_id=\"2\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">\n"
              "\t\t\t<name>Enemy</name>\n"
              "\t\t\t<createCode>%OBJ% = new Enemy(%X%, %Y%, &quot;red&quot;);</createCode>\n"
              "\t\t\t<imgPath class_id=\"3\" tracking_level=\"0\" version=\"0\">\n"
              "\t\t\t\t<path>enemy.png</path>\n\t\t\t</imgPath>\n\t\t\t<tileIndex>1</tileIndex>\n\t\t</item>\n"
              "\t\t<item object_id=\"_1\">\n\t\t\t<name>Coin</name>\n\t\t\t<createCode></createCode>\n"
              "\t\t\t<imgPath>\n\t\t\t\t<path></path>\n\t\t\t</imgPath>\n\t\t\t<tileIndex>0</tileIndex>\n\t\t</item>\n"
              "\t</types>\n</YarbSpriteTypes>\n</boost_serialization>\n");
    EXPECT_TRUE(log.records.empty());

    // Another map of the same folder gets the same types back.
    app().newMap();
    document().setBaseDirectory(dir.path());
    import(out);
    EXPECT_EQ(typeNames(), (std::vector<std::wstring>{L"Enemy", L"Coin"}));
    const SpriteType& back = doc().spriteTypeList.types.front();
    EXPECT_EQ(back.createCode, L"%OBJ% = new Enemy(%X%, %Y%, \"red\");");
    EXPECT_EQ(back.imgPath.path, dir.file(L"enemy.png"));
    EXPECT_EQ(back.tileIndex, 1);
    EXPECT_EQ(sizeOf(back.image), wxSize(16, 16));
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Enemy", L"Coin"}));
    // A type without an image is valid: nothing to report.
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SpriteTypeFilesTest, AFailedExportIsReported)
{
    addType(L"Coin");
    // The folder does not exist, so saving fails; the error gives the path and the system's
    // reason.
    const std::wstring out = dir.file(L"no such folder/types.yarbst");
    prompter().answerFile(out);
    click(spritesTab().exportSpriteTypesButton);
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{L"Error saving Yarb Sprite Types at path: " + out + L"\nNo such file or directory"});
}

TEST_F(SpriteTypeFilesTest, ImportReattachesSpritesByNameAndDeletesTheOthers)
{
    enemiesAndCoins();
    import(file(L"coin-door.yarbst", typesFile({{"Coin", "new Coin()"}, {"Door", "new Door()"}})));
    ASSERT_EQ(prompter().yesNoQuestions.size(), 1u);
    EXPECT_EQ(prompter().yesNoQuestions[0].message, importQuestion);
    // The question's default answer is No.
    EXPECT_FALSE(prompter().yesNoQuestions[0].defaultYes);
    const Prompter::FileRequest& request = prompter().fileQuestions.back().request;
    EXPECT_EQ(request.message, "Select import file");
    EXPECT_EQ(request.wildcard, typeFileWildcard);
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.name, "filedlg");

    // The imported types replace the old ones, in the file's order.
    EXPECT_EQ(typeNames(), (std::vector<std::wstring>{L"Coin", L"Door"}));
    const SpriteType* newCoin = &doc().spriteTypeList.types.front();
    EXPECT_EQ(newCoin->createCode, L"new Coin()");
    // The Coin sprites at x 2 and 4 move to the new Coin, keeping position and properties; the
    // Enemy sprites at 1 and 5 are deleted, as the file has no Enemy.
    EXPECT_EQ(sprites(), (std::vector<std::pair<std::wstring, int>>{{L"Coin", 2}, {L"Coin", 4}}));
    EXPECT_EQ(a->spriteList.sprites.front().type, newCoin);
    EXPECT_EQ(a->spriteList.sprites.front().pxY, 2);
    EXPECT_EQ(a->spriteList.sprites.front().properties, (PropertyMap{{L"value", L"5"}}));
    EXPECT_EQ(b->spriteList.sprites.front().type, newCoin);
    // The selected type is cleared, and the list selects nothing.
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Coin", L"Door"}));
    EXPECT_EQ(spritesTab().spriteTypeList->GetSelectedItemCount(), 0);
    EXPECT_TRUE(log.records.empty());  // types without an image are valid
}

TEST_F(SpriteTypeFilesTest, UndoOfAnImportGivesBackTheTypesTheirSpritesAndTheList)
{
    enemiesAndCoins();
    // Marked saved and snapshotted, so undo can be checked byte for byte and against the modified
    // flag.
    document().markSaved();
    const std::string before = savedMap();
    import(file(L"coin-door.yarbst", typesFile({{"Coin", "new Coin()"}, {"Door", "new Door()"}})));
    const std::string after = savedMap();
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Coin", L"Door"}));

    // One undo restores the saved map exactly, the unmodified state, the same type objects and
    // Coin, item 1, selected in the list.
    undo();
    EXPECT_EQ(savedMap(), before);
    EXPECT_FALSE(document().isModified());
    expectUnchanged();  // the very same type objects, the sprites on them, Coin selected in the list
    EXPECT_EQ(spritesTab().spriteTypeList->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    // Redo yields the same saved map as right after the import.
    redo();
    EXPECT_EQ(savedMap(), after);
    EXPECT_EQ(listNames(), (std::vector<std::wstring>{L"Coin", L"Door"}));
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    EXPECT_EQ(sprites(), (std::vector<std::pair<std::wstring, int>>{{L"Coin", 2}, {L"Coin", 4}}));
}

TEST_F(SpriteTypeFilesTest, SpritesGoToTheLastTypeOfTheirNameAndMatchingIsExact)
{
    enemiesAndCoins();
    import(file(L"coins.yarbst", typesFile({{"Coin", "first"}, {"enemy", ""}, {"Coin", "second"}, {"Enemy", ""}})));
    const SpriteType* second = &*std::next(doc().spriteTypeList.types.begin(), 2);
    // Coin sprites take the third type, the last named Coin, whose code is "second".
    EXPECT_EQ(second->createCode, L"second");
    EXPECT_EQ(a->spriteList.sprites.size(), 2u);  // all matched
    EXPECT_EQ(std::next(a->spriteList.sprites.begin())->type, second);
    EXPECT_EQ(b->spriteList.sprites.front().type, second);
    // Enemy sprites take the last type, "Enemy", not "enemy": names must match exactly, case
    // included, and no sprite is deleted.
    EXPECT_EQ(a->spriteList.sprites.front().type, &doc().spriteTypeList.types.back());
}

TEST_F(SpriteTypeFilesTest, NoOrCancelChangesNothing)
{
    enemiesAndCoins();
    // After No, no file is requested and nothing changes.
    prompter().answerNo();
    click(spritesTab().importSpriteTypesButton);
    EXPECT_TRUE(prompter().fileQuestions.empty());
    expectUnchanged();

    // Yes, then a cancelled file request: nothing changes and nothing is logged.
    prompter().answerYes();
    prompter().cancelFile();
    click(spritesTab().importSpriteTypesButton);
    expectUnchanged();
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SpriteTypeFilesTest, AFileThatCannotBeReadChangesNothing)
{
    enemiesAndCoins();
    std::string truncated = typesFile({{"Coin", ""}, {"Door", ""}});
    // Ends 10 characters into the second item's opening tag, so the file stops mid-element.
    truncated.resize(truncated.find("<item object_id=\"_1\">") + 10);
    std::string huge = typesFile({{"Coin", ""}});
    // "<tileIndex>0" is 12 characters, replaced by an 11-digit value.
    huge.replace(huge.find("<tileIndex>0"), 12, "<tileIndex>99999999999");
    std::string wrongRoot = typesFile({{"Coin", ""}});
    // "<YarbSpriteTypes" is 16 characters; only the opening root tag becomes "<YarbMap".
    wrongRoot.replace(wrongRoot.find("<YarbSpriteTypes"), 16, "<YarbMap");

    const std::wstring error = L"Error loading Yarb Sprite Types at path: ";
    const struct {
        std::wstring path;
        std::wstring message;  // the last error
    } cases[] = {
        {dir.file(L"missing.yarbst"), error + dir.file(L"missing.yarbst") + L"\nNo such file or directory"},
        {file(L"root.yarbst", wrongRoot), error + dir.file(L"root.yarbst") + L"\nThe file is not a Yarb sprite-type file"},
        {file(L"empty.yarbst", ""), error + dir.file(L"empty.yarbst") + L"\nThe file is empty"},
        {file(L"truncated.yarbst", truncated), error + dir.file(L"truncated.yarbst") + L"\nThe file is cut short"},
        {file(L"huge.yarbst", huge), L"Exception loading Yarb Sprite Types from path: " + dir.file(L"huge.yarbst") +
                                         L" -- the value of <tileIndex> is not a number its field can hold"},
    };
    // For each case the log is cleared, the import runs, the last error is checked and the
    // document, list and selection must be exactly as before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        import(c.path);
        ASSERT_FALSE(log.errors().empty());
        EXPECT_EQ(log.errors().back(), c.message);
        expectUnchanged();
    }
}

TEST_F(SpriteTypeFilesTest, AFileWithoutTypesDeletesEverySprite)
{
    enemiesAndCoins();
    import(file(L"none.yarbst", typesFile({})));
    EXPECT_TRUE(doc().spriteTypeList.types.empty());
    EXPECT_TRUE(sprites().empty());
    EXPECT_EQ(spritesTab().spriteTypeList->GetItemCount(), 0);
    EXPECT_EQ(document().selectedSpriteType(), nullptr);
    EXPECT_TRUE(log.records.empty());
}
