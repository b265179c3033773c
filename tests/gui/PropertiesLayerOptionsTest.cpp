/*
 * Checks the layer-options page: how it fills from the current layer, and what its Apply button
 * writes back to the layer, the layer list and the history. Tests edit the page's fields directly,
 * click Apply with an answer queued on the prompter, then read the layer, the log, the questions
 * asked and the rows of the layers list. Undo and redo are compared against the saved map text, so
 * a step must bring back every saved field. A file drop target on the page fills the tileset
 * picker, and parallax size suggestions are read from two labels after a UI update.
 */
#include "PropertiesTest.h"

#include <wx/dnd.h>

using Rows = std::vector<std::wstring>;

class PropertiesLayerOptionsTest : public PropertiesTest {
protected:
    // Page index passed to showPage.
    static constexpr size_t optionsPage = 3;

    // Cells numbered by position, so crops and moves show which cells stayed.
    static void number(Layer* layer)
    {
        // Each tile is numbered x + 100y, so (9, 4) holds 409 and (29, 9) holds 929, the values
        // the crop tests look for.
        for (uint32_t y = 0; y < layer->matrix.height; ++y)
            for (uint32_t x = 0; x < layer->matrix.width; ++x) layer->matrix.at(x, y).tile = x + 100 * y;
    }
    wxString suggestionTexts()
    {
        // The suggestion labels change only in a UI update, so one is run before reading them; two
        // empty labels read as "|".
        updateUI();
        return optionsTab().lyrOptWidthSuggestion->GetLabel() + "|" + optionsTab().lyrOptHeightSuggestion->GetLabel();
    }
};

TEST_F(PropertiesLayerOptionsTest, PageShowsTheCurrentLayer)
{
    refreshWith(nullptr);
    showPage(optionsPage);
    LayerOptionsPage& f = optionsTab();
    // Without a current layer, the fields that need a layer's tileset or size are disabled while
    // the name, offset and scroll fields stay enabled.
    for (wxWindow* w : std::initializer_list<wxWindow*>{f.lyrOptTilesetPicker, f.lyrOptFirstCollidableSpin,
                                                        f.lyrOptFirstVisibleSpin, f.lyrOptWidthSpin,
                                                        f.lyrOptHeightSpin, f.lyrOptMainCheck})
        EXPECT_FALSE(w->IsEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{f.lyrOptNameText, f.lyrOptOffsetXSpin, f.lyrOptScrollYSpin})
        EXPECT_TRUE(w->IsEnabled());

    const std::wstring tiles = tileset(L"tiles.png");
    Layer* layer = addLayer(L"walls", 12, 7, tiles);
    layer->firstCollidable = 3;
    layer->firstVisible = 2;
    layer->pxOffsetX = -40;
    layer->pxOffsetY = 8;
    layer->scrollFactorX = 50;
    layer->scrollFactorY = 0;
    layer->isMain = true;
    Layer* broken = addLayer(L"broken", 3, 3);
    broken->tileset.path.set(L"/gone/tiles.png");  // its image failed to load: no tiles
    document().setCurrentLayer(layer);
    // Switching to another page and back makes the options page load the layer that is now
    // current.
    showPage(0);
    showPage(optionsPage);
    EXPECT_TRUE(f.lyrOptTilesetPicker->IsEnabled());
    EXPECT_EQ(f.lyrOptNameText->GetValue(), "walls");
    EXPECT_EQ(f.lyrOptTilesetPicker->GetPath(), tiles);
    EXPECT_EQ(f.lyrOptFirstCollidableSpin->GetValue(), 3);
    EXPECT_EQ(f.lyrOptFirstVisibleSpin->GetValue(), 2);
    EXPECT_EQ(f.lyrOptWidthSpin->GetValue(), 12);
    EXPECT_EQ(f.lyrOptHeightSpin->GetValue(), 7);
    EXPECT_EQ(f.lyrOptOffsetXSpin->GetValue(), -40);
    EXPECT_EQ(f.lyrOptOffsetYSpin->GetValue(), 8);
    EXPECT_EQ(f.lyrOptScrollXSpin->GetValue(), 50);
    EXPECT_EQ(f.lyrOptScrollYSpin->GetValue(), 0);
    EXPECT_TRUE(f.lyrOptMainCheck->GetValue());

    document().setCurrentLayer(broken);
    showPage(0);
    showPage(optionsPage);
    // A layer whose tileset has no tiles shows an empty picker.
    EXPECT_EQ(f.lyrOptTilesetPicker->GetPath(), "");
    EXPECT_FALSE(f.lyrOptMainCheck->GetValue());
}

