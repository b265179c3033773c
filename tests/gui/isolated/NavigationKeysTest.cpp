// The zoom keys, the wheel with Ctrl, Space with a drag and the arrow keys, typed and clicked
// for real (xdotool) into the editor window, under a window manager (openbox) that gives it the
// focus.
#include <cstdio>
#include <memory>
#include <string>


#include <wx/choice.h>

#include "CanvasTestSupport.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "harness/WindowManagerTest.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"

class NavigationKeysTest : public WindowManagerTest {
protected:
    void SetUp() override
    {
        WindowManagerTest::SetUp();
        // Nothing over the canvas where the pointer goes.
        palette().Hide();
        // The palette and properties frames are hidden so that no frame covers the canvas points
        // the pointer is sent to.
        properties().Hide();
        layer = &appendLayer(doc(), 400, 300, 16, 1);
        document().setCurrentLayer(layer);
        updateUI();
        commandOutput("xdotool search --name 'Yarb: Flixel Map Editor' windowactivate --sync >/dev/null 2>&1");
        // A fixed 100 ms pause: the condition is never true, so waitUntil only lets the activation
        // settle before focus is set.
        waitUntil([] { return false; }, 100);
        canvas().SetFocus();
        // Keys typed by xdotool go to the focused window, so every test depends on the canvas
        // holding focus.
        ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == &canvas(); }, 3000));
        // This starts the view well inside the map, so that scrolling and dragging in any
        // direction, including back up and left, can still change it.
        canvas().navigator().scrollTo({2000, 1500});
    }
    void TearDown() override
    {
        // This releases every key that a test holds down, so that a failed assertion cannot leave
        // Ctrl, Space or Shift pressed for the next test.
        commandOutput("xdotool keyup ctrl keyup space keyup shift >/dev/null 2>&1");
        WindowManagerTest::TearDown();
    }

    EditorCanvas& canvas() { return *editor().canvas; }
    wxString zoom() { return editor().zoomChoice->GetStringSelection(); }
    // Types `keys` (xdotool's names) and waits until the zoom shows `expected`, then a little
    // longer, so that a key acting twice would show.
    bool typeUntilZoom(const std::string& keys, const wxString& expected)
    {
        // --clearmodifiers keeps any modifier that is still held from combining with `keys`.
        commandOutput("xdotool key --clearmodifiers " + keys);
        const bool reached = waitUntil([&] { return zoom() == expected; });
        // The 300 ms pause is what catches a second step: if one key zoomed twice, the zoom would
        // move past `expected` here, and the check on the next line would fail.
        waitUntil([] { return false; }, 300);
        return reached && zoom() == expected;
    }
    // The screen position of a canvas pixel, for xdotool.
    std::string screenAt(wxPoint p)
    {
        const wxPoint s = canvas().ClientToScreen(p);
        return std::to_string(s.x) + " " + std::to_string(s.y);
    }

    Layer* layer = nullptr;
};

TEST_F(NavigationKeysTest, EachZoomKeyStepsOnce)
{
    // From 100, each key moves the zoom by exactly one step, so this sequence climbs 200, 300,
    // 400, 500 and then comes back down, before ctrl+0 resets it to 100.
    EXPECT_TRUE(typeUntilZoom("ctrl+plus", "200"));
    EXPECT_TRUE(typeUntilZoom("ctrl+equal", "300"));
    EXPECT_TRUE(typeUntilZoom("KP_Add", "400"));
    EXPECT_TRUE(typeUntilZoom("ctrl+KP_Add", "500"));
    EXPECT_TRUE(typeUntilZoom("ctrl+minus", "400"));
    EXPECT_TRUE(typeUntilZoom("KP_Subtract", "300"));
    EXPECT_TRUE(typeUntilZoom("ctrl+KP_Subtract", "200"));
    EXPECT_TRUE(typeUntilZoom("ctrl+0", "100"));

    commandOutput("xdotool key --clearmodifiers ctrl+g");
    EXPECT_TRUE(waitUntil([&] { return canvas().showGrid; }));
    commandOutput("xdotool key --clearmodifiers ctrl+g");
    EXPECT_TRUE(waitUntil([&] { return !canvas().showGrid; }));
}

