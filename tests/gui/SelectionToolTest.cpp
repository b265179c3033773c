// The selection tool on tiles, driven by real mouse and key events sent to the canvas and the
// editor window. The clipboard's part is in isolated/ClipboardTest.cpp.
#include "SelectionTestSupport.h"

namespace {

const wxColour black(0, 0, 0), white(255, 255, 255);

}  // namespace

TEST_F(SelectionTest, DraggingSelectsCellsUpToTheGridsEdgeShowingOriginAndSize)
{
    press(at(2, 1));
    moveTo(at(4, 3));
    EXPECT_EQ(tool().selection(), (CellRect{2, 1, 3, 3}));
    EXPECT_EQ(statusZoomField(), "Sel[ 2; 1] 3x3");
    moveTo(wxPoint(900, 700));  // far beside the layer: up to its edge
    EXPECT_EQ(tool().selection(), (CellRect{2, 1, 8, 7}));
    EXPECT_EQ(statusZoomField(), "Sel[ 2; 1] 8x7");
    release(wxPoint(900, 700));
    EXPECT_FALSE(canvas().HasCapture());
    EXPECT_EQ(statusZoomField(), "100%");  // the zoom again once the drag is over
    updateUI();
    EXPECT_EQ(statusZoomField(), "100%");

    // Backwards, and above the layer (after Escape: a press inside the selection would move it).
    key(WXK_ESCAPE);
    drag(at(4, 3), wxPoint(20, -40));
    EXPECT_EQ(tool().selection(), (CellRect{1, 0, 4, 4}));
    // A click on one cell selects it; a click beside the layer clears the selection.
    click(at(6, 6));
    EXPECT_EQ(tool().selection(), (CellRect{6, 6, 1, 1}));
    click(wxPoint(300, 20));
    EXPECT_TRUE(tool().selection().empty());

    // Selecting changes nothing in the map.
    EXPECT_EQ(undoableSteps(), 0u);
    EXPECT_FALSE(document().isModified());
}

TEST_F(SelectionTest, TheOutlineIsTwoToneAboveEveryLayerAtEveryZoom)
{
    // A layer above the current one covers it wholly: the outline still shows.
    Layer& top = appendLayer(doc(), 10, 8, 16, 2);
    doc().layerList.layers.splice(doc().layerList.layers.begin(), doc().layerList.layers,
                                  std::prev(doc().layerList.layers.end()));
    doc().layerList.updateBounds();
    ASSERT_EQ(doc().layerList.layers.front().get(), &top);
    drag(at(1, 1), at(2, 2));
    ASSERT_EQ(tool().selection(), (CellRect{1, 1, 2, 2}));

    for (float zoom : {0.25f, 1.0f, 4.0f}) {
        const int side = int(16 * zoom);
        const wxImage img = render(11 * side, 9 * side, zoom);
        // Along the top edge of the selected cells both colours of the dashes show.
        int dark = 0, light = 0;
        for (int x = side; x < 3 * side; ++x) {
            const wxColour c = pixelAt(img, x, side);
            dark += c == black;
            light += c == white;
        }
        EXPECT_GT(dark, 0) << zoom;
        EXPECT_GT(light, 0) << zoom;
        EXPECT_EQ(dark + light, 2 * side) << zoom;
        // The right edge too; inside and outside, the top layer's tiles.
        const wxColour right = pixelAt(img, 3 * side - 1, side + side / 2);
        EXPECT_TRUE(right == black || right == white) << zoom;
        EXPECT_EQ(pixelAt(img, 2 * side - 2, 2 * side - 2), stripTileColour(2)) << zoom;
        EXPECT_EQ(pixelAt(img, 5 * side, 5 * side), stripTileColour(2)) << zoom;
    }
}

TEST_F(SelectionTest, SelectAllDeselectEscapeAndAnotherLayer)
{
    menu(EditorFrameGui::ID_SELECT_ALL);
    EXPECT_EQ(tool().selection(), (CellRect{0, 0, 10, 8}));
    menu(EditorFrameGui::ID_DESELECT);
    EXPECT_TRUE(tool().selection().empty());

    menu(EditorFrameGui::ID_SELECT_ALL);
    key(WXK_ESCAPE);
    EXPECT_TRUE(tool().selection().empty());

    // Choosing another layer clears it, for good.
    Layer& other = appendLayer(doc(), 3, 3, 16);
    menu(EditorFrameGui::ID_SELECT_ALL);
    pickLayer(other);
    EXPECT_TRUE(tool().selection().empty());
    pickLayer(*layer);
    EXPECT_TRUE(tool().selection().empty());
    EXPECT_EQ(undoableSteps(), 0u);
}

