// The tools' single keys and the window keys typed as real keys (xdotool) under a window manager
// (openbox) that gives the windows the focus.
#include <cstdio>
#include <memory>
#include <string>

#include <wx/textctrl.h>

#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "harness/WindowManagerTest.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"
#include "properties/LayerOptionsPage.h"
#include "properties/PropertiesFrame.h"

class ToolKeysTest : public WindowManagerTest {
protected:
    void SetUp() override
    {
        WindowManagerTest::SetUp();
        addTestLayer(4, 3);
    }
    // The tool is polled because the typed key reaches the window some time after typeInto
    // returns.
    bool toolBecomes(int tool) { return waitUntil([&] { return editorSettings().tool() == tool; }); }
};

TEST_F(ToolKeysTest, TheToolKeysWorkInTheEditorAndThePalette)
{
    const struct {
        const char* key;
        int tool;
    } keys[] = {{"f", EditorSettings::toolBucket}, {"s", EditorSettings::toolSelection},
                {"o", EditorSettings::toolSprite}, {"t", EditorSettings::toolTerrain},
                {"b", EditorSettings::toolPencil}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        typeInto("Yarb: Flixel Map Editor", *editor().canvas, k.key);
        EXPECT_TRUE(toolBecomes(k.tool));
        // toolButtons is indexed by the tool's value, so the button of the tool just chosen must
        // be the pressed one.
        EXPECT_TRUE(palette().toolButtons[k.tool]->GetValue());  // the row is in the tools' order
    }
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        typeInto("^Palette$", *palette().canvas, k.key);
        EXPECT_TRUE(toolBecomes(k.tool));
    }
    // The Tools menu shows the tool chosen.
    typeInto("^Palette$", *palette().canvas, "shift+s");  // S with Shift is no tool key
    typeInto("^Palette$", *palette().canvas, "o");
    ASSERT_TRUE(toolBecomes(EditorSettings::toolSprite));
    updateUI();
    EXPECT_TRUE(editor().menuItemTools[EditorSettings::toolSprite]->IsChecked());
}

TEST_F(ToolKeysTest, KeysTypedIntoTextFieldsStayText)
{
    properties().notebook->SetSelection(3);  // "Layer options"
    wxTextCtrl& name = *properties().layerOptionsPage->lyrOptNameText;
    name.ChangeValue("");
    // The expected value "bosf" has no spaces: the string names four keys, b, o, s and f.
    typeInto("^Properties$", name, "b o s f");
    EXPECT_TRUE(waitUntil([&] { return name.GetValue() == "bosf"; })) << name.GetValue();
    // The tool is still the pencil, so none of these keys switched the tool.
    EXPECT_EQ(editorSettings().tool(), EditorSettings::toolPencil);
}

TEST_F(ToolKeysTest, CtrlShiftPShowsAndHidesThePalette)
{
    typeInto("Yarb: Flixel Map Editor", *editor().canvas, "ctrl+shift+p");
    EXPECT_TRUE(waitUntil([&] { return !palette().IsShown(); }));
    EXPECT_FALSE(editor().menuItemPalette->IsChecked());
    typeInto("Yarb: Flixel Map Editor", *editor().canvas, "ctrl+shift+p");
    EXPECT_TRUE(waitUntil([&] { return palette().IsShown(); }));
    // The key toggles only the palette; the properties window stays shown.
    EXPECT_TRUE(properties().IsShown());
}
