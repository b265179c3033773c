/*
 * Starts the application under the test harness and checks what it starts with. The three windows
 * get the default arrangement when no placement comes from settings. The package setting depends
 * on what lies at org_flixel in the working directory. A map named on the command line that is
 * missing is logged as an error, and the empty default map stays. The tests that change the
 * working directory hold a ScopedCwd and call restart, so the new start-up reads that directory.
 */
#include <utility>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "app/WindowPlacer.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"

TEST_F(GuiTest, StartsWithThreeWindowsAtTheirPlaces)
{
    // Without a settings file: the default arrangement in the work area, its sizes as the
    // smallest (WindowPlacementTest checks the arrangement in detail).
    for (WindowPlacer::Which w : {WindowPlacer::editor, WindowPlacer::palette, WindowPlacer::properties})
        ASSERT_FALSE(app().windowPlacer().restoredFromSettings(w));
    // The client area is the desktop without reserved areas, the region the default arrangement
    // must fit in.
    const wxRect area = wxDisplay().GetClientArea();
    const wxRect e = editor().GetRect(), p = palette().GetRect(), q = properties().GetRect();
    EXPECT_EQ(e.GetTopLeft(), area.GetTopLeft());
    // GetRight is inclusive, so + 1 places the palette directly to the right of the editor. The
    // properties window goes directly below the palette in the same way.
    EXPECT_EQ(p.GetTopLeft(), wxPoint(e.GetRight() + 1, area.y));
    EXPECT_EQ(q.GetTopLeft(), wxPoint(p.x, p.GetBottom() + 1));
    // Minimum sizes the default arrangement gives each window: editor, palette, properties.
    for (const auto& [rect, minimum] : {std::pair(e, wxSize(700, 560)), std::pair(p, wxSize(400, 120)),
                                        std::pair(q, wxSize(400, 440))}) {
        EXPECT_GE(rect.width, minimum.x);
        EXPECT_GE(rect.height, minimum.y);
        EXPECT_TRUE(area.Contains(rect));
    }
    EXPECT_TRUE(editor().IsShown());
    EXPECT_TRUE(palette().IsShown());
    EXPECT_TRUE(properties().IsShown());
    // The palette and the properties window are owned by the editor frame.
    EXPECT_EQ(palette().GetParent(), &editor());
    EXPECT_EQ(properties().GetParent(), &editor());
    EXPECT_EQ(editor().GetTitle(), "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)");
    EXPECT_EQ(palette().GetTitle(), "Palette");
    EXPECT_EQ(document().currentLayer(), nullptr);
    EXPECT_TRUE(document().path().empty());
    EXPECT_EQ(document().baseDirectory(), workingDirectory());
    EXPECT_EQ(editor().canvas->GetName(), "panel");
}

TEST_F(GuiTest, OnlyAnOrgFlixelFileSwitchesThePackage)
{
    EXPECT_EQ(editorSettings().flixelPackage, L"com.adamatomic.flixel");
    // The working directory is restored when cwd goes out of scope; restart then reads the
    // temporary folder.
    ScopedCwd cwd(tempDir().path());
    // A folder named org_flixel leaves the package unchanged.
    wxFileName::Mkdir(tempDir().file(L"org_flixel"));
    restart();
    EXPECT_EQ(editorSettings().flixelPackage, L"com.adamatomic.flixel");
    EXPECT_EQ(document().baseDirectory(), tempDir().path());

    wxFileName::Rmdir(tempDir().file(L"org_flixel"));
    // An empty regular file of that name switches the package.
    writeFileBytes(tempDir().file(L"org_flixel"), "");
    restart();
    EXPECT_EQ(editorSettings().flixelPackage, L"org.flixel");
}

TEST_F(GuiTest, AMissingMapOnTheCommandLineLeavesTheDefaultMap)
{
    ScopedCwd cwd(tempDir().path());
    const std::wstring missing = tempDir().file(L"maps/missing.yarb");
    // The missing path is logged with the system's reason. The document stays unnamed and
    // layerless and keeps the working directory as its base.
    restart(missing);
    EXPECT_EQ(log.errors(),
              std::vector<std::wstring>{L"Error loading Yarb map from path: " + missing + L"\nNo such file or directory"});
    EXPECT_TRUE(document().path().empty());
    EXPECT_EQ(document().baseDirectory(), tempDir().path());
    EXPECT_EQ(document().currentLayer(), nullptr);
    EXPECT_TRUE(doc().layerList.layers.empty());
    EXPECT_TRUE(editor().IsShown());
    updateUI();
    EXPECT_EQ(editor().GetTitle(), "Yarb: Flixel Map Editor (Alpha 8.3 Tarvik)");
}
