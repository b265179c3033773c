// Sprites with the selection tool: picking, dragging, deleting and their properties, with real
// mouse and key events; each change one step of the history.
#include <wx/grid.h>

#include "SelectionTestSupport.h"
#include "sprites/SpritePropertiesDlg.h"

// Fixture on the selection tool's map: a 16 x 16 "Enemy" type with two sprites of it, first at
// (10, 10) covering 10..25 and second at (20, 20) covering 20..35, so their boxes overlap from 20
// to 25 on both axes.
class SpriteSelectionTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        type = doc().spriteTypeList.addType();
        type->name = L"Enemy";
        type->image = toPicture(solidStrip(1, 16));  // 16 x 16
        type->imgPath.set(L"/sprites/enemy.png");
        first = &layer->spriteList.sprites.emplace_back(Sprite{type, {}, 10, 10});
        // Only the second sprite carries the property hp = 2, so after a deletion or an undo the
        // test can tell which sprite is left or back.
        second = &layer->spriteList.sprites.emplace_back(Sprite{type, {{L"hp", L"2"}}, 20, 20});
    }
    // Top-left corners in list order, so one comparison checks both where the sprites are and in
    // which order they are kept.
    std::vector<wxPoint> positions() const
    {
        std::vector<wxPoint> v;
        for (const Sprite& s : layer->spriteList.sprites) v.emplace_back(s.pxX, s.pxY);
        return v;
    }
    SpriteType* type = nullptr;
    Sprite* first = nullptr;
    Sprite* second = nullptr;
};

TEST_F(SpriteSelectionTest, AClickSelectsTheTopmostSpriteAndShowsIt)
{
    click(wxPoint(24, 24));  // both sprites lie here; the second is drawn last
    EXPECT_EQ(tool().selectedSprites(), std::vector<Sprite*>{second});
    EXPECT_TRUE(tool().selection().empty());  // no tiles with it
    // Row 18 is two pixels above the box's top at 20, and x runs from 18 to 37, two pixels beyond
    // each side, so the frame must show both black and white pixels there.
    const wxImage img = render(160, 128);
    // A two-tone frame just outside the sprite's box (20..35).
    int dark = 0, light = 0;
    for (int x = 18; x < 38; ++x) {
        const wxColour c = pixelAt(img, x, 18);
        dark += c == wxColour(0, 0, 0);
        light += c == wxColour(255, 255, 255);
    }
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);

    // (12, 12) lies only in the first sprite's box, so a plain click replaces the selection with
    // it.
    click(wxPoint(12, 12));
    EXPECT_EQ(tool().selectedSprites(), std::vector<Sprite*>{first});
    click(wxPoint(30, 30), wxMOD_CONTROL);  // Ctrl adds one more
    EXPECT_EQ(tool().selectedSprites().size(), 2u);
    click(wxPoint(100, 100));  // tiles: the sprites are let go
    EXPECT_TRUE(tool().selectedSprites().empty());
    // Selecting and letting go add no step to the history.
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(SpriteSelectionTest, DraggingMovesTheSpriteInOneStepSnappingWhenAligned)
{
    // The press at (30, 30) grabs the second sprite; the two moves add up to (30, 5), taking it
    // from (20, 20) to (50, 25), yet only one undo step is recorded.
    press(wxPoint(30, 30));
    moveTo(wxPoint(40, 33));
    moveTo(wxPoint(60, 35));
    release(wxPoint(60, 35));
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {50, 25}}));
    EXPECT_EQ(undoLabel(), "Undo move sprite");
    EXPECT_TRUE(document().isModified());
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {20, 20}}));
    menu(EditorFrameGui::ID_REDO);
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {50, 25}}));

    // Aligned to the grid, it lands centred on the cell under its centre.
    settings.alignToGrid = true;
    // The second sprite now covers 50..65 by 25..40, so (55, 30) grabs it; the move of (20, 31)
    // puts its centre at (78, 64), and 78 / 16 and 64 / 16 both give 4, so it lands at (64, 64),
    // where a 16 x 16 sprite fills cell (4, 4).
    press(wxPoint(55, 30));
    moveTo(wxPoint(75, 61));  // its centre moves from (58, 33) to (78, 64): cell (4, 4)
    release(wxPoint(75, 61));
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {64, 64}}));
    // One step for each finished drag.
    EXPECT_EQ(undoableSteps(), 2u);

    // Escape while dragging puts it back.
    press(wxPoint(70, 70));
    moveTo(wxPoint(120, 100));
    key(WXK_ESCAPE);
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {64, 64}}));
    // The release after Escape finishes nothing, so the step count stays at two.
    release(wxPoint(120, 100));
    EXPECT_EQ(undoableSteps(), 2u);
}

