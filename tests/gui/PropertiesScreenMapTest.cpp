/*
 * Checks the Screen and Map pages against the document. The screen spins write to the document at
 * once, with the control clamping them to 2..10000. Map edits take effect only when Apply is
 * clicked: it refuses an empty name and asks a Yes/No question about sizes over 300 tiles. Both
 * kinds of change become undo steps, and undo and refresh bring the controls back in line with the
 * document. The prompter returns the queued answers and records each question asked.
 */
#include "PropertiesTest.h"

using PropertiesScreenMapTest = PropertiesTest;

TEST_F(PropertiesScreenMapTest, ScreenSpinsChangeTheDocumentAtOnce)
{
    setSpin(screenTab().screenWidthSpin, 400);
    // Only the width changed; the height keeps its default of 240.
    EXPECT_EQ(doc().map.screenPxWidth, 400u);
    EXPECT_EQ(doc().map.screenPxHeight, 240u);
    // A height of 20000 is clamped to the spin's maximum of 10000.
    setSpin(screenTab().screenHeightSpin, 20000);  // clamped by the control
    EXPECT_EQ(doc().map.screenPxHeight, 10000u);
    // A width of 1 is clamped up to the minimum of 2.
    setSpin(screenTab().screenWidthSpin, 1);
    EXPECT_EQ(doc().map.screenPxWidth, 2u);

    // A loaded document shows its own screen size.
    doc().map.screenPxWidth = 640;
    doc().map.screenPxHeight = 480;
    // Changes made directly to the document appear in the spins only after `refreshAll`.
    frame().refreshAll();
    EXPECT_EQ(screenTab().screenWidthSpin->GetValue(), 640);
    EXPECT_EQ(screenTab().screenHeightSpin->GetValue(), 480);
}

TEST_F(PropertiesScreenMapTest, ScreenAndMapChangesAreStepsThatTheUndoShows)
{
    setSpin(screenTab().screenWidthSpin, 321);
    setSpin(screenTab().screenWidthSpin, 322);
    setSpin(screenTab().screenHeightSpin, 200);
    // The two width steps and the height change all end up in a single history action.
    EXPECT_EQ(document().history().actions.size(), 1u);  // stepping the spins is one change
    showPage(1);
    // These setters send no events, so nothing reaches the document until Apply is clicked.
    mapTab().mapNameText->SetValue("level two");
    mapTab().mapBaseWidthSpin->SetValue(33);
    click(mapTab().mapApplyButton);
    // The identifier is built from the name: "level two" becomes "LevelTwo", with each word
    // capitalised and the space removed.
    EXPECT_EQ(doc().map.identifierName, L"LevelTwo");
    EXPECT_EQ(document().history().actions.size(), 2u);

    // The first undo reverts the map apply, and the page shows the defaults again: "New map" and
    // width 20.
    undo();
    EXPECT_EQ(doc().map.name, L"New map");
    EXPECT_EQ(doc().map.identifierName, L"NewMap");
    EXPECT_EQ(mapTab().mapNameText->GetValue(), "New map");
    EXPECT_EQ(mapTab().mapBaseWidthSpin->GetValue(), 20);
    undo();
    EXPECT_EQ(screenTab().screenWidthSpin->GetValue(), 320);
    EXPECT_EQ(screenTab().screenHeightSpin->GetValue(), 240);
    // Undoing both steps leaves the document unmodified.
    EXPECT_FALSE(document().isModified());
    // Redo restores the screen step with its final values, 322 by 200.
    redo();
    EXPECT_EQ(screenTab().screenWidthSpin->GetValue(), 322);
    EXPECT_EQ(screenTab().screenHeightSpin->GetValue(), 200);
}

TEST_F(PropertiesScreenMapTest, MapPageShowsTheDocument)
{
    MapSettings& map = doc().map;
    map.name = L"Level one";
    map.baseWidth = 55;
    map.baseHeight = 33;
    // The picker still has to show this path even though the file does not exist.
    map.baseTileset.set(L"/elsewhere/missing tiles.png");
    map.bgColor = Color8{10, 20, 30};
    showPage(1);
    EXPECT_EQ(mapTab().mapNameText->GetValue(), "Level one");
    EXPECT_EQ(mapTab().mapBaseWidthSpin->GetValue(), 55);
    EXPECT_EQ(mapTab().mapBaseHeightSpin->GetValue(), 33);
    EXPECT_EQ(mapTab().mapBaseTilesetPicker->GetPath(), "/elsewhere/missing tiles.png");
    EXPECT_EQ(mapTab().mapBgColourPicker->GetColour(), wxColour(10, 20, 30));
}

