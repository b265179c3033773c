// Getting around the map: Ctrl+wheel and the View menu zoom, the wheel, the middle button,
// Space with the left button and the arrow keys scroll. Real wheel, button and key events are
// sent to the canvases.
#include <wx/choice.h>
#include <wx/menu.h>

#include "CanvasTestSupport.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"
#include "ui/WheelAccumulator.h"
#include "ui/ZoomSteps.h"

namespace {

enum { ctrl = 1, shift = 2 };

void sendWheel(wxWindow& window, wxPoint at, int rotation, int modifiers = 0,
               wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    event.SetPosition(at);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
    event.m_wheelAxis = axis;
    event.SetControlDown(modifiers & ctrl);
    event.SetShiftDown(modifiers & shift);
    window.GetEventHandler()->ProcessEvent(event);
}

void sendButton(wxWindow& window, wxEventType type, wxPoint at, bool left, bool middle)
{
    wxMouseEvent event(type);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    event.SetPosition(at);
    event.SetLeftDown(left);
    event.SetMiddleDown(middle);
    window.GetEventHandler()->ProcessEvent(event);
}

void sendKey(wxWindow& window, wxEventType type, int code, int modifiers = 0)
{
    wxKeyEvent event(type);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    event.m_keyCode = code;
    event.SetControlDown(modifiers & ctrl);
    event.SetShiftDown(modifiers & shift);
    window.GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST(WheelAccumulator, FractionsOfANotchAddUpAndTurningBackDropsTheRest)
{
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.add(30, 120), 0);
    EXPECT_EQ(wheel.add(30, 120), 0);
    EXPECT_EQ(wheel.add(30, 120), 0);
    EXPECT_EQ(wheel.add(30, 120), 1);
    EXPECT_EQ(wheel.add(300, 120), 2);  // 60 left over
    EXPECT_EQ(wheel.add(-60, 120), 0);  // the other way: the 60 are gone, not cancelled
    EXPECT_EQ(wheel.add(-60, 120), -1);
    EXPECT_EQ(wheel.add(12, 120, 48), 4);  // pixels: a tenth of a notch of 48
    EXPECT_EQ(wheel.add(3, 120, 48), 2);   // 0.8 left and 1.2 more
}

TEST_F(GuiTest, ZoomStepsFollowTheChoiceItems)
{
    const ZoomSteps steps(*editor().zoomChoice);
    EXPECT_FLOAT_EQ(steps.zoom(0), 0.25f);
    EXPECT_FLOAT_EQ(steps.zoom(8), 16.0f);
    EXPECT_EQ(steps.indexOf(1.0f), 2);
    EXPECT_EQ(steps.indexOf(0.75f), wxNOT_FOUND);
    struct Case {
        float from;
        int steps;
        int index;
    };
    for (const Case c : {Case{1.0f, 1, 3}, Case{1.0f, -1, 1}, Case{1.0f, 3, 5}, Case{0.25f, -1, 0}, Case{16.0f, 2, 8},
                         Case{0.75f, 1, 2}, Case{0.75f, -1, 1}, Case{0.1f, -1, 0}, Case{20.0f, -1, 8}})
        EXPECT_EQ(steps.step(c.from, c.steps), c.index) << c.from << " by " << c.steps;
}

class NavigationTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A canvas smaller than the map at 25 %, whatever room the screen gives the window.
        editor().SetSize(700, 560);
        processEvents();
        // 6400 x 4800 map pixels: room to scroll at every zoom.
        layer = &appendLayer(doc(), 400, 300, 16, 1);
        document().setCurrentLayer(layer);
        updateUI();
        ASSERT_EQ(canvas().GetVirtualSize(), wxSize(6401, 4801));  // the bounds have one pixel more
        ASSERT_GT(canvas().GetClientSize().x, 400);
        ASSERT_GT(canvas().GetClientSize().y, 300);
    }

    EditorCanvas& canvas() { return *editor().canvas; }
    wxPoint view() { return canvas().navigator().view(); }
    CanvasMapping::Point mapUnder(wxPoint p) { return canvas().mapping().deviceToMap(p.x, p.y); }
    wxString zoomShown() { return editor().zoomChoice->GetStringSelection(); }
    wxString zoomStatus() { return editor().statusBar->GetStatusText(EditorFrameGui::STATUS_ZOOM); }
    int viewMenu(const wxString& item) { return menuId(editor(), "View", item); }

    Layer* layer = nullptr;
};

