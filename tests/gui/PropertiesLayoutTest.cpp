/*
 * Checks how the properties window is built and starts. It covers the nine notebook pages in order
 * with their window ids, and the title list on the left that reaches each page with one click. It
 * also covers the help labels, the starting ranges and values of the controls, and file pickers
 * that keep paths to missing files. The last tests check that canvas settings and their controls
 * follow each other in both directions. Each test drives a control the way the fixture does: it
 * sets the control's state, then sends its event, and reads `editorSettings().canvas()` or the
 * controls afterwards.
 */
#include "PropertiesTest.h"

using PropertiesLayoutTest = PropertiesTest;

TEST_F(PropertiesLayoutTest, NinePagesInOrderWithTheirIdentifiers)
{
    wxListbook* book = frame().notebook;
    // Each pair is a page title and its window id. An id of -1 means the page has no fixed id; the
    // test then only checks that its id falls outside 1000..1006, so it cannot be taken for a
    // numbered page.
    const std::vector<std::pair<wxString, int>> expected = {
        {"Screen", 1000},        {"Map", 1001},     {"Layers", 1002},         {"Layer options", 1003},
        {"Layer modifications", -1}, {"Layer visibility", -1}, {"Import/Export", 1004}, {"Sprites", 1005},
        {"Custom stuff", 1006},
    };
    ASSERT_EQ(book->GetPageCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(book->GetPageText(i), expected[i].first);
        // The sign picks the check. For example, "Layer modifications" carries -1 and goes to the
        // range check, while "Map" must have id 1001 exactly.
        if (expected[i].second > 0)
            EXPECT_EQ(book->GetPage(i)->GetId(), expected[i].second) << i;
        else
            EXPECT_TRUE(book->GetPage(i)->GetId() < 1000 || book->GetPage(i)->GetId() > 1006) << i;
    }
    // The window opens on the first page, "Screen".
    EXPECT_EQ(book->GetSelection(), 0);
}

TEST_F(PropertiesLayoutTest, EveryPageIsOneClickAwayDownTheLeftSide)
{
    // At the window's own width every title shows whole, one per row, left of the pages.
    wxListbook* book = frame().notebook;
    // Events are processed first so the book has laid out its list and pages before any position
    // is read.
    processEvents();
    wxListView* titles = book->GetListView();
    ASSERT_EQ(titles->GetItemCount(), 9);
    // The client rectangle starts at (0,0), which is the same origin as the item rectangles from
    // `GetItemRect`, so `Contains` tells whether a row is fully visible without scrolling.
    const wxRect visible(titles->GetClientSize());
    // The list's right edge must not pass page 0's left edge. The "+ 1" turns the strict less-than
    // into less-or-equal.
    EXPECT_LT(titles->GetPosition().x + titles->GetSize().x, book->GetPage(0)->GetPosition().x + 1);
    // Starting at -1 lets the first row sit at y = 0; after each row this holds that row's bottom.
    int below = -1;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(titles->GetItemText(i), book->GetPageText(size_t(i)));
        wxRect item;
        ASSERT_TRUE(titles->GetItemRect(i, item));
        EXPECT_TRUE(visible.Contains(item));
        // Each row starts at or below the bottom of the row before, so the rows run top to bottom
        // without overlapping.
        EXPECT_GE(item.y, below);
        below = item.GetBottom();
        // A click there turns to that page.
        const wxPoint middle = titles->GetPosition() + item.GetPosition() + wxPoint(item.width / 2, item.height / 2);
        EXPECT_EQ(book->HitTest(middle), i);
    }
}

TEST_F(PropertiesLayoutTest, HelpLabelsCarryTheHelpTexts)
{
    // These six labels share one look and text; only the tooltips differ.
    for (wxStaticText* help : {screenTab().screenHelp, mapTab().mapHelp, layersTab().layersHelp, optionsTab().layerOptionsHelp,
                               spritesTab().spritesHelp, customTab().customHelp}) {
        EXPECT_EQ(help->GetLabel(), " Hover for help ");
        EXPECT_EQ(help->GetForegroundColour(), wxColour(255, 128, 64));
        EXPECT_EQ(help->GetBackgroundColour(), *wxWHITE);
        EXPECT_EQ(help->GetFont().GetPointSize(), 10);
        EXPECT_FALSE(help->GetToolTipText().empty());
    }
    // The layers tooltip is checked word for word, including the key to the "Attrib." column
    // letters.
    EXPECT_EQ(layersTab().layersHelp->GetToolTipText(),
              "In this tab you can add, remove and reorder layers.\nThe top layer is the nearest to you and the "
              "bottom layer is the farthest away from you.\n\n\"Attrib.\" column reference:\nH: Hidden\nM: Main "
              "layer\n");
    // Only the end of the custom tooltip is checked.
    EXPECT_TRUE(customTab().customHelp->GetToolTipText().EndsWith("(map.customValues[\"Music\"])));\n"));
}