TEST_F(PropertiesLayerOptionsTest, ApplyWritesTheLayer)
{
    const std::wstring tiles = tileset(L"tiles.png");
    const std::wstring bigTiles = tileset(L"big.png", 32, 3);
    Layer* layer = addLayer(L"walls", 10, 5, tiles);
    refreshWith(layer);
    showPage(optionsPage);
    LayerOptionsPage& f = optionsTab();
    // The two spaces in the name show how each derived name treats a space.
    f.lyrOptNameText->SetValue("stone  walls");
    f.lyrOptTilesetPicker->SetPath(bigTiles);
    f.lyrOptFirstCollidableSpin->SetValue(5);
    f.lyrOptFirstVisibleSpin->SetValue(4);
    f.lyrOptWidthSpin->SetValue(12);
    f.lyrOptHeightSpin->SetValue(6);
    f.lyrOptOffsetXSpin->SetValue(-64);
    f.lyrOptOffsetYSpin->SetValue(16);
    f.lyrOptScrollXSpin->SetValue(50);
    f.lyrOptScrollYSpin->SetValue(200);
    click(f.lyrOptApplyButton);

    // Growing the grid from 10 × 5 to 12 × 6 crops nothing, so no question is asked.
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(layer->name, L"stone  walls");
    // The identifier joins capitalised words without spaces, while the constant upper-cases the
    // name and turns each space into an underscore, so two spaces give two underscores.
    EXPECT_EQ(layer->identifierName, L"StoneWalls");
    EXPECT_EQ(layer->constantName, L"STONE__WALLS");
    EXPECT_EQ(layer->tileset.tileSize, 32u);
    EXPECT_EQ(layer->tileset.tileCount, 3);
    EXPECT_EQ(layer->firstCollidable, 5u);
    EXPECT_EQ(layer->firstVisible, 4u);
    EXPECT_EQ(layer->matrix.width, 12u);
    EXPECT_EQ(layer->matrix.height, 6u);
    EXPECT_EQ(layer->pxOffsetX, -64);
    EXPECT_EQ(layer->pxOffsetY, 16);
    EXPECT_EQ(layer->scrollFactorX, 50);
    EXPECT_EQ(layer->scrollFactorY, 200);
    const LayerList& list = doc().layerList;
    // The list's extent follows the layer: with a -64 px offset its left edge is -64. Twelve tiles
    // of 32 px give 384 px, plus one. For the height, the 16 px Y offset is added to 6 × 32, plus
    // one, giving 209.
    EXPECT_EQ(list.minPxX, -64);
    EXPECT_EQ(list.pxWidth, 12 * 32 + 1);
    EXPECT_EQ(list.pxHeight, 16 + 6 * 32 + 1);
    EXPECT_EQ(rowNames(), Rows{L"stone  walls"});
}

// A tileset in a format a game rarely uses (here BMP, also TIFF, TGA, XPM, ...) is read by the
// toolkit, tile colours and all.
TEST_F(PropertiesLayerOptionsTest, ATilesetInAnyFormatTheToolkitReadsApplies)
{
    const std::wstring tiles = tileset(L"tiles.png");
    wxImage strip;
    // A strip of three 32 px tiles is loaded here, then written as a BMP beside the PNG tilesets.
    ASSERT_TRUE(strip.LoadFile(tileset(L"strip.png", 32, 3), wxBITMAP_TYPE_PNG));
    const std::wstring bmp = wxFileName(tiles).GetPath(wxPATH_GET_SEPARATOR).ToStdWstring() + L"strip.bmp";
    ASSERT_TRUE(strip.SaveFile(bmp, wxBITMAP_TYPE_BMP));
    Layer* layer = addLayer(L"walls", 10, 5, tiles);
    refreshWith(layer);
    showPage(optionsPage);
    optionsTab().lyrOptTilesetPicker->SetPath(bmp);
    click(optionsTab().lyrOptApplyButton);
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(layer->tileset.path.path, bmp);
    EXPECT_EQ(layer->tileset.tileCount, 3);
    // Pixel x = 2 × 32 + 5 falls inside the third tile, so matching its colour shows the BMP's
    // tiles were read in order.
    EXPECT_EQ(colourAt(layer->tileset.image, 2 * 32 + 5, 7), stripTileColour(2));
}