TEST_F(PropertiesScreenMapTest, ApplyingTheMapPage)
{
    // A case gives the page's input, the question expected (if any), its answer, and whether the
    // map ends up changed.
    struct Case {
        const char* what;
        wxString name;
        int width, height;
        int answer;  // -1: no question expected, 0: No, 1: Yes
        wxString warnings;
        bool applied;
    };
    // The limit is 300 tiles: 300 asks nothing, while 301 asks. Width warnings come before height
    // warnings. An empty name is refused before any size check, so 5000 by 5000 asks nothing.
    const std::vector<Case> cases = {
        {"plain", "Level one", 300, 300, -1, "", true},
        {"wide, No", "Level one", 301, 20, 0, "* Width of 301 tiles seems too much.\n", false},
        {"wide, Yes", "Level one", 301, 20, 1, "* Width of 301 tiles seems too much.\n", true},
        {"both, width first", "Level one", 1000, 400, 1,
         "* Width of 1000 tiles seems too much.\n* Height of 400 tiles seems too much.\n", true},
        {"tall, No", "Level one", 20, 301, 0, "* Height of 301 tiles seems too much.\n", false},
        {"empty name", "", 5000, 5000, -1, "", false},
    };
    const std::wstring tiles = tileset(L"base.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh document, so a rejected case shows the defaults.
        restart();
        log.clear();
        mapTab().mapNameText->SetValue(c.name);
        mapTab().mapBaseWidthSpin->SetValue(c.width);
        mapTab().mapBaseHeightSpin->SetValue(c.height);
        mapTab().mapBaseTilesetPicker->SetPath(tiles);
        mapTab().mapBgColourPicker->SetColour(wxColour(1, 2, 3));
        // An answer is queued only when a question is expected; `allUsed()` below fails if it is
        // never consumed.
        if (c.answer >= 0) prompter().yesNoAnswers.push_back(c.answer == 1);
        click(mapTab().mapApplyButton);

        if (c.answer >= 0) {
            ASSERT_EQ(prompter().yesNoQuestions.size(), 1u);
            const auto& q = prompter().yesNoQuestions[0];
            // The message is the warning lines, a blank line, then the question. For example: "*
            // Width of 301 tiles seems too much.\n\nAre you sure you want to apply the changes?"
            EXPECT_EQ(q.message, c.warnings + "\nAre you sure you want to apply the changes?");
            // The question defaults to No.
            EXPECT_FALSE(q.defaultYes);
        } else {
            EXPECT_TRUE(prompter().yesNoQuestions.empty());
        }
        if (c.name.empty()) {
            EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Map name can not be empty.\n"});
        } else {
            EXPECT_TRUE(log.records.empty());
        }
        EXPECT_TRUE(prompter().allUsed());

        const MapSettings& map = doc().map;
        if (c.applied) {
            EXPECT_EQ(map.name, c.name.ToStdWstring());
            // "Level one" gives the identifier "LevelOne".
            EXPECT_EQ(map.identifierName, L"LevelOne");
            EXPECT_EQ(map.baseWidth, c.width);
            EXPECT_EQ(map.baseHeight, c.height);
            EXPECT_EQ(map.baseTileset.path, tiles);
            EXPECT_EQ(map.bgColor, (Color8{1, 2, 3}));
        } else {
            EXPECT_EQ(map.name, L"New map");
            EXPECT_EQ(map.baseWidth, 20);
            EXPECT_TRUE(map.baseTileset.empty());
            EXPECT_EQ(map.bgColor, Color8{});
        }
    }
}

// A base tileset whose file is missing on this machine survives applying the page.
TEST_F(PropertiesScreenMapTest, ApplyKeepsABaseTilesetWhoseFileIsMissing)
{
    doc().map.baseTileset.set(L"/elsewhere/missing.png");
    // `refreshAll` loads the missing path into the picker, so Apply reads it back from the page.
    frame().refreshAll();
    click(mapTab().mapApplyButton);
    EXPECT_EQ(doc().map.baseTileset.path, L"/elsewhere/missing.png");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PropertiesScreenMapTest, BoundsText)
{
    showPage(1);
    // `updateUI` rewrites the bounds label.
    updateUI();
    EXPECT_EQ(mapTab().mapBoundsText->GetLabel(), "Bounds (px): (0;0)-(31;31)");

    // With the default 16-pixel tiles, a 10×5 layer covers 160×80 pixels. Shifted 64 pixels left,
    // it spans x from -64 to 96 and y from 0 to 80.
    Layer* layer = addLayer(L"back", 10, 5, tileset(L"t.png"));
    layer->pxOffsetX = -64;
    // The bounds are worked out again only here, after the offset changes.
    doc().layerList.updateBounds();
    updateUI();
    EXPECT_EQ(mapTab().mapBoundsText->GetLabel(), "Bounds (px): (-64;0)-(96;80)");
}
