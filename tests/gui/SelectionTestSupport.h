#pragma once
// The selection tool's tests: a layer of known tiles, real mouse and key events for the canvas
// and the frames, the history as the menus show it.
#include <wx/listctrl.h>
#include <wx/tglbtn.h>

#include "CanvasTestSupport.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"
#include "properties/LayersPage.h"
#include "properties/PropertiesFrame.h"

class SelectionTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        canvas().settingsSource = [this] { return settings; };
        // 10 x 8 cells of 16 pixels; cell (x, y) holds tile (x + y) % 7 + 1.
        layer = &appendLayer(doc(), 10, 8, 16);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 10; ++x) layer->matrix.at(x, y).tile = (x + y) % 7 + 1;
        document().setCurrentLayer(layer);
        document().markSaved();
        chooseTool(EditorSettings::toolSelection);
    }

    EditorCanvas& canvas() { return *editor().canvas; }
    SelectionTool& tool() { return canvas().selectionTool(); }

    // The centre of cell (c, r) at zoom 1 without scrolling.
    static wxPoint at(int c, int r) { return wxPoint(c * 16 + 8, r * 16 + 8); }

    void mouse(wxEventType type, const wxPoint& p, bool left = false, int modifiers = wxMOD_NONE)
    {
        wxMouseEvent event(type);
        event.SetEventObject(&canvas());
        event.SetId(canvas().GetId());
        event.SetPosition(p);
        event.SetLeftDown(left);
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    void press(const wxPoint& p, int modifiers = wxMOD_NONE) { mouse(wxEVT_LEFT_DOWN, p, true, modifiers); }
    void moveTo(const wxPoint& p, bool left = true) { mouse(wxEVT_MOTION, p, left); }
    void release(const wxPoint& p) { mouse(wxEVT_LEFT_UP, p); }
    void drag(const wxPoint& from, const wxPoint& to)
    {
        press(from);
        moveTo(wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        moveTo(to);
        release(to);
    }
    void click(const wxPoint& p, int modifiers = wxMOD_NONE)
    {
        press(p, modifiers);
        release(p);
    }
    // A key as the frame receives it first, before the window that has the focus.
    void key(int code)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    void chooseTool(int tool)
    {
        for (wxBitmapToggleButton* b : palette().toolButtons) {
            if (PaletteFrame::toolForButton(b->GetId()) != tool) continue;
            b->SetValue(true);
            wxCommandEvent event(wxEVT_TOGGLEBUTTON, b->GetId());
            event.SetEventObject(b);
            event.SetInt(1);
            b->GetEventHandler()->ProcessEvent(event);
        }
    }
    void menu(int id) { sendMenu(editor(), id); }
    // Makes `target` the current layer as a click on its row of the properties window's layer
    // list does (the list sends its selection event).
    void pickLayer(const Layer& target)
    {
        document().map().changes.notify(DocumentChange::layerList);  // layers appended by the test show up
        processEvents();
        wxListCtrl& list = *properties().layersPage->layerList;
        for (long row = 0; row < list.GetItemCount(); ++row)
            if (reinterpret_cast<const Layer*>(list.GetItemData(row)) == &target)
                list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        processEvents();
        ASSERT_EQ(document().currentLayer(), &target);
    }

    wxString statusZoomField() { return editor().statusBar->GetStatusText(EditorFrameGui::STATUS_ZOOM); }
    wxString undoLabel()
    {
        updateUI();
        return editor().GetMenuBar()->FindItem(EditorFrameGui::ID_UNDO)->GetItemLabel().BeforeFirst('\t');
    }
    std::vector<uint32_t> tiles(const CellRect& r) const
    {
        std::vector<uint32_t> v;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) v.push_back(layer->matrix.at(x, y).tile);
        return v;
    }
    wxImage render(int w, int h, float zoom = 1.0f)
    {
        editorSettings().editorZoom = zoom;
        return renderToImage(w, h, [&](wxDC& dc) { canvas().render(dc, wxRect(0, 0, w, h)); });
    }

    CanvasSettings settings;
    Layer* layer = nullptr;
};