TEST_F(PropertiesLayerOptionsTest, UndoGivesBackTheLayerThePageAndTheSavedMap)
{
    const std::wstring tiles = tileset(L"tiles.png");
    const std::wstring bigTiles = tileset(L"big.png", 32, 3);
    Layer* main = addLayer(L"ground", 6, 4, tiles);
    main->isMain = true;
    Layer* layer = addLayer(L"walls", 10, 5, tiles);
    number(layer);
    refreshWith(layer);
    showPage(optionsPage);
    // The saved map text is captured before and after the apply, then compared after the undo and
    // the redo.
    const std::string before = savedMap();
    LayerOptionsPage& f = optionsTab();
    f.lyrOptNameText->SetValue("stone walls");
    f.lyrOptTilesetPicker->SetPath(bigTiles);
    f.lyrOptWidthSpin->SetValue(7);  // crops three columns
    f.lyrOptHeightSpin->SetValue(6);
    // Checking main on walls takes the flag from ground, and undo must give it back.
    f.lyrOptMainCheck->SetValue(true);
    f.lyrOptOffsetXSpin->SetValue(-64);
    f.lyrOptScrollYSpin->SetValue(20);
    // Cropping raises a question, so Yes is queued.
    prompter().answerYes();
    click(f.lyrOptApplyButton);
    ASSERT_EQ(layer->matrix.width, 7u);
    const std::string after = savedMap();

    undo();
    EXPECT_EQ(savedMap(), before);
    // Cell (9, 4) lay outside the 7-column crop; it holds 409 = 9 + 100 × 4 from number.
    EXPECT_EQ(layer->matrix.at(9, 4).tile, 409u);  // the cropped cells are back
    EXPECT_TRUE(main->isMain);
    // The tile size is back to 16 px from tiles.png, instead of the 32 px of big.png.
    EXPECT_EQ(layer->tileset.tileSize, 16u);
    EXPECT_EQ(document().currentLayer(), layer);
    // The page and the list show the layer as it was.
    EXPECT_EQ(f.lyrOptNameText->GetValue(), "walls");
    EXPECT_EQ(f.lyrOptTilesetPicker->GetPath(), tiles);
    EXPECT_EQ(f.lyrOptWidthSpin->GetValue(), 10);
    EXPECT_EQ(f.lyrOptHeightSpin->GetValue(), 5);
    EXPECT_FALSE(f.lyrOptMainCheck->GetValue());
    EXPECT_EQ(f.lyrOptOffsetXSpin->GetValue(), 0);
    EXPECT_EQ(f.lyrOptScrollYSpin->GetValue(), 100);
    EXPECT_EQ(rowNames(), (Rows{L"ground", L"walls"}));
    // The width is 10 tiles of 16 px, plus one, now that the layer is 10 wide again.
    EXPECT_EQ(doc().layerList.pxWidth, 10 * 16 + 1);

    redo();
    EXPECT_EQ(savedMap(), after);
    EXPECT_EQ(f.lyrOptNameText->GetValue(), "stone walls");
    EXPECT_EQ(f.lyrOptWidthSpin->GetValue(), 7);
    EXPECT_EQ(rowNames(), (Rows{L"ground", L"stone walls"}));
    EXPECT_EQ(document().history().undoLabel(), "Undo layer options");

    // A new name alone is a rename.
    f.lyrOptNameText->SetValue("walls");
    click(f.lyrOptApplyButton);
    // A change of the name alone gets its own label, not the one of the full options step.
    EXPECT_EQ(document().history().undoLabel(), "Undo rename layer");
}

// The tileset is loaded again whatever the picker holds; a failure says so and the rest applies.
TEST_F(PropertiesLayerOptionsTest, ATilesetThatFailsToLoadKeepsTheOldOne)
{
    const std::wstring tiles = tileset(L"tiles.png");
    Layer* layer = addLayer(L"walls", 10, 5, tiles);
    refreshWith(layer);
    showPage(optionsPage);
    optionsTab().lyrOptTilesetPicker->SetPath("/gone/tiles.png");
    optionsTab().lyrOptFirstVisibleSpin->SetValue(3);
    click(optionsTab().lyrOptApplyButton);
    // The failed load logs an error, yet the first-visible value set above still applies.
    EXPECT_EQ(log.errors(), Rows{L"Error loading tileset at path: /gone/tiles.png"});
    EXPECT_EQ(layer->tileset.path.path, tiles);
    // The count of 4 is that of the old tiles.png, which the layer keeps.
    EXPECT_EQ(layer->tileset.tileCount, 4);
    EXPECT_EQ(layer->firstVisible, 3u);
}