TEST_F(NavigationTest, CanvasScrollsOnePixelPerUnit)
{
    int rx = 0, ry = 0;
    canvas().GetScrollPixelsPerUnit(&rx, &ry);
    EXPECT_EQ(rx, 1);
    EXPECT_EQ(ry, 1);
    canvas().navigator().scrollTo({1001, 333});
    EXPECT_EQ(view(), wxPoint(1001, 333));
    EXPECT_EQ(mapUnder({0, 0}), (CanvasMapping::Point{1001, 333}));
    // Held inside the map.
    canvas().navigator().scrollTo({-5, 99999});
    EXPECT_EQ(view(), wxPoint(0, 4801 - canvas().GetClientSize().y));
}

TEST_F(NavigationTest, CtrlWheelZoomsOneChoiceItemPerNotchKeepingThePointUnderTheMouse)
{
    canvas().navigator().scrollTo({2000, 1500});
    const wxPoint mouse(250, 180);
    const CanvasMapping::Point point = mapUnder(mouse);
    ASSERT_EQ(point, (CanvasMapping::Point{2250, 1680}));

    // GTK's smooth scrolling sends a notch in parts: the zoom changes when they make a whole one.
    for (int i = 0; i < 3; ++i) sendWheel(canvas(), mouse, 30, ctrl);
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 1.0f);
    sendWheel(canvas(), mouse, 30, ctrl);
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 2.0f);
    EXPECT_EQ(zoomShown(), "200");
    EXPECT_EQ(zoomStatus(), "200%");
    EXPECT_EQ(canvas().GetVirtualSize(), wxSize(12802, 9602));
    EXPECT_EQ(mapUnder(mouse), point);

    sendWheel(canvas(), mouse, 120, ctrl);
    EXPECT_EQ(zoomShown(), "300");
    EXPECT_EQ(mapUnder(mouse), point);
    sendWheel(canvas(), mouse, 5 * 120, ctrl);  // past the last item: held there
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 16.0f);
    EXPECT_EQ(zoomStatus(), "1600%");
    EXPECT_EQ(mapUnder(mouse), point);

    // Back down: two notches at once are two items.
    sendWheel(canvas(), mouse, -240, ctrl);
    EXPECT_EQ(zoomShown(), "500");
    EXPECT_EQ(mapUnder(mouse), point);
    sendWheel(canvas(), mouse, -6 * 120, ctrl);
    EXPECT_EQ(zoomShown(), "25");
    // A screen pixel now covers four map pixels: the one under the mouse still holds the point.
    const CanvasMapping::Point under = mapUnder(mouse);
    EXPECT_LE(under.x, point.x);
    EXPECT_GT(under.x + 4, point.x);
    EXPECT_LE(under.y, point.y);
    EXPECT_GT(under.y + 4, point.y);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(NavigationTest, MenuKeysAndChoiceZoomAboutTheMiddleOfTheView)
{
    canvas().navigator().scrollTo({2000, 1500});
    const wxPoint centre = editor().viewCentre();
    EXPECT_EQ(centre, wxPoint(canvas().GetClientSize().x / 2, canvas().GetClientSize().y / 2));
    const CanvasMapping::Point point = mapUnder(centre);

    EXPECT_EQ(editor().GetMenuBar()->FindItem(viewMenu("Zoom in"))->GetItemLabel(), "Zoom in\tCtrl++");
    EXPECT_EQ(editor().GetMenuBar()->FindItem(viewMenu("Zoom out"))->GetItemLabel(), "Zoom out\tCtrl+-");
    EXPECT_EQ(editor().GetMenuBar()->FindItem(viewMenu("Actual size"))->GetItemLabel(), "Actual size\tCtrl+0");

    sendMenu(editor(), viewMenu("Zoom in"));
    EXPECT_EQ(zoomShown(), "200");
    EXPECT_EQ(zoomStatus(), "200%");
    EXPECT_EQ(mapUnder(centre), point);
    sendMenu(editor(), viewMenu("Zoom in"));
    EXPECT_EQ(zoomShown(), "300");
    EXPECT_EQ(mapUnder(centre), point);
    sendMenu(editor(), viewMenu("Actual size"));
    EXPECT_EQ(zoomShown(), "100");
    EXPECT_EQ(mapUnder(centre), point);
    EXPECT_EQ(view(), wxPoint(2000, 1500));
    sendMenu(editor(), viewMenu("Zoom out"));
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 0.5f);
    EXPECT_LE(mapUnder(centre).x, point.x);
    EXPECT_GT(mapUnder(centre).x + 2, point.x);

    selectChoice(*editor().zoomChoice, "400");
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 4.0f);
    EXPECT_EQ(zoomStatus(), "400%");
    EXPECT_EQ(mapUnder(centre).x, point.x);

    // The extra keys Ctrl+=, keypad + and keypad - are in the window's accelerator table (the
    // labels show Ctrl++ and Ctrl+-): the process test types them.
    wxAcceleratorTable* keys = editor().GetAcceleratorTable();
    ASSERT_TRUE(keys && keys->IsOk());

    // The zoom set any other way shows in the choice and the status bar at the next update.
    editorSettings().editorZoom = 8.0f;
    updateUI();
    EXPECT_EQ(zoomShown(), "800");
    EXPECT_EQ(zoomStatus(), "800%");
}

