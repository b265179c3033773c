// The palette window: tool buttons, zoom, tile picking and its canvas.
#include <wx/tglbtn.h>

#include "CanvasTestSupport.h"
#include "editor/EditorFrame.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"

namespace {

void click(wxBitmapToggleButton& button)
{
    button.SetValue(!button.GetValue());
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, button.GetId());
    event.SetEventObject(&button);
    event.SetInt(button.GetValue());
    button.GetEventHandler()->ProcessEvent(event);
}

void choose(wxChoice& choice, const wxString& item)
{
    choice.SetStringSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(choice.GetSelection());
    event.SetString(item);
    choice.GetEventHandler()->ProcessEvent(event);
}

}  // namespace

class PaletteTest : public GuiTest {
protected:
    PaletteCanvas& canvas() { return *palette().canvas; }
    wxImage render(int w, int h)
    {
        return renderToImage(w, h, [&](wxDC& dc) { canvas().render(dc, wxRect(0, 0, w, h)); });
    }
};

TEST_F(PaletteTest, TheToolRowHasFourButtonsMappedByTheirIds)
{
    PaletteFrame& p = palette();
    const int ids[] = {2000, 2002, 2001, 2003};
    // The tool tips name the tools' keys.
    const wxString tips[] = {"Tile pencil tool (B)", "Tile bucket tool (F)", "Tile selection tool (S)",
                             "Sprite add tool (O)"};
    const int tools[] = {0, 1, 2, 3};
    EXPECT_TRUE(p.toolButtons[0]->GetValue());
    EXPECT_EQ(editorSettings().tool(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.toolButtons[i]->GetId(), ids[i]);
        EXPECT_EQ(p.toolButtons[i]->GetToolTipText(), tips[i]);
        EXPECT_EQ(p.toolButtons[i]->GetLabel(), "");
    }
    for (int i : {2, 1, 3, 0}) {
        click(*p.toolButtons[i]);
        EXPECT_EQ(editorSettings().tool(), tools[i]);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(p.toolButtons[j]->GetValue(), i == j) << i << " " << j;
    }
    // Clicking the pressed button keeps it pressed.
    click(*p.toolButtons[0]);
    EXPECT_TRUE(p.toolButtons[0]->GetValue());
    EXPECT_EQ(PaletteFrame::toolForButton(1999), 0);

    // The tile mode is chosen there (its modes: PaletteModesTest); "Affect Complex" does nothing.
    EXPECT_TRUE(p.tileModeChoice->IsEnabled());
    EXPECT_EQ(p.tileModeChoice->GetStringSelection(), "Simple (1x1)");
    EXPECT_EQ(p.tileModeChoice->GetCount(), 4u);
    EXPECT_TRUE(p.affectComplexCheck->GetValue());
    EXPECT_FALSE(p.affectComplexCheck->IsEnabled());
    EXPECT_EQ(p.zoomChoice->GetStringSelection(), "100");
    EXPECT_EQ(p.zoomChoice->GetCount(), 8u);
}

TEST_F(PaletteTest, ZoomAndClickPickTheTileUnderTheMouse)
{
    Layer& layer = appendLayer(doc(), 4, 4, 16);
    document().setCurrentLayer(&layer);
    choose(*palette().zoomChoice, "200");
    EXPECT_FLOAT_EQ(editorSettings().paletteZoom, 2.0f);
    sendMouse(canvas(), wxEVT_LEFT_DOWN, 70, 10, true);
    EXPECT_EQ(layer.selectedTile, (TileInfo{2, -1, 0, false}));
    sendMouse(canvas(), wxEVT_LEFT_DOWN, 10, 40, true);  // below the strip
    EXPECT_EQ(layer.selectedTile.tile, 2u);
    sendMouse(canvas(), wxEVT_LEFT_DOWN, 8 * 32 + 1, 10, true);  // right of it
    EXPECT_EQ(layer.selectedTile.tile, 2u);

    // The idle update sizes the canvas for the zoomed strip, wrapped into rows as wide as it is.
    choose(*palette().zoomChoice, "800");
    updateUI();
    processEvents();
    const int columns = std::max(1, canvas().GetClientSize().x / 128);
    EXPECT_EQ(canvas().stripVirtualSize(), wxSize(columns * 128, (8 + columns - 1) / columns * 128));
    choose(*palette().zoomChoice, "200");

    // The sprite tool ignores clicks.
    editorSettings().setTool(EditorSettings::toolSprite);
    sendMouse(canvas(), wxEVT_LEFT_DOWN, 5, 5, true);
    EXPECT_EQ(layer.selectedTile.tile, 2u);
}