TEST_F(PropertiesLayoutTest, ControlsStartWithTheirRangesAndDefaults)
{
    // Each entry holds the expected limits and starting value. A value of -1 skips the value
    // check, for spins that show the document rather than a fixed default.
    struct Spin {
        wxSpinCtrl* spin;
        int min, max, value;
    };
    // The map and layer spins show the document; their ranges are fixed.
    for (const Spin& s : std::vector<Spin>{{screenTab().screenWidthSpin, 2, 10000, 320},
                                           {screenTab().screenHeightSpin, 2, 10000, 240},
                                           {mapTab().mapBaseWidthSpin, 1, 10000, -1},
                                           {mapTab().mapBaseHeightSpin, 1, 10000, -1},
                                           {optionsTab().lyrOptFirstCollidableSpin, 0, 1000, 1},
                                           {optionsTab().lyrOptFirstVisibleSpin, 0, 1000, 0},
                                           {optionsTab().lyrOptWidthSpin, 1, 10000, 40},
                                           {optionsTab().lyrOptHeightSpin, 1, 10000, 20},
                                           {optionsTab().lyrOptOffsetXSpin, -10000, 10000, 0},
                                           {optionsTab().lyrOptOffsetYSpin, -10000, 10000, 0},
                                           {optionsTab().lyrOptScrollXSpin, 0, 1000, 100},
                                           {optionsTab().lyrOptScrollYSpin, 0, 1000, 100},
                                           {modsTab().lyrModMoveXSpin, -1000, 1000, 0},
                                           {modsTab().lyrModMoveYSpin, -1000, 1000, 0},
                                           {modsTab().lyrModReplaceSpin, 0, 1000, 0},
                                           {modsTab().lyrModReplaceWithSpin, 0, 1000, 0}}) {
        EXPECT_EQ(s.spin->GetMin(), s.min);
        EXPECT_EQ(s.spin->GetMax(), s.max);
        // No row expects a real value of -1, so the marker cannot hide a check.
        if (s.value != -1) {
            EXPECT_EQ(s.spin->GetValue(), s.value);
        }
    }
    // The map width spin has to match the document's width, whatever that default is.
    EXPECT_EQ(mapTab().mapBaseWidthSpin->GetValue(), doc().map.baseWidth);
    EXPECT_EQ(screenTab().parallaxXSlider->GetMin(), 0);
    EXPECT_EQ(screenTab().parallaxXSlider->GetMax(), 100);
    EXPECT_EQ(screenTab().parallaxYSlider->GetValue(), 0);
    // Of the three parallax radios, "Disable" is the one set at start.
    EXPECT_TRUE(screenTab().parallaxDisableRadio->GetValue());
    EXPECT_TRUE(visibilityTab().hideNonCollidableNeverRadio->GetValue());
    EXPECT_TRUE(visibilityTab().hideLayersManualRadio->GetValue());
    EXPECT_FALSE(spritesTab().alignToGridCheck->GetValue());
    EXPECT_TRUE(exportTab().useBaseClassCheck->GetValue());
    EXPECT_FALSE(modsTab().lyrModAllLayersCheck->GetValue());
    EXPECT_FALSE(exportTab().baseClassNameText->IsEnabled());
    EXPECT_EQ(exportTab().csvFilenameFormatText->GetValue(), "MapCSV_%MAP%_%LAYER%");
    EXPECT_EQ(exportTab().as3FilenameFormatText->GetValue(), "Map%LAYER%");
    EXPECT_FALSE(spritesTab().findOverlappingButton->IsEnabled());
    EXPECT_FALSE(spritesTab().moveToMainLayerButton->IsEnabled());
    EXPECT_EQ(layersTab().layerList->GetColumnCount(), 2);
    EXPECT_EQ(layersTab().layerList->GetColumnWidth(0), 120);
    // Both grids start with ten empty rows.
    EXPECT_EQ(spritesTab().spritePropGrid->GetNumberRows(), 10);
    EXPECT_EQ(spritesTab().spritePropGrid->GetColLabelValue(1), "Prop. Value");
    EXPECT_EQ(customTab().customValuesGrid->GetNumberRows(), 10);
    // A row-label size of 0 hides the custom grid's row labels.
    EXPECT_EQ(customTab().customValuesGrid->GetRowLabelSize(), 0);
}

// GTK's own picker cannot hold a path whose file is missing; the text control keeps it.
TEST_F(PropertiesLayoutTest, PickersKeepPathsThatDoNotExist)
{
    // Each picker must have its own text control, since that control is what holds a path to a
    // missing file.
    for (wxFilePickerCtrl* picker : {mapTab().mapBaseTilesetPicker, optionsTab().lyrOptTilesetPicker}) {
        ASSERT_TRUE(picker->HasTextCtrl());
        picker->SetPath("/no/such/folder/tiles.png");
        EXPECT_EQ(picker->GetPath(), "/no/such/folder/tiles.png");
        // A path typed straight into the text control is returned by `GetPath` without any event
        // being sent.
        picker->GetTextCtrl()->SetValue("/typed/missing.png");
        EXPECT_EQ(picker->GetPath(), "/typed/missing.png");
    }
    // The export folder pickers are checked the same way, through `SetPath` only.
    for (wxDirPickerCtrl* picker : {exportTab().csvDirPicker, exportTab().as3DirPicker}) {
        ASSERT_TRUE(picker->HasTextCtrl());
        picker->SetPath("/no/such/folder");
        EXPECT_EQ(picker->GetPath(), "/no/such/folder");
    }
}