TEST_F(NavigationTest, MiddleButtonDragsTheViewPixelForPixelAtEveryZoom)
{
    for (const wxString zoom : {"300", "25", "100"}) {
        selectChoice(*editor().zoomChoice, zoom);
        canvas().navigator().scrollTo({700, 500});
        const wxPoint from(300, 200), to(262, 173);
        const CanvasMapping::Point grabbed = mapUnder(from);
        sendButton(canvas(), wxEVT_MIDDLE_DOWN, from, false, true);
        sendButton(canvas(), wxEVT_MOTION, wxPoint(290, 190), false, true);
        sendButton(canvas(), wxEVT_MOTION, to, false, true);
        EXPECT_EQ(view(), wxPoint(700 + 38, 500 + 27)) << "zoom " << zoom;
        EXPECT_EQ(mapUnder(to), grabbed) << "zoom " << zoom;
        sendButton(canvas(), wxEVT_MIDDLE_UP, to, false, false);
        sendButton(canvas(), wxEVT_MOTION, wxPoint(100, 100), false, false);
        EXPECT_EQ(view(), wxPoint(738, 527)) << "the drag ended with the button";
    }
    EXPECT_FALSE(document().history().canUndo());
}

TEST_F(NavigationTest, SpaceTurnsTheLeftButtonIntoADragOfTheView)
{
    selectChoice(*editor().zoomChoice, "200");
    canvas().navigator().scrollTo({400, 400});
    layer->selectedTile.tile = 5;
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_SPACE);
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_SPACE);  // the key repeats while held
    sendButton(canvas(), wxEVT_LEFT_DOWN, wxPoint(300, 200), true, false);
    sendButton(canvas(), wxEVT_MOTION, wxPoint(200, 150), true, false);
    sendButton(canvas(), wxEVT_LEFT_UP, wxPoint(200, 150), false, false);
    EXPECT_EQ(view(), wxPoint(500, 450));
    // Nothing was painted.
    EXPECT_FALSE(document().history().canUndo());
    for (const TileInfo& cell : layer->matrix.array) ASSERT_EQ(cell.tile, 1u);

    // Without Space the left button paints again.
    sendKey(canvas(), wxEVT_KEY_UP, WXK_SPACE);
    sendButton(canvas(), wxEVT_LEFT_DOWN, wxPoint(10, 10), true, false);
    sendButton(canvas(), wxEVT_LEFT_UP, wxPoint(10, 10), false, false);
    EXPECT_EQ(view(), wxPoint(500, 450));
    EXPECT_TRUE(document().history().canUndo());
    const CanvasMapping::Point cell{(500 + 10) / 2 / 16, (450 + 10) / 2 / 16};
    EXPECT_EQ(layer->matrix.at(uint32_t(cell.x), uint32_t(cell.y)).tile, 5u);

    // Space released while another window had the focus: losing the focus forgets it.
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_SPACE);
    wxFocusEvent lost(wxEVT_KILL_FOCUS, canvas().GetId());
    lost.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(lost);
    sendButton(canvas(), wxEVT_LEFT_DOWN, wxPoint(10, 40), true, false);
    sendButton(canvas(), wxEVT_LEFT_UP, wxPoint(10, 40), false, false);
    EXPECT_EQ(layer->matrix.at(uint32_t(cell.x), uint32_t(cell.y + 1)).tile, 5u);
}