TEST_F(PaletteTest, TheCanvasShowsTheStripWithTheBrushHighlighted)
{
    Layer& first = appendLayer(doc(), 4, 4, 16);
    Layer& second = appendLayer(doc(), 4, 4, 16);
    first.selectedTile.tile = 1;
    second.selectedTile.tile = 5;
    document().setCurrentLayer(&first);
    editorSettings().paletteZoom = 2.0f;
    const wxColour dark(0, 0, 0), light(255, 255, 255), white(255, 255, 255);

    wxImage img = render(300, 40);
    EXPECT_TRUE(solidRect(img, wxRect(4, 4, 24, 24), stripTileColour(0)));
    EXPECT_TRUE(solidRect(img, wxRect(32 * 3 + 2, 2, 28, 28), stripTileColour(3)));
    // Round tile 1 (x 32 to 63): a dark ring outside, a light ring inside, the tile in the middle.
    EXPECT_TRUE(solidRect(img, wxRect(32, 0, 2, 32), dark));
    EXPECT_TRUE(solidRect(img, wxRect(62, 0, 2, 32), dark));
    EXPECT_TRUE(solidRect(img, wxRect(32, 30, 32, 2), dark));
    EXPECT_TRUE(solidRect(img, wxRect(34, 2, 2, 28), light));
    EXPECT_TRUE(solidRect(img, wxRect(60, 2, 2, 28), light));
    EXPECT_TRUE(solidRect(img, wxRect(36, 4, 24, 24), stripTileColour(1)));
    EXPECT_EQ(pixelAt(img, 16, 33), white);  // below the strip

    document().setCurrentLayer(&second);  // each layer keeps its brush
    img = render(300, 40);
    EXPECT_EQ(pixelAt(img, 32, 16), stripTileColour(1));
    EXPECT_EQ(pixelAt(img, 160, 16), dark);
    EXPECT_EQ(pixelAt(img, 162, 16), light);

    // The sprite tool leaves the canvas blank; the selection tool and the pencil show the strip.
    click(*palette().toolButtons[3]);
    EXPECT_TRUE(solidRect(render(300, 40), wxRect(0, 0, 300, 40), white));
    click(*palette().toolButtons[2]);
    EXPECT_EQ(pixelAt(render(300, 40), 160, 16), dark);
    click(*palette().toolButtons[3]);
    click(*palette().toolButtons[0]);
    EXPECT_EQ(pixelAt(render(300, 40), 160, 16), dark);
}

TEST_F(PaletteTest, ALongStripWrapsIntoRowsAsWideAsTheCanvas)
{
    // A 228-tile atlas made one strip: rows of the canvas's width, no sideways scrolling.
    Layer& layer = appendLayer(doc(), 4, 4, 16);
    giveTileset(layer, solidStrip(228, 16));
    document().setCurrentLayer(&layer);
    palette().refreshTiles();
    processEvents();
    const int columns = canvas().GetClientSize().x / 16;
    ASSERT_GT(columns, 3);
    ASSERT_LT(columns, 100);
    EXPECT_EQ(canvas().stripVirtualSize(), wxSize(columns * 16, (228 + columns - 1) / columns * 16));

    // The third tile of the second row is tile columns + 2: shown, picked and ringed there.
    const uint32_t third = uint32_t(columns + 2);
    EXPECT_TRUE(solidRect(render(columns * 16, 48), wxRect(2 * 16 + 4, 16 + 4, 8, 8), stripTileColour(int(third))));
    sendMouse(canvas(), wxEVT_LEFT_DOWN, 2 * 16 + 8, 16 + 8, true);
    EXPECT_EQ(layer.selectedTile.tile, third);
    const wxColour dark(0, 0, 0);
    EXPECT_EQ(pixelAt(render(columns * 16, 48), 2 * 16, 16 + 8), dark);
    EXPECT_NE(pixelAt(render(columns * 16, 48), 2 * 16, 8), dark);

    // A run dragged in the complex mode from the last tile of the first row to the second of the
    // next takes the strip's numbers across the wrap.
    choose(*palette().tileModeChoice, "Complex");
    const int lastX = (columns - 1) * 16 + 8;
    sendMouse(canvas(), wxEVT_LEFT_DOWN, lastX, 8, true);
    sendMouse(canvas(), wxEVT_MOTION, 16 + 8, 16 + 8, true);
    sendMouse(canvas(), wxEVT_LEFT_UP, 16 + 8, 16 + 8);
    ASSERT_EQ(layer.stamp.width, 3u);
    EXPECT_EQ(layer.stamp.cells[0].tile, uint32_t(columns - 1));
    EXPECT_EQ(layer.stamp.cells[2].tile, uint32_t(columns + 1));
    const wxImage ringed = render(columns * 16, 48);
    for (const wxPoint at : {wxPoint(lastX - 8, 8), wxPoint(0, 24), wxPoint(16, 24)})
        EXPECT_EQ(pixelAt(ringed, at.x, at.y), dark) << at.x << "," << at.y;
    EXPECT_NE(pixelAt(ringed, 32, 24), dark);
}

TEST_F(PaletteTest, TheHighlightShowsOnDarkAndLightTilesAlike)
{
    Layer& layer = appendLayer(doc(), 4, 4, 16);
    wxImage strip(32, 16);
    strip.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 0);
    strip.SetRGB(wxRect(16, 0, 16, 16), 255, 255, 255);
    giveTileset(layer, strip);
    document().setCurrentLayer(&layer);
    for (uint32_t tile : {0u, 1u}) {
        layer.selectedTile.tile = tile;
        const wxImage img = render(64, 16);
        const int x = int(tile) * 16;
        // Both rings on either tile: one of them always differs from the tile's colour.
        EXPECT_EQ(pixelAt(img, x + 1, 8), wxColour(0, 0, 0)) << tile;
        EXPECT_EQ(pixelAt(img, x + 3, 8), wxColour(255, 255, 255)) << tile;
        EXPECT_EQ(pixelAt(img, x + 8, 8), tile == 0 ? wxColour(0, 0, 0) : wxColour(255, 255, 255)) << tile;
    }
}

TEST_F(PaletteTest, TheCloseBoxHidesThePaletteAndUnchecksItsViewItem)
{
    ASSERT_TRUE(palette().IsShown());
    EXPECT_FALSE(palette().Close());
    EXPECT_FALSE(palette().IsShown());
    EXPECT_FALSE(editor().menuItemPalette->IsChecked());
    sendMenu(editor(), editor().menuItemPalette->GetId());
    EXPECT_TRUE(palette().IsShown());
}