TEST_F(SelectionTest, DeleteClearsTheSelectedCellsInOneStep)
{
    layer->matrix.at(3, 2) = TileInfo{5, 4, 9, true};
    const std::vector<TileInfo> before = layer->matrix.array;
    drag(at(2, 2), at(4, 3));
    key(WXK_DELETE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 3;
            EXPECT_EQ(layer->matrix.at(x, y), inside ? TileInfo() : before[size_t(y * 10 + x)]) << x << "," << y;
        }
    EXPECT_EQ(undoLabel(), "Undo delete tiles");
    EXPECT_TRUE(document().isModified());
    updateUI();
    EXPECT_TRUE(editor().GetTitle().StartsWith("*"));
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->matrix.array, before);
    EXPECT_FALSE(document().isModified());

    // Nothing selected: nothing happens.
    key(WXK_ESCAPE);
    key(WXK_DELETE);
    EXPECT_EQ(layer->matrix.array, before);
}

TEST_F(SelectionTest, DraggingInsideTheSelectionMovesItsCellsAndStopsAtTheEdge)
{
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x) layer->matrix.at(x, y).uid = 7;
    const std::vector<TileInfo> before = layer->matrix.array;
    const std::vector<uint32_t> block = tiles(CellRect{1, 1, 2, 2});
    drag(at(1, 1), at(2, 2));

    press(at(2, 1));  // inside: the block is lifted
    moveTo(at(5, 1));
    EXPECT_EQ(tool().floatingRect(), (CellRect{4, 1, 2, 2}));
    EXPECT_EQ(statusZoomField(), "Sel[ 4; 1] 2x2");
    EXPECT_EQ(layer->matrix.at(1, 1), TileInfo());  // lifted from its place meanwhile
    moveTo(at(30, 1));  // beyond the right edge: it stops there
    EXPECT_EQ(tool().floatingRect(), (CellRect{8, 1, 2, 2}));
    moveTo(at(12, -5));
    EXPECT_EQ(tool().floatingRect(), (CellRect{8, 0, 2, 2}));
    release(at(12, -5));

    EXPECT_EQ(tiles(CellRect{8, 0, 2, 2}), block);
    EXPECT_EQ(layer->matrix.at(8, 0).uid, 0u);  // moved cells belong to no fill
    for (const CellRect& vacated : {CellRect{1, 1, 1, 2}, CellRect{2, 2, 1, 1}})
        for (uint32_t t : tiles(vacated)) EXPECT_EQ(t, 0u);
    EXPECT_EQ(layer->matrix.at(2, 1), TileInfo());
    EXPECT_EQ(tool().selection(), (CellRect{8, 0, 2, 2}));  // the selection goes with the cells
    EXPECT_EQ(undoLabel(), "Undo move selection");
    EXPECT_EQ(undoableSteps(), 1u);
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(layer->matrix.array, before);

    // Put down where it was picked up, or dropped with Escape: no step.
    menu(EditorFrameGui::ID_REDO);
    drag(at(8, 0), at(8, 0));
    press(at(9, 1));
    moveTo(at(4, 4));
    key(WXK_ESCAPE);
    EXPECT_FALSE(canvas().HasCapture());
    release(at(4, 4));
    EXPECT_EQ(tiles(CellRect{8, 0, 2, 2}), block);
    EXPECT_EQ(undoableSteps(), 1u);
}

TEST_F(SelectionTest, AClickSelectsACellWithoutAStepWhereOtherToolsPaint)
{
    click(at(0, 0));
    EXPECT_EQ(tool().selection(), (CellRect{0, 0, 1, 1}));
    mouse(wxEVT_RIGHT_DOWN, at(0, 0));
    EXPECT_EQ(undoableSteps(), 0u);
    // The palette keeps showing the strip with this tool.
    EXPECT_EQ(palette().canvas->stripSize(), wxSize(128, 16));
}