TEST_F(NavigationTest, WheelScrollsDownAndShiftWheelSideways)
{
    canvas().navigator().scrollTo({1000, 1000});
    const wxPoint mouse(100, 100);
    sendWheel(canvas(), mouse, -120);  // a notch toward the user: down
    EXPECT_EQ(view(), wxPoint(1000, 1048));
    sendWheel(canvas(), mouse, 60);  // half a notch up
    EXPECT_EQ(view(), wxPoint(1000, 1024));
    sendWheel(canvas(), mouse, -120, shift);
    EXPECT_EQ(view(), wxPoint(1048, 1024));
    sendWheel(canvas(), mouse, 120, shift);
    EXPECT_EQ(view(), wxPoint(1000, 1024));
    sendWheel(canvas(), mouse, 120, 0, wxMOUSE_WHEEL_HORIZONTAL);  // a tilt wheel or touchpad to the right
    EXPECT_EQ(view(), wxPoint(1048, 1024));
    EXPECT_FLOAT_EQ(editorSettings().editorZoom, 1.0f);
}

TEST_F(NavigationTest, ArrowKeysScrollATileOfTheCurrentLayerShiftArrowsAScreen)
{
    selectChoice(*editor().zoomChoice, "200");
    canvas().navigator().scrollTo({1000, 1000});
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_RIGHT);
    EXPECT_EQ(view(), wxPoint(1032, 1000));
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_DOWN);
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_DOWN);
    EXPECT_EQ(view(), wxPoint(1032, 1064));
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_NUMPAD_LEFT);
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_UP);
    EXPECT_EQ(view(), wxPoint(1000, 1032));

    const wxSize screen = canvas().GetClientSize();
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_RIGHT, shift);
    EXPECT_EQ(view(), wxPoint(1000 + screen.x, 1032));
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_DOWN, shift);
    EXPECT_EQ(view(), wxPoint(1000 + screen.x, 1032 + screen.y));

    // Another layer's tiles: 8 pixels at 200 %.
    Layer& small = appendLayer(doc(), 10, 10, 8, 1);
    document().setCurrentLayer(&small);
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_LEFT);
    EXPECT_EQ(view(), wxPoint(1000 + screen.x - 16, 1032 + screen.y));
    // Ctrl+arrow is not a scroll key.
    sendKey(canvas(), wxEVT_KEY_DOWN, WXK_LEFT, ctrl);
    EXPECT_EQ(view(), wxPoint(1000 + screen.x - 16, 1032 + screen.y));
}

TEST_F(NavigationTest, PaletteZoomsWithCtrlWheelKeepingTheTileUnderTheMouse)
{
    giveTileset(*layer, solidStrip(64, 16));  // 1024 pixels wide: wrapped into rows
    palette().refreshTiles();
    PaletteCanvas& strip = *palette().canvas;
    int rx = 0, ry = 0;
    strip.GetScrollPixelsPerUnit(&rx, &ry);
    EXPECT_EQ(rx, 1);
    const wxPoint mouse(3 * 16 + 8, 16 + 8);
    auto tileUnderMouse = [&] {
        const wxPoint at = strip.navigator().view() + mouse;
        return strip.wrap().tileAt(at.x, at.y);
    };
    const long second = strip.GetClientSize().x / 16 + 3;  // second row, fourth column
    ASSERT_LT(second, 60);
    ASSERT_EQ(tileUnderMouse(), second);
    // Each zoom keeps the tile under the mouse in the mouse's row; the new width may move it
    // sideways.
    struct Step {
        int rotation;
        const char* zoom;
    };
    for (const Step step : {Step{60, "100"}, Step{60, "200"}, Step{120 * 3, "500"}, Step{-120, "400"}}) {
        SCOPED_TRACE(step.zoom);
        const long tile = tileUnderMouse();
        ASSERT_GE(tile, 0);
        sendWheel(strip, mouse, step.rotation, ctrl);
        EXPECT_EQ(palette().zoomChoice->GetStringSelection(), step.zoom);
        wxRect square = strip.wrap().square(uint32_t(tile));
        square.Offset(-strip.navigator().view());
        EXPECT_TRUE(square.y <= mouse.y && mouse.y <= square.GetBottom()) << square.y;
        // A click in that row and column picks it.
        sendMouse(strip, wxEVT_LEFT_DOWN, square.x + square.width / 2, mouse.y, true);
        EXPECT_EQ(long(layer->selectedTile.tile), tile);
    }
    EXPECT_FLOAT_EQ(editorSettings().paletteZoom, 4.0f);
    const int wide = strip.GetClientSize().x / 64;
    EXPECT_EQ(strip.stripVirtualSize(), wxSize(wide * 64, (64 + wide - 1) / wide * 64));

    // The plain wheel scrolls through the rows.
    strip.navigator().scrollTo({0, 0});
    sendWheel(strip, mouse, -120);
    EXPECT_EQ(strip.navigator().view(), wxPoint(0, 48));
}
