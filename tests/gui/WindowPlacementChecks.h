#pragma once
// Where the windows open and how they come back: checks shared by the tests without a window
// manager (WindowPlacementTest.cpp) and under openbox (isolated/WindowPlacementOpenboxTest.cpp).
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/listbook.h>

#include "SendEvents.h"
#include "app/WindowPlacer.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"
#include "properties/LayerOptionsPage.h"
#include "properties/LayersPage.h"
#include "properties/PropertiesFrame.h"
#include "ui/Settings.h"

class WindowPlacementChecks : public GuiTest {
protected:
    // Whether a window manager gives the windows frames (the openbox tests).
    virtual bool underWindowManager() const { return false; }

    // A window manager tells a window's frame after the window is shown, and the windows are
    // placed again then: waits for the frames of the shown windows and for that placement.
    void settle()
    {
        if (underWindowManager()) {
            EXPECT_TRUE(waitUntil(
                [&] {
                    for (wxTopLevelWindow* w : windows())
                        if (w->IsShown() && w->GetSize().x <= w->GetClientSize().x) return false;
                    return true;
                },
                20000))
                << "the window manager gave no frames";
            waitUntil([] { return false; }, 500);  // the placement that follows, and its answer
            processEvents();
            return;
        }
        // Without one the X server answers at once, but a window shown or hidden hears of it
        // (and is put back) only when that answer is handled: under load it may still be on its
        // way when the test acts again. A question to the server (the pointer's place) waits
        // for its answer, and every event the server sent before it is then queued; handling
        // them may ask for more, so until the windows stay as they are.
        std::vector<wxRect> last;
        for (int round = 0; round < 10; ++round) {
            wxGetMousePosition();
            processEvents();
            std::vector<wxRect> now;
            for (wxTopLevelWindow* w : windows()) now.push_back(w->IsShown() ? w->GetRect() : wxRect());
            if (now == last) return;
            last = now;
        }
    }

    // Waits until the properties window and its current page keep their sizes for a moment: the
    // answers to a resize, and the layout of a page just selected, arrive after the call.
    void settleSizes()
    {
        wxListbook* book = properties().notebook;
        auto sizes = [&] {
            const wxWindow* page = book->GetCurrentPage();
            return std::vector<wxSize>{properties().GetClientSize(), page ? page->GetClientSize() : wxSize(),
                                       page ? page->GetVirtualSize() : wxSize()};
        };
        std::vector<wxSize> last = sizes();
        wxLongLong since = wxGetLocalTimeMillis();
        waitUntil(
            [&] {
                const std::vector<wxSize> now = sizes();
                if (now != last) {
                    last = now;
                    since = wxGetLocalTimeMillis();
                }
                return wxGetLocalTimeMillis() - since >= 150;
            },
            3000);
    }

    std::vector<wxTopLevelWindow*> windows() { return {&editor(), &palette(), &properties()}; }

    static wxRect workArea() { return wxDisplay().GetClientArea(); }

