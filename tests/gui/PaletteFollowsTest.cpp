// The palette shows the current layer's tileset and brush after every kind of change, made in
// any window: the canvas is repainted, its strip resized, and it draws what is true.
#include <functional>

#include <wx/filepicker.h>

#include "CanvasTestSupport.h"
#include "PropertiesTest.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "palette/PaletteCanvas.h"
#include "palette/PaletteFrame.h"
#include "persistence/YarbMapFile.h"

// Builds a map with two layers whose strips differ in tile size and count, each with its own
// brush, and counts the palette canvas's repaints through a pointer, so each test can check that a
// change both repainted the palette and left it showing the current layer.
class PaletteFollowsTest : public PropertiesTest {
protected:
    void SetUp() override
    {
        PropertiesTest::SetUp();
        // Strips of different tile sizes: where each colour lands tells which one is drawn.
        stripA = tileset(L"a.png", 16, 4);
        // Tile size then count: a is 16×4, b is 12×6, base is 20×3 and d is 24×3, so each strip
        // gives a different virtual size and different tile positions.
        stripB = tileset(L"b.png", 12, 6);
        stripBase = tileset(L"base.png", 20, 3);
        stripD = tileset(L"d.png", 24, 3);
        // New layers take the base tileset, which is why an added layer shows the 20-pixel, 3-tile
        // strip.
        doc().map.baseTileset.set(stripBase);
        first = addLayer(L"first", 4, 3, stripA);
        // The brushes are tiles 2 and 5, so the ring lands at a different x for each layer.
        first->selectedTile.tile = 2;
        second = addLayer(L"second", 4, 3, stripB);
        second->selectedTile.tile = 5;
        // The tests below expect the first layer to be current at the start.
        refreshWith(first);
        document().markSaved();
        // Resetting to zero after hooking the counter means only repaints caused by a test's own
        // change are counted.
        palette().canvas->refreshCount = &refreshes;
        refreshes = 0;
    }

    // After the change has been handled: the palette was repainted, and it shows `layer`'s strip
    // at its size with the brush tile ringed (nothing of a strip without a layer).
    void expectPaletteShows(const Layer* layer)
    {
        // Queued repaints and idle resizes must run before the count and size are checked.
        processEvents();
        EXPECT_GT(refreshes, 0) << "the palette was not repainted";
        ASSERT_EQ(document().currentLayer(), layer);
        PaletteCanvas& canvas = *palette().canvas;
        // With no current layer the strip has no size, and no pixel may match any of the six strip
        // colours, six being the largest tile count among the strips.
        if (!layer) {
            EXPECT_EQ(canvas.stripVirtualSize(), wxSize(0, 0));
            const wxImage img = renderToImage(100, 30, [&](wxDC& dc) { canvas.render(dc, wxRect(0, 0, 100, 30)); });
            for (int y = 0; y < img.GetHeight(); ++y)
                for (int x = 0; x < img.GetWidth(); ++x)
                    for (int t = 0; t < 6; ++t) ASSERT_NE(pixelAt(img, x, y), stripTileColour(t)) << x << "," << y;
            return;
        }
        // For strip a: ts 16, count 4, so the virtual size is 64×16 and the render is 74 wide.
        const int ts = int(layer->tileset.tileSize), count = layer->tileset.tileCount;
        const int brush = int(layer->selectedTile.tile);
        EXPECT_EQ(canvas.stripVirtualSize(), wxSize(ts * count, ts));
        // The extra 10 pixels past the strip must stay white, which is checked after the loop.
        const int w = ts * count + 10;
        const wxImage img = renderToImage(w, ts, [&](wxDC& dc) { canvas.render(dc, wxRect(0, 0, w, ts)); });
        const wxColour dark(0, 0, 0), light(255, 255, 255);
        for (int t = 0; t < count; ++t) {
            SCOPED_TRACE(t);
            const int x = t * ts;
            if (t != brush) {
                EXPECT_TRUE(solidRect(img, wxRect(x, 0, ts, ts), stripTileColour(t)));
                continue;
            }
            // With ts 16 and brush 2, the dark columns are at x 32–33 and 46–47, the light column
            // at 34–35 on rows 2–13, and the tile colour at 36–43 on rows 4–11.
            EXPECT_TRUE(solidRect(img, wxRect(x, 0, 2, ts), dark));
            EXPECT_TRUE(solidRect(img, wxRect(x + ts - 2, 0, 2, ts), dark));
            EXPECT_TRUE(solidRect(img, wxRect(x + 2, 2, 2, ts - 4), light));
            EXPECT_TRUE(solidRect(img, wxRect(x + 4, 4, ts - 8, ts - 8), stripTileColour(t)));
        }
        EXPECT_TRUE(solidRect(img, wxRect(ts * count, 0, 10, ts), wxColour(255, 255, 255)));
    }

    EditorCanvas& editorCanvas() { return *editor().canvas; }

    std::wstring stripA, stripB, stripBase, stripD;
    Layer* first = nullptr;
    Layer* second = nullptr;
    // Counts palette canvas repaints through the pointer set in SetUp, and is reset before each
    // further step.
    int refreshes = 0;
};

