// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z typed as real keys (xdotool) into the palette and the
// properties window, under a window manager (openbox) that gives the windows the focus.
#include <cstdio>
#include <memory>
#include <string>

#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "editor/EditorFrame.h"
#include "harness/WindowManagerTest.h"
#include "history/PaintStep.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"
#include "properties/LayersPage.h"
#include "properties/MapPage.h"
#include "properties/PropertiesFrame.h"
#include "properties/ScreenPage.h"

class UndoShortcutsTest : public WindowManagerTest {
protected:
    void SetUp() override
    {
        WindowManagerTest::SetUp();
        layer = &addTestLayer(4, 3);
        for (int x = 0; x < 3; ++x)
            document().history().addAction(std::make_unique<PaintStep>(layer, x, 0, TileInfo{1, -1, 0, false}));
    }
    // How many of the three painted cells are still painted.
    int painted() const
    {
        int n = 0;
        for (int x = 0; x < 3; ++x) n += layer->matrix.at(x, 0).tile == 1;
        return n;
    }

    Layer* layer = nullptr;
};

TEST_F(UndoShortcutsTest, PaletteAndPropertiesWindowRunUndoAndRedo)
{
    typeInto("^Palette$", *palette().canvas, "ctrl+z");
    EXPECT_TRUE(waitUntil([&] { return painted() == 2; }));

    properties().notebook->SetSelection(2);  // "Layers"
    processEvents();

    typeInto("^Properties$", *properties().layersPage->layerList, "ctrl+z");
    EXPECT_TRUE(waitUntil([&] { return painted() == 1; }));
    typeInto("^Properties$", *properties().layersPage->layerList, "ctrl+y");
    EXPECT_TRUE(waitUntil([&] { return painted() == 2; }));
    typeInto("^Palette$", *palette().canvas, "ctrl+shift+z");
    EXPECT_TRUE(waitUntil([&] { return painted() == 3; }));
    EXPECT_FALSE(document().history().canRedo());  // each key acted once
}

TEST_F(UndoShortcutsTest, InsideATextFieldTheKeysBelongToTheField)
{
    PropertiesFrame& f = properties();
    f.notebook->SetSelection(1);  // "Map": the name text
    processEvents();
    typeInto("^Properties$", *f.mapPage->mapNameText, "ctrl+z");
    typeInto("^Properties$", *f.mapPage->mapNameText, "x");
    // The typed letter shows that the keys reached the field; the document kept its steps.
    EXPECT_TRUE(waitUntil([&] { return f.mapPage->mapNameText->GetValue().Contains("x"); }));
    EXPECT_EQ(painted(), 3);

    f.notebook->SetSelection(0);  // "Screen": a spin control is a text field too
    processEvents();
    typeInto("^Properties$", *f.screenPage->screenWidthSpin, "ctrl+z");
    typeInto("^Properties$", *f.screenPage->screenWidthSpin, "ctrl+y");
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(painted(), 3);
    EXPECT_EQ(document().history().actions.size(), 3u);

    // Out of the field again, the same key undoes.
    typeInto("^Properties$", *f.notebook, "ctrl+z");
    EXPECT_TRUE(waitUntil([&] { return painted() == 2; }));
}