TEST_F(PropertiesLayerOptionsTest, APngDroppedOnThePageFillsTheTilesetFieldForApply)
{
    const std::wstring tiles = tileset(L"tiles.png");
    const std::wstring bigTiles = tileset(L"big.png", 32, 3);
    Layer* layer = addLayer(L"walls", 10, 5, tiles);
    refreshWith(layer);
    showPage(optionsPage);
    LayerOptionsPage& f = optionsTab();
    // OnDropFiles is called directly on the page's drop target, as a drop would call it.
    auto* target = dynamic_cast<wxFileDropTarget*>(f.GetDropTarget());
    ASSERT_NE(target, nullptr);

    // Only a PNG image is taken.
    EXPECT_FALSE(target->OnDropFiles(5, 5, wxArrayString(1, dir.file(L"level.yarb"))));
    EXPECT_EQ(log.warnings(), Rows{L"level.yarb is not a PNG image: a tileset is a PNG image."});
    // A refused drop leaves the picker as it was.
    EXPECT_EQ(f.lyrOptTilesetPicker->GetPath(), tiles);

    // The first PNG of several, upper-case extension too; the layer keeps its tileset until Apply.
    const std::wstring upper = dir.file(L"BIG.PNG");
    ASSERT_TRUE(wxCopyFile(bigTiles, upper));
    wxArrayString files;
    files.Add(dir.file(L"notes.txt"));
    files.Add(upper);
    files.Add(tiles);
    // notes.txt is skipped, BIG.PNG is taken as the first PNG, and tiles.png after it is ignored.
    EXPECT_TRUE(target->OnDropFiles(5, 5, files));
    EXPECT_EQ(f.lyrOptTilesetPicker->GetPath(), upper);
    EXPECT_EQ(layer->tileset.path.path, tiles);
    // Filling the picker adds no history step; only Apply does.
    EXPECT_FALSE(document().history().canUndo());

    click(f.lyrOptApplyButton);
    EXPECT_EQ(layer->tileset.path.path, upper);
    EXPECT_EQ(layer->tileset.tileSize, 32u);
    EXPECT_EQ(document().history().undoLabel(), "Undo layer options");
}

TEST_F(PropertiesLayerOptionsTest, WarningsAreCollectedInOrderAndConfirmed)
{
    // Each case gives the requested size, the queued answer and the exact warnings expected.
    struct Case {
        const char* what;
        int width, height;
        bool answer;
        wxString warnings;
    };
    // Every case raises one question that lists all its warnings. A size over the limit, such as
    // 301 wide or 400 high, is listed before a crop of the other side.
    const std::vector<Case> cases = {
        {"crop width, No", 30, 20, false,
         "* Width of 30 tiles is less than the actual of 40 tiles. This cropping could cause loss of data.\n"},
        {"crop width, Yes", 30, 20, true,
         "* Width of 30 tiles is less than the actual of 40 tiles. This cropping could cause loss of data.\n"},
        {"too wide and lower", 301, 10, true,
         "* Width of 301 tiles seems too much.\n* Height of 10 tiles is less than the actual of 20 tiles. This "
         "cropping could cause loss of data.\n"},
        {"too high and narrower", 1, 400, false, "* Height of 400 tiles seems too much.\n* Width of 1 tiles is less than the "
                                    "actual of 40 tiles. This cropping could cause loss of data.\n"},
    };
    const std::wstring tiles = tileset(L"tiles.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh document, so earlier applies and answers do not carry
        // over.
        restart();
        Layer* layer = addLayer(L"walls", 40, 20, tiles);
        number(layer);
        refreshWith(layer);
        showPage(optionsPage);
        // A rename rides along, so a No can be seen to cancel the name change too.
        optionsTab().lyrOptNameText->SetValue("renamed");
        optionsTab().lyrOptWidthSpin->SetValue(c.width);
        optionsTab().lyrOptHeightSpin->SetValue(c.height);
        prompter().yesNoAnswers.push_back(c.answer);
        click(optionsTab().lyrOptApplyButton);
        ASSERT_EQ(prompter().yesNoQuestions.size(), 1u);
        EXPECT_EQ(lastQuestion(), c.warnings + "\nAre you sure you want to apply the changes?");
        // The question defaults to No.
        EXPECT_FALSE(prompter().yesNoQuestions[0].defaultYes);
        // A No cancels the whole apply, so both the name and the size stay.
        if (!c.answer) {
            EXPECT_EQ(layer->name, L"walls");
            EXPECT_EQ(layer->matrix.width, 40u);
            EXPECT_EQ(layer->matrix.height, 20u);
            continue;
        }
        EXPECT_EQ(layer->name, L"renamed");
        EXPECT_EQ(layer->matrix.width, static_cast<uint32_t>(c.width));
        EXPECT_EQ(layer->matrix.height, static_cast<uint32_t>(c.height));
        // The top-left corner stays; the right and the bottom are cropped or extended.
        EXPECT_EQ(layer->matrix.at(29, 9).tile, 29u + 900u);
        EXPECT_EQ(layer->matrix.at(0, 0).tile, 0u);
    }
}