TEST_F(PropertiesLayoutTest, CanvasSettingsFollowTheControls)
{
    // `canvas()` is read into a copy, which is why `s` is read again after each group of actions.
    // The starting values 0 and 2 match the "Never" and "Manual" radios being set at start.
    CanvasSettings s = editorSettings().canvas();
    EXPECT_FALSE(s.parallaxTest);
    EXPECT_EQ(s.cameraX, 0);
    EXPECT_EQ(s.hideNonCollidable, 0);
    EXPECT_EQ(s.hideLayers, 2);
    EXPECT_FALSE(s.alignToGrid);

    // Slider positions go straight to the camera: 30 gives `cameraX` 30.
    scroll(screenTab().parallaxXSlider, 30);
    scroll(screenTab().parallaxYSlider, 70);
    // The radio-to-number mapping is: for non-collidable layers, Never 0, Current 1, Always 2; for
    // layers, Above 0, Except 1, Manual 2.
    choose(visibilityTab().hideNonCollidableAlwaysRadio);
    choose(visibilityTab().hideLayersExceptRadio);
    check(spritesTab().alignToGridCheck, true);
    s = editorSettings().canvas();
    EXPECT_EQ(s.cameraX, 30);
    EXPECT_EQ(s.cameraY, 70);
    EXPECT_EQ(s.hideNonCollidable, 2);
    EXPECT_EQ(s.hideLayers, 1);
    EXPECT_TRUE(s.alignToGrid);
    choose(visibilityTab().hideNonCollidableCurrentRadio);
    choose(visibilityTab().hideLayersAboveRadio);
    s = editorSettings().canvas();
    EXPECT_EQ(s.hideNonCollidable, 1);
    EXPECT_EQ(s.hideLayers, 0);

    // Only "Enable" turns the test on and lets the sliders move.
    struct Case {
        wxRadioButton* radio;
        bool testOn;
    };
    // Each radio is chosen in turn. Only "Enable" turns the test on and enables both sliders;
    // "Follow" and "Disable" both leave it off.
    for (const Case& c : {Case{screenTab().parallaxEnableRadio, true}, Case{screenTab().parallaxFollowRadio, false},
                          Case{screenTab().parallaxDisableRadio, false}}) {
        choose(c.radio);
        // The sliders' enabled state is read only after `updateUI()` has run.
        updateUI();
        EXPECT_EQ(editorSettings().canvas().parallaxTest, c.testOn) << c.radio->GetLabel();
        EXPECT_EQ(screenTab().parallaxXSlider->IsEnabled(), c.testOn) << c.radio->GetLabel();
        EXPECT_EQ(screenTab().parallaxYSlider->IsEnabled(), c.testOn) << c.radio->GetLabel();
    }

    // After a restart the settings must equal a default-built `CanvasSettings`, so nothing carries
    // over from the changes above.
    restart();
    EXPECT_EQ(editorSettings().canvas(), CanvasSettings()) << "a fresh start has the defaults";
}

TEST_F(PropertiesLayoutTest, CanvasSettingsChangedElsewhereShowInTheControls)
{
    // "Follow" is chosen first to show that settings with the test off leave it selected rather
    // than switching to "Disable".
    choose(screenTab().parallaxFollowRadio);
    // A default-built settings object has `parallaxTest` false, as the first test's starting
    // values show.
    CanvasSettings s;
    s.cameraX = 40;
    s.cameraY = 60;
    s.hideNonCollidable = 1;
    s.hideLayers = 0;
    s.alignToGrid = true;
    // `setCanvas` alone moves the controls; the test sends them no events.
    editorSettings().setCanvas(s);
    EXPECT_EQ(screenTab().parallaxXSlider->GetValue(), 40);
    EXPECT_EQ(screenTab().parallaxYSlider->GetValue(), 60);
    EXPECT_TRUE(screenTab().parallaxFollowRadio->GetValue()) << "the test is off either way";
    EXPECT_TRUE(visibilityTab().hideNonCollidableCurrentRadio->GetValue());
    EXPECT_TRUE(visibilityTab().hideLayersAboveRadio->GetValue());
    EXPECT_TRUE(spritesTab().alignToGridCheck->GetValue());

    s.parallaxTest = true;
    // Turning the test on selects "Enable".
    editorSettings().setCanvas(s);
    EXPECT_TRUE(screenTab().parallaxEnableRadio->GetValue());
    s.parallaxTest = false;
    // Turning it off again, while "Enable" is selected, selects "Disable", not "Follow".
    editorSettings().setCanvas(s);
    EXPECT_TRUE(screenTab().parallaxDisableRadio->GetValue());
}
