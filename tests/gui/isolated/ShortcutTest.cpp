// Real key presses, typed through the X server into the editor window.
#include <memory>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "history/PaintStep.h"

namespace {

wxString label(EditorFrame& editor, int id)
{
    // The label includes the shortcut after a tab, as the expected strings show.
    return editor.GetMenuBar()->FindItem(id)->GetItemLabel();
}

}  // namespace

TEST_F(GuiTest, EachShortcutActsOnceWhileTheLabelsShowIt)
{
    Layer& layer = addTestLayer(4, 3);
    // Three steps: a stroke of two cells, then two single cells.
    {
        // Both paint steps are added inside one group and committed, so a single undo takes back
        // the whole two-cell stroke, named "draw tiles".
        UndoHistory::Group stroke(document().history(), "draw tiles");
        document().history().addAction(std::make_unique<PaintStep>(&layer, 3, 2, TileInfo{3, -1, 0, false}));
        document().history().addAction(std::make_unique<PaintStep>(&layer, 2, 2, TileInfo{3, -1, 0, false}));
        stroke.commit();
    }
    document().history().addAction(std::make_unique<PaintStep>(&layer, 0, 0, TileInfo{1, -1, 0, false}));
    document().history().addAction(std::make_unique<PaintStep>(&layer, 1, 0, TileInfo{2, -1, 0, false}));
    updateUI();
    // The newest step is the single cell at (1,0), hence the singular label.
    ASSERT_EQ(label(editor(), EditorFrame::ID_UNDO), "Undo draw tile\tCtrl+Z");

    // The condition is never true, so this simply waits the full 300, giving a key handled twice
    // time to show as a second undo or redo.
    auto settle = [&] { waitUntil([] { return false; }, 300); };
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(1, 0).tile == 0; }));
    settle();
    // (0,0) still holds tile 1, so the key undid only the step at (1,0).
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 1u);  // one step, not two
    updateUI();
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(0, 0).tile == 0; }));
    settle();
    EXPECT_EQ(layer.matrix.at(2, 2).tile, 3u);
    updateUI();
    ASSERT_EQ(label(editor(), EditorFrame::ID_UNDO), "Undo draw tiles\tCtrl+Z");
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL);  // the whole stroke
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(2, 2).tile == 0 && layer.matrix.at(3, 2).tile == 0; }));

    updateUI();
    ASSERT_EQ(label(editor(), EditorFrame::ID_REDO), "Redo draw tiles\tCtrl+Shift+Z");
    // Ctrl+Shift+Z redoes the stroke; (0,0) still at 0 afterwards shows it redid exactly one step.
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(2, 2).tile == 3; }));
    settle();
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 0u);
    updateUI();
    // Ctrl+Y is the second redo key; (1,0) staying at 0 shows it too acted once.
    typeKey(*editor().canvas, 'y', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(0, 0).tile == 1; }));
    settle();
    EXPECT_EQ(layer.matrix.at(1, 0).tile, 0u);
}

TEST_F(GuiTest, AltAndTheUnderlinedLetterOpenTheMenu)
{
    wxMenu* opened = nullptr;
    editor().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        // Only the first opened menu is kept, so a submenu opened later cannot replace it; Skip
        // lets the usual handling of the event go on.
        if (!opened) opened = e.GetMenu();
        e.Skip();
    });
    typeKey(*editor().canvas, 'f', wxMOD_ALT);
    EXPECT_TRUE(waitUntil([&] { return opened != nullptr; }));
    EXPECT_EQ(opened, editor().menuFile);
    // Escape closes the menu before the next Alt key is typed.
    wxUIActionSimulator().Char(WXK_ESCAPE);
    waitUntil([] { return false; }, 200);

    // Another menu, once the first has closed.
    opened = nullptr;
    typeKey(*editor().canvas, 'v', wxMOD_ALT);
    EXPECT_TRUE(waitUntil([&] { return opened != nullptr; }));
    EXPECT_EQ(opened, editor().menuView);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    waitUntil([] { return false; }, 200);
}

TEST_F(GuiTest, F1OpensTheUserGuide)
{
    typeKey(*editor().canvas, WXK_F1);
    // The test program has no guide beside it: the command says where it looked.
    ASSERT_TRUE(waitUntil([&] { return !prompter().urls.empty() || !log.errors().empty(); }));
    if (prompter().urls.empty()) {
        EXPECT_NE(log.errors()[0].find(L"The user guide was not found at"), std::wstring::npos);
    } else {
        EXPECT_TRUE(prompter().urls[0].EndsWith("/guide.html"));
    }
}