    static std::string text(const wxRect& r)
    {
        return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height) + ")";
    }

    // A control's rectangle in the client area of its window.
    static wxRect rectInWindow(wxTopLevelWindow& window, wxWindow& control)
    {
        return wxRect(window.ScreenToClient(control.GetScreenPosition()), control.GetSize());
    }

    void expectInside(const wxRect& area)
    {
        for (wxTopLevelWindow* w : windows())
            EXPECT_TRUE(area.Contains(w->GetRect())) << text(w->GetRect()) << " leaves " << text(area);
    }

    void expectInsideAndApart(const wxRect& area)
    {
        expectInside(area);
        const wxRect p = palette().GetRect(), q = properties().GetRect();
        EXPECT_FALSE(p.Intersects(q)) << text(p) << " and " << text(q);
        EXPECT_EQ(p.x, q.x) << "the palette and the properties window make one column";
        EXPECT_LT(p.y, q.y) << "the palette is above the properties window";
    }

    void expectNoPageScrollsSideways(const std::string& when)
    {
        wxListbook* book = properties().notebook;
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            book->SetSelection(i);
            settleSizes();
            const wxWindow* page = book->GetPage(i);
            EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x)
                << when << ": the page \"" << book->GetPageText(i).utf8_string() << "\" scrolls sideways";
        }
    }

    // The default arrangement of a first start: the editor on the left, the palette above the
    // properties window in a column on its right, every window at least its default size,
    // the editor taking what the column leaves of the work area.
    void checkDefaultArrangement()
    {
        // A first start: the places written since are this start's own.
        for (WindowPlacer::Which w : {WindowPlacer::editor, WindowPlacer::palette, WindowPlacer::properties})
            ASSERT_FALSE(app().windowPlacer().restoredFromSettings(w));
        settle();
        const wxRect area = workArea();
        expectInsideAndApart(area);
        const wxRect e = editor().GetRect(), p = palette().GetRect(), q = properties().GetRect();
        EXPECT_FALSE(e.Intersects(p)) << text(e) << " and " << text(p);
        EXPECT_FALSE(e.Intersects(q)) << text(e) << " and " << text(q);
        EXPECT_EQ(e.GetTopLeft(), area.GetTopLeft());
        EXPECT_EQ(e.height, area.height);
        EXPECT_EQ(p.x, e.GetRight() + 1);
        EXPECT_EQ(p.GetTopRight(), area.GetTopRight());
        EXPECT_EQ(q.y, p.GetBottom() + 1);
        EXPECT_EQ(q.GetBottom(), area.GetBottom());
        EXPECT_GE(e.width, 700);
        EXPECT_GE(e.height, 560);
        EXPECT_GE(p.width, 400);
        EXPECT_GE(p.height, 120);
        EXPECT_GE(q.width, 400);
        EXPECT_GE(q.height, 440);

        // The whole tool row and a row of tiles (32 pixels without a layer).
        const wxRect client(palette().GetClientSize());
        for (wxWindow* control : {static_cast<wxWindow*>(palette().toolButtons[0]),
                                  static_cast<wxWindow*>(palette().toolButtons[3]),
                                  static_cast<wxWindow*>(palette().affectComplexCheck)})
            EXPECT_TRUE(client.Contains(rectInWindow(palette(), *control)))
                << text(rectInWindow(palette(), *control)) << " outside " << text(client);
        EXPECT_GE(palette().canvas->GetClientSize().y, 32);
        expectNoPageScrollsSideways("at start");
    }

    // On a map: a row of its tiles in the palette; no page scrolls sideways, whatever is shown,
    // even in the narrowest window; a page taller than the window scrolls to its last control.
    void checkPagesFitTheirContent()
    {
        restart(wxString(YARB_SOURCE_DIR) + "/examples/example.yarb");
        settle();
        ASSERT_NE(document().currentLayer(), nullptr);
        EXPECT_GE(palette().canvas->GetClientSize().y, static_cast<int>(document().currentLayer()->tileset.tileSize));
        expectNoPageScrollsSideways("on the example map");

        properties().notebook->SetSelection(2);
        send::click(properties().layersPage->lyrAddButton);
        processEvents();
        ASSERT_EQ(doc().layerList.layers.size(), 5u);
        expectNoPageScrollsSideways("after adding a layer");

        // Resized by the user to its smallest: the window manager keeps it at least that big.
        const wxSize smallest = properties().GetMinClientSize();
        properties().SetClientSize(smallest);
        settle();
        settleSizes();
        EXPECT_EQ(properties().GetClientSize(), smallest);
        expectNoPageScrollsSideways("in the smallest window");

        wxListbook* book = properties().notebook;
        book->SetSelection(3);
        settleSizes();
        auto* page = static_cast<wxScrolledWindow*>(book->GetPage(3));
        wxWindow* last = properties().layerOptionsPage->lyrOptAutoTileCheck;
        const wxRect visible(page->GetClientSize());
        ASSERT_GT(page->GetVirtualSize().y, visible.height) << "the page is not taller than the window";
        EXPECT_FALSE(visible.Contains(wxRect(page->ScreenToClient(last->GetScreenPosition()), last->GetSize())));
        page->Scroll(0, page->GetVirtualSize().y);
        processEvents();
        EXPECT_TRUE(visible.Contains(wxRect(page->ScreenToClient(last->GetScreenPosition()), last->GetSize())))
            << "\"Let the game auto-tile\" cannot be scrolled to";
    }

    // Each window's geometry and shown state come back from the settings file; the View items
    // follow the shown state.
    void checkRestoredFromSettings()
    {
        settle();
        const wxRect area = workArea();
        editor().SetSize(wxRect(area.x + 20, area.y + 20, 680, 580));
        palette().SetSize(wxRect(area.x + 710, area.y + 20, 550, 150));
        properties().SetSize(wxRect(area.x + 710, area.y + 200, 550, 600));
        settle();
        const wxRect e = editor().GetRect(), p = palette().GetRect(), q = properties().GetRect();
        GuiTest::sendMenu(editor(), editor().menuItemPalette->GetId());
        ASSERT_FALSE(palette().IsShown());

        restart();
        settle();
        EXPECT_EQ(editor().GetRect(), e) << text(editor().GetRect());
        EXPECT_EQ(palette().GetRect(), p) << text(palette().GetRect());
        EXPECT_EQ(properties().GetRect(), q) << text(properties().GetRect());
        EXPECT_FALSE(palette().IsShown());
        EXPECT_FALSE(editor().menuItemPalette->IsChecked());
        EXPECT_TRUE(properties().IsShown());
        EXPECT_TRUE(editor().menuItemProperties->IsChecked());
        const std::string file = readFileBytes(settingsFilePath().ToStdWstring());
        EXPECT_NE(file.find("[Persistent_Options/Window/palette]"), std::string::npos) << file;

        // Shown again from the View menu, where it was; the properties window closed by its
        // close box stays closed at the next start.
        GuiTest::sendMenu(editor(), editor().menuItemPalette->GetId());
        settle();
        EXPECT_TRUE(palette().IsShown());
        EXPECT_EQ(palette().GetRect(), p) << text(palette().GetRect());
        properties().Close();
        processEvents();
        ASSERT_FALSE(properties().IsShown());
        restart();
        settle();
        EXPECT_TRUE(palette().IsShown());
        EXPECT_TRUE(editor().menuItemPalette->IsChecked());
        EXPECT_FALSE(properties().IsShown());
        EXPECT_FALSE(editor().menuItemProperties->IsChecked());
    }

    // Saved geometry that is not wholly on a screen gives way to the default arrangement.
    void checkOffScreenGeometryFallsBack()
    {
        settle();
        const wxRect area = workArea();
        const wxRect defaultEditor = editor().GetRect();
        const wxRect savedPalette(area.x + 30, area.y + 40, 500, 200);
        const wxRect offScreen[] = {
            {5000, 50, 700, 560},                          // a screen that is gone
            {area.GetRight() - 100, area.y, 700, 560},     // mostly past the right edge
            {area.x, -400, 700, 560},                      // above the screen
        };
        for (const wxRect& editorRect : offScreen) {
            app().destroyWindows();
            processEvents();
            wxConfigBase& s = settings();
            const wxRect rects[] = {editorRect, savedPalette};
            const char* names[] = {"editor", "palette"};
            for (int i = 0; i < 2; ++i) {
                const wxString key = wxString("/Persistent_Options/Window/") + names[i] + "/";
                s.Write(key + "x", rects[i].x);
                s.Write(key + "y", rects[i].y);
                s.Write(key + "w", rects[i].width);
                s.Write(key + "h", rects[i].height);
            }
            restart();
            settle();
            EXPECT_EQ(editor().GetRect(), defaultEditor) << "saved " << text(editorRect);
            EXPECT_EQ(palette().GetRect(), savedPalette) << text(palette().GetRect());
            expectInside(area);
        }
    }

    // In a work area too small for the default sizes the column covers the editor, and no
    // window leaves the work area.
    void checkSmallWorkArea()
    {
        settle();
        const wxRect area(workArea().x + 10, workArea().y + 10, 900, 560);
        app().windowPlacer().arrange(area);
        settle();
        expectInsideAndApart(area);
        EXPECT_EQ(editor().GetPosition(), area.GetTopLeft());
        EXPECT_EQ(palette().GetRect().GetTopRight(), area.GetTopRight());
    }

    // Hidden and shown again from the View menu, the palette and the properties window come back
    // where they were at their sizes, so neither covers the other's controls.
    void checkHidingAndShowingKeepsThePlaces()
    {
        settle();
        const wxRect p = palette().GetRect(), q = properties().GetRect();
        const int paletteItem = menuId(editor(), "View", "Palette");
        const int propertiesItem = menuId(editor(), "View", "Properties");
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (int item : {paletteItem, paletteItem, propertiesItem, propertiesItem}) {
                sendMenu(editor(), item);
                settle();
            }
            ASSERT_TRUE(palette().IsShown() && properties().IsShown());
            EXPECT_EQ(text(palette().GetRect()), text(p));
            EXPECT_EQ(text(properties().GetRect()), text(q));
            expectInsideAndApart(workArea());
            const wxRect client(palette().GetClientSize());
            EXPECT_TRUE(client.Contains(rectInWindow(palette(), *palette().affectComplexCheck)));
        }
    }
};