TEST_F(SpriteSelectionTest, DeleteRemovesTheSelectedSprites)
{
    // Only the first sprite is selected; the one left afterwards has hp = 2, which shows it is the
    // second.
    click(wxPoint(12, 12));
    key(WXK_DELETE);
    ASSERT_EQ(layer->spriteList.sprites.size(), 1u);
    EXPECT_EQ(layer->spriteList.sprites.front().properties.at(L"hp"), L"2");
    EXPECT_EQ(undoLabel(), "Undo remove sprite");
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {20, 20}}));  // back in its place

    // Two at once: one step.
    click(wxPoint(12, 12));
    // (33, 33) lies only in the second sprite's box, so Ctrl adds it to the first.
    click(wxPoint(33, 33), wxMOD_CONTROL);
    key(WXK_DELETE);
    EXPECT_TRUE(layer->spriteList.sprites.empty());
    // A single undo brings both back, in their old order and with the second's property.
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(positions(), (std::vector<wxPoint>{{10, 10}, {20, 20}}));
    EXPECT_EQ(layer->spriteList.sprites.back().properties.at(L"hp"), L"2");
}

TEST_F(SpriteSelectionTest, ADoubleClickEditsTheSpritesProperties)
{
    // The queued answer runs on the next dialog shown: row 0 must hold the sprite's existing pair,
    // then its value is edited, a second row is added, and OK is returned as if that button closed
    // the dialog.
    prompter().dialogAnswers.push_back([](wxDialog& dialog) {
        auto& d = dynamic_cast<SpritePropertiesDlg&>(dialog);
        EXPECT_EQ(d.grid->GetCellValue(0, 0), "hp");
        EXPECT_EQ(d.grid->GetCellValue(0, 1), "2");
        d.grid->SetCellValue(0, 1, "5");
        d.grid->SetCellValue(1, 0, "name");
        d.grid->SetCellValue(1, 1, "\"boss\"");
        return wxID_OK;
    });
    // The click selects the second sprite before the double-click on the same point.
    click(wxPoint(30, 30));
    mouse(wxEVT_LEFT_DCLICK, wxPoint(30, 30), true);
    release(wxPoint(30, 30));
    EXPECT_EQ(prompter().dialogTitles, std::vector<wxString>{"Sprite properties"});
    EXPECT_EQ(second->properties, (PropertyMap{{L"hp", L"5"}, {L"name", L"\"boss\""}}));
    EXPECT_EQ(undoLabel(), "Undo sprite properties");
    menu(EditorFrameGui::ID_UNDO);
    // Undoing the edit puts hp back to 2, with the added pair gone.
    EXPECT_EQ(layer->spriteList.sprites.back().properties, (PropertyMap{{L"hp", L"2"}}));

    // Cancel changes nothing.
    prompter().dialogAnswers.push_back([](wxDialog& dialog) {
        dynamic_cast<SpritePropertiesDlg&>(dialog).grid->SetCellValue(0, 1, "9");
        return wxID_CANCEL;
    });
    // Cancel drops the grid edit on the first sprite; no step is added, the earlier one having
    // been undone.
    mouse(wxEVT_LEFT_DCLICK, wxPoint(12, 12), true);
    EXPECT_TRUE(first->properties.empty());
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(SpriteSelectionTest, TheSpriteToolKeepsAddingAndRemoving)
{
    // With the sprite tool, a left click on an empty place adds a sprite of the chosen type, and a
    // right press over the first sprite removes it.
    chooseTool(EditorSettings::toolSprite);
    document().setSelectedSpriteType(type);
    click(wxPoint(100, 100));
    EXPECT_EQ(layer->spriteList.sprites.size(), 3u);
    mouse(wxEVT_RIGHT_DOWN, wxPoint(12, 12));
    EXPECT_EQ(layer->spriteList.sprites.size(), 2u);
}
