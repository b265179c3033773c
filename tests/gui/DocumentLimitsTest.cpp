// What the editor creates stays within what one document may hold: a size, a new layer or an
// import that would pass it is refused with the budget's message before anything is asked or
// changed.
#include "PropertiesTest.h"

namespace {

using Rows = std::vector<std::wstring>;

class DocumentLimitsTest : public PropertiesTest {
protected:
    static std::wstring tooLarge(const std::wstring& what, uint64_t cells)
    {
        return what + L" is too large: the map's layers would hold " + std::to_wstring(cells) + L" cells, " +
               std::to_wstring(cells - 67108864) + L" more than the 67108864 one map may hold.";
    }
};

}  // namespace

TEST_F(DocumentLimitsTest, SizesTheDocumentCannotHoldAreRefusedBeforeAnythingIsAsked)
{
    const std::wstring tiles = tileset(L"tiles.png");
    Layer* walls = addLayer(L"walls", 40, 20, tiles);
    addLayer(L"sky", 1000, 1000);  // the other layers count too
    refreshWith(walls);

    // Layer options: 8100 x 8200 cells fit alone, not beside the sky's million.
    showPage(3);
    optionsTab().lyrOptNameText->SetValue("renamed");
    setSpin(optionsTab().lyrOptWidthSpin, 8100);
    setSpin(optionsTab().lyrOptHeightSpin, 8200);
    click(optionsTab().lyrOptApplyButton);
    EXPECT_EQ(log.warnings(), Rows{tooLarge(L"Layer \"walls\" of 8100 x 8200 cells", 67420000)});
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    EXPECT_EQ(walls->name, L"walls");
    EXPECT_EQ(walls->matrix.width, 40u);
    EXPECT_EQ(undoableSteps(), 0u);

    // The Map tab: a base size no layer could have.
    log.clear();
    showPage(1);
    setSpin(mapTab().mapBaseWidthSpin, 10000);
    setSpin(mapTab().mapBaseHeightSpin, 10000);
    click(mapTab().mapApplyButton);
    EXPECT_EQ(log.warnings(), Rows{tooLarge(L"A layer of the base size, 10000 x 10000 cells,", 100000000)});
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    EXPECT_EQ(doc().map.baseWidth, 20);

    // A new layer of a base size read from a file.
    log.clear();
    doc().map.baseTileset.set(tiles);
    doc().map.baseWidth = 8100;
    doc().map.baseHeight = 8200;
    showPage(2);
    click(layersTab().lyrAddButton);
    EXPECT_EQ(log.warnings(), Rows{tooLarge(L"Layer \"New layer\" of 8100 x 8200 cells", 67420800)});
    EXPECT_EQ(doc().layerList.size(), 2u);
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(DocumentLimitsTest, ACsvImportTheDocumentCannotHoldChangesNothing)
{
    const std::wstring tiles = tileset(L"t.png");
    doc().map.baseTileset.set(tiles);
    Layer* ground = addLayer(L"ground", 2, 2, tiles);
    refreshWith(ground);
    showPage(6);
    std::string text;
    for (int i = 0; i < 9000; ++i) text += i ? ",1" : "1";
    text += std::string(9000, '\n');
    const std::wstring path = dir.file(L"long.csv");
    writeFileBytes(path, text);
    // Into the current layer its own cells go; beside it they stay.
    for (const auto& [button, cells] : {std::make_pair(exportTab().importCsvButton, uint64_t(81000000)),
                                        std::make_pair(exportTab().importCsvAsNewButton, uint64_t(81000004))}) {
        log.clear();
        prompter().answerFile(path);
        click(button);
        ASSERT_FALSE(log.warnings().empty());
        EXPECT_EQ(log.warnings().back(), tooLarge(L"The CSV file " + path + L", of 9000 x 9000 cells,", cells));
        EXPECT_TRUE(log.messages().empty());
        EXPECT_EQ(ground->matrix.width, 2u);
        EXPECT_EQ(doc().layerList.size(), 1u);
        EXPECT_EQ(undoableSteps(), 0u);
    }
}
