// Real key presses, typed through the X server into the editor window.
#include <memory>

#include <wx/menu.h>

#include "history/EditorActionPaint.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"

namespace {

wxString label(EditorFrame& editor, int id)
{
    return editor.GetMenuBar()->FindItem(id)->GetItemLabel();
}

}  // namespace

TEST_F(GuiTest, EditorShortcutsOutliveTheLabelChanges)
{
    Layer& layer = addTestLayer(4, 3);
    state().history->addAction(std::make_unique<EditorActionPaint>(&layer, 0, 0, TileInfo{1, -1, 0, false}));
    state().history->addAction(std::make_unique<EditorActionPaint>(&layer, 1, 0, TileInfo{2, -1, 0, false}));
    updateUI();
    ASSERT_EQ(label(editor(), 1010), "Undo draw tile");  // the label holds no shortcut any more

    // Real key presses through GTK: its menu shortcuts went with the labels.
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(1, 0).tile == 0; }));
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(0, 0).tile == 0; }));
    updateUI();
    ASSERT_EQ(label(editor(), 1011), "Redo draw tile");
    typeKey(*editor().canvas, 'z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(0, 0).tile == 1; }));
    typeKey(*editor().canvas, 'y', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return layer.matrix.at(1, 0).tile == 2; }));
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 1u);  // each key acted once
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