TEST_F(NavigationKeysTest, CtrlAndTheWheelZoomAboutThePointer)
{
    const wxPoint mouse(230, 170);
    // This is the map point under the pointer before zooming; the check after the zoom requires
    // the same device pixel to still show this point.
    const CanvasMapping::Point point = canvas().mapping().deviceToMap(mouse.x, mouse.y);
    commandOutput("xdotool mousemove " + screenAt(mouse));
    waitUntil([] { return false; }, 200);
    // X button 4 is the wheel turned up, and with Ctrl it zooms in one step, from 100 to 200.
    commandOutput("xdotool keydown ctrl click 4 keyup ctrl");
    EXPECT_TRUE(waitUntil([&] { return zoom() == "200"; }));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(zoom(), "200");
    EXPECT_EQ(canvas().mapping().deviceToMap(mouse.x, mouse.y), point);
    // Two wheel-down clicks take the zoom from 200 to 100 and then to 50.
    commandOutput("xdotool keydown ctrl click 5 click 5 keyup ctrl");
    EXPECT_TRUE(waitUntil([&] { return zoom() == "50"; }));

    // Without Ctrl the wheel scrolls.
    const wxPoint view = canvas().navigator().view();
    commandOutput("xdotool click 5");
    EXPECT_TRUE(waitUntil([&] { return canvas().navigator().view() != view; }));
    EXPECT_EQ(zoom(), "50");
    EXPECT_EQ(canvas().navigator().view().x, view.x);
    // Turning the wheel down moves the view down only, so y grows and x stays the same.
    EXPECT_GT(canvas().navigator().view().y, view.y);
}

TEST_F(NavigationKeysTest, SpaceAndTheLeftButtonDragTheViewAndArrowsScroll)
{
    const wxPoint start = canvas().navigator().view();
    commandOutput("xdotool mousemove " + screenAt({300, 200}));
    waitUntil([] { return false; }, 200);
    // Space goes down before the button, so that the press starts a drag and not a stroke; the
    // undo check afterwards proves nothing was painted.
    commandOutput("xdotool keydown space");
    waitUntil([] { return false; }, 200);
    commandOutput("xdotool mousedown 1");
    waitUntil([] { return false; }, 100);
    commandOutput("xdotool mousemove " + screenAt({280, 190}));
    waitUntil([] { return false; }, 100);
    commandOutput("xdotool mousemove " + screenAt({240, 150}));
    waitUntil([] { return false; }, 100);
    commandOutput("xdotool mouseup 1 keyup space");
    // The pointer moved from (300,200) to (240,150), a change of (-60,-50), and at zoom 100 the
    // view moves the opposite way by (60,50).
    EXPECT_TRUE(waitUntil([&] { return canvas().navigator().view() == start + wxPoint(60, 50); }));
    EXPECT_FALSE(document().history().canUndo());  // nothing painted

    const wxPoint before = canvas().navigator().view();
    commandOutput("xdotool key --clearmodifiers Right");
    EXPECT_TRUE(waitUntil([&] { return canvas().navigator().view() == before + wxPoint(16, 0); }));
    commandOutput("xdotool key --clearmodifiers shift+Down");
    // Shift+Down scrolls by one whole client height, while x keeps the 16 added by Right.
    EXPECT_TRUE(waitUntil(
        [&] { return canvas().navigator().view() == before + wxPoint(16, canvas().GetClientSize().y); }));

    // The middle button drags too.
    const wxPoint now = canvas().navigator().view();
    commandOutput("xdotool mousemove " + screenAt({300, 200}) + " mousedown 2");
    waitUntil([] { return false; }, 100);
    commandOutput("xdotool mousemove " + screenAt({310, 230}));
    waitUntil([] { return false; }, 100);
    commandOutput("xdotool mouseup 2");
    // The pointer moved by (10,30), so the view moves back by the same amount.
    EXPECT_TRUE(waitUntil([&] { return canvas().navigator().view() == now - wxPoint(10, 30); }));
}