TEST_F(PropertiesLayerOptionsTest, NoLayerOrNoName)
{
    refreshWith(nullptr);
    showPage(optionsPage);
    optionsTab().lyrOptNameText->SetValue("name");
    click(optionsTab().lyrOptApplyButton);
    // Without a current layer, the apply only warns.
    EXPECT_EQ(log.warnings(), Rows{L"No layer selected!"});

    log.clear();
    Layer* layer = addLayer(L"walls", 40, 20);
    refreshWith(layer);
    showPage(optionsPage);
    optionsTab().lyrOptNameText->SetValue("");
    optionsTab().lyrOptWidthSpin->SetValue(5);  // would ask, but the name comes first
    click(optionsTab().lyrOptApplyButton);
    // The empty-name warning stops the apply before any question or resize.
    EXPECT_EQ(log.warnings(), Rows{L"Layer name can not be empty.\n"});
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    EXPECT_EQ(layer->matrix.width, 40u);
}

// Two layers of one name would write one CSV file and declare one member twice.
TEST_F(PropertiesLayerOptionsTest, ANameAnotherLayerHasGetsANumber)
{
    const std::wstring tiles = tileset(L"tiles.png");
    addLayer(L"floor", 4, 4, tiles);
    Layer* walls = addLayer(L"walls", 4, 4, tiles);
    refreshWith(walls);
    showPage(optionsPage);
    optionsTab().lyrOptNameText->SetValue("Floor");  // layerFloor as well
    click(optionsTab().lyrOptApplyButton);
    // "Floor" clashes with "floor" and gets " 2" appended, and the field shows the name actually
    // given.
    EXPECT_EQ(walls->name, L"Floor 2");
    EXPECT_EQ(optionsTab().lyrOptNameText->GetValue(), "Floor 2");
    EXPECT_EQ(rowNames(), (Rows{L"floor", L"Floor 2"}));
    click(optionsTab().lyrOptApplyButton);  // its own name is its own
    EXPECT_EQ(walls->name, L"Floor 2");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PropertiesLayerOptionsTest, MainLayerRule)
{
    const std::wstring tiles = tileset(L"tiles.png");
    Layer* a = addLayer(L"a", 4, 4, tiles);
    Layer* b = addLayer(L"b", 4, 4, tiles);
    a->isMain = true;
    refreshWith(b);
    showPage(optionsPage);
    EXPECT_FALSE(optionsTab().lyrOptMainCheck->GetValue());
    optionsTab().lyrOptMainCheck->SetValue(true);
    click(optionsTab().lyrOptApplyButton);
    // Only one layer is main, so setting it on b clears it on a.
    EXPECT_FALSE(a->isMain);
    EXPECT_TRUE(b->isMain);
    // b's row now shows the main mark and a's row shows none.
    EXPECT_EQ(rowAttributes(), (Rows{L"--", L"M-"}));

    optionsTab().lyrOptMainCheck->SetValue(false);  // unchecking never takes the flag away
    click(optionsTab().lyrOptApplyButton);
    EXPECT_TRUE(b->isMain);
    EXPECT_FALSE(a->isMain);
}

TEST_F(PropertiesLayerOptionsTest, ParallaxSizeSuggestion)
{
    const std::wstring tiles = tileset(L"tiles.png");
    Layer* main = addLayer(L"main", 100, 15, tiles);
    Layer* far = addLayer(L"far", 10, 10, tiles);
    showPage(optionsPage);

    refreshWith(far);
    EXPECT_EQ(suggestionTexts(), "|");  // no main layer

    main->isMain = true;
    far->scrollFactorX = 50;
    far->scrollFactorY = 100;
    // With a main layer and scroll factors of 50 and 100, each side gets a suggestion.
    EXPECT_EQ(suggestionTexts(), "(Sug. 60 for Plx.)|(Sug. 22 for Plx.)");

    far->scrollFactorX = 0;  // stays with the screen: the screen size in tiles, rounded up
    setSpin(screenTab().screenWidthSpin, 330);
    // 330 px over 16 px tiles is 20.625, which rounds up to 21. The height suggestion is
    // unchanged.
    EXPECT_EQ(suggestionTexts(), "(Sug. 21 for Plx.)|(Sug. 22 for Plx.)");

    refreshWith(main);
    EXPECT_EQ(suggestionTexts(), "|");  // the main layer itself

    far->tileset = TileSet();  // a tileset without tiles
    refreshWith(far);
    // A tileset without tiles gives no suggestion.
    EXPECT_EQ(suggestionTexts(), "|");
}