TEST_F(PaletteFollowsTest, ThePipetteMovesTheHighlight)
{
    first->matrix.at(1, 0).tile = 3;
    // x 21 falls in cell (1, 0), which holds tile 3, and the right-button press picks it up as the
    // brush.
    sendMouse(editorCanvas(), wxEVT_RIGHT_DOWN, 16 + 5, 5, false, true);
    ASSERT_EQ(first->selectedTile.tile, 3u);
    expectPaletteShows(first);
}

TEST_F(PaletteFollowsTest, ChoosingAndReorderingLayers)
{
    // Row 1 is the second layer.
    selectRow(1);
    expectPaletteShows(second);

    refreshes = 0;
    click(layersTab().lyrUpButton);
    // Moving the layer up puts it at the front of the list while it stays current.
    ASSERT_EQ(doc().layerList.front(), second);
    expectPaletteShows(second);

    refreshes = 0;
    click(layersTab().lyrDownButton);
    expectPaletteShows(second);
}

TEST_F(PaletteFollowsTest, AddingAndRemovingLayers)
{
    click(layersTab().lyrAddButton);
    Layer* added = doc().layerList.layers.back().get();
    expectPaletteShows(added);  // the base tileset

    refreshWith(first);
    refreshes = 0;
    // The removal asks for confirmation first.
    prompter().answerYes();
    click(layersTab().lyrRemoveButton);
    expectPaletteShows(second);  // the layer that took the removed one's place
}

TEST_F(PaletteFollowsTest, LayerOptionsWithAnotherTileset)
{
    // Strip d's 24-pixel tiles differ from strip a's 16, so the size check shows that the tileset
    // really changed.
    optionsTab().lyrOptTilesetPicker->SetPath(stripD);
    click(optionsTab().lyrOptApplyButton);
    ASSERT_EQ(first->tileset.tileSize, 24u);
    expectPaletteShows(first);
}

TEST_F(PaletteFollowsTest, CsvImports)
{
    const std::wstring csv = dir.file(L"rows.csv");
    // The highest tile is 2, which fits the 3-tile base strip that the imported new layer gets.
    writeFileBytes(csv, "1,2,0\r\n0,0,1\r\n");  // tiles the base strip of 3 has too
    prompter().answerFile(csv);
    click(exportTab().importCsvButton);
    expectPaletteShows(first);

    refreshes = 0;
    prompter().answerFile(csv);
    click(exportTab().importCsvAsNewButton);
    ASSERT_EQ(doc().layerList.size(), 3u);
    expectPaletteShows(doc().layerList.layers.back().get());
}

TEST_F(PaletteFollowsTest, TheCanvasToolsUndoAndRedo)
{
    sendMouse(editorCanvas(), wxEVT_LEFT_DOWN, 5, 5, true);
    sendMouse(editorCanvas(), wxEVT_LEFT_UP, 5, 5);
    // The pencil stroke paints the brush, tile 2, into cell (0, 0).
    ASSERT_EQ(first->matrix.at(0, 0).tile, 2u);
    expectPaletteShows(first);

    // Undo and redo must each repaint the palette again.
    for (int id : {EditorFrameGui::ID_UNDO, EditorFrameGui::ID_REDO}) {
        refreshes = 0;
        sendMenu(editor(), id);
        expectPaletteShows(first);
    }

    refreshes = 0;
    editorSettings().setTool(EditorSettings::toolSprite);
    document().setSelectedSpriteType(doc().spriteTypeList.addType());
    sendMouse(editorCanvas(), wxEVT_LEFT_DOWN, 5, 5, true);
    ASSERT_EQ(first->spriteList.sprites.size(), 1u);
    // The tool goes back to the pencil, since the sprite tool leaves the palette blank.
    editorSettings().setTool(EditorSettings::toolPencil);
    expectPaletteShows(first);
}

TEST_F(PaletteFollowsTest, NewMapAndLoad)
{
    // A map whose first layer has the other strip.
    const std::wstring path = dir.file(L"other.yarb");
    // After the swap the saved map's first layer has strip b, so loading it brings a current layer
    // with 12-pixel tiles.
    std::swap(doc().layerList.layers.front(), doc().layerList.layers.back());
    document().setBaseDirectory(dir.path());
    ASSERT_TRUE(saveMap(doc(), path));

    sendMenu(editor(), menuId(editor(), "File", "New Map"));
    // The new map has no current layer, so the palette must show no strip.
    expectPaletteShows(nullptr);

    refreshes = 0;
    prompter().answerFile(path);
    sendMenu(editor(), menuId(editor(), "File", "Load Map"));
    ASSERT_EQ(document().currentLayer()->tileset.tileSize, 12u);
    expectPaletteShows(document().currentLayer());
}

TEST_F(PaletteFollowsTest, SpriteTypeImport)
{
    const std::wstring file = dir.file(L"types.yarbst");
    doc().spriteTypeList.addType()->name = L"Coin";
    doc().spriteTypeList.addType()->name = L"Door";
    prompter().answerFile(file);
    click(spritesTab().exportSpriteTypesButton);
    EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"Exported 2 sprite types to " + file});
    // The import is confirmed first, then told which file to read.
    prompter().answerYes();
    prompter().answerFile(file);
    click(spritesTab().importSpriteTypesButton);
    ASSERT_EQ(doc().spriteTypeList.types.size(), 2u);
    expectPaletteShows(first);
}
