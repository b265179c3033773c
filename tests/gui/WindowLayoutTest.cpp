// The default arrangement of the three windows in work areas of every size.
#include <gtest/gtest.h>

#include "app/WindowLayout.h"

namespace {

// Formats a rectangle as "(x,y wxh)" so a failing case shows what the arrangement produced.
std::string text(const wxRect& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

}  // namespace

TEST(WindowLayout, ArrangesTheWindowsInWorkAreasOfEverySize)
{
    // Outer minimum sizes as they are under openbox: the default editor, the palette and the
    // properties window as wide as the widest page.
    const wxSize editorMin(700, 560), paletteMin(491, 137), propertiesMin(491, 465);
    // How short the properties window may get in a short area: at a height of 350 it starts at 350
    // - 264 = 86 and covers the palette's lower 51 pixels.
    const int propertiesShortest = 264;
    struct Case {
        const char* what;
        wxRect area;
        wxRect editor, palette, properties;
    };
    // Worked case: at 1600 wide the column is 491, so the editor gets 1600 - 491 = 1109 and the
    // properties window 1200 - 137 = 1063 high; at 1100 the editor keeps its 700 and the column
    // moves to 1100 - 491 = 609, over it.
    const Case cases[] = {
        {"large screen: the editor takes the rest", {0, 0, 1600, 1200},
         {0, 0, 1109, 1200}, {1109, 0, 491, 137}, {1109, 137, 491, 1063}},
        {"a panel above the work area", {0, 30, 1280, 994},
         {0, 30, 789, 994}, {789, 30, 491, 137}, {789, 167, 491, 857}},
        {"exactly wide enough", {0, 0, 1191, 700},
         {0, 0, 700, 700}, {700, 0, 491, 137}, {700, 137, 491, 563}},
        {"too narrow: the column covers the editor", {0, 0, 1100, 700},
         {0, 0, 700, 700}, {609, 0, 491, 137}, {609, 137, 491, 563}},
        {"short: the properties window shrinks below its size", {0, 0, 1280, 560},
         {0, 0, 789, 560}, {789, 0, 491, 137}, {789, 137, 491, 423}},
        {"too short: the properties window covers the palette", {0, 0, 1280, 350},
         {0, 0, 789, 350}, {789, 0, 491, 137}, {789, 86, 491, 264}},
        {"smaller than the editor, off the origin", {100, 20, 600, 400},
         {100, 20, 600, 400}, {209, 20, 491, 137}, {209, 156, 491, 264}},
    };
    for (const Case& c : cases) {
        const WindowLayout layout =
            WindowLayout::arrange(c.area, editorMin, paletteMin, propertiesMin, propertiesShortest);
        EXPECT_EQ(layout.editor, c.editor) << c.what << ": " << text(layout.editor);
        EXPECT_EQ(layout.palette, c.palette) << c.what << ": " << text(layout.palette);
        EXPECT_EQ(layout.properties, c.properties) << c.what << ": " << text(layout.properties);
        // Whatever the sizes, no window may reach outside the work area.
        for (const wxRect& r : {layout.editor, layout.palette, layout.properties})
            EXPECT_TRUE(c.area.Contains(r)) << c.what << ": " << text(r) << " leaves the work area";
    }
}
