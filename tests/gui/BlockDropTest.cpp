// Blocks dropped on a layer as a Tiled user expects: the empty cells of a pasted, moved or
// stamped block leave what lies under them unless Shift is held, and Undo of a cut, a move or a
// paste clears the selection it left. (The clipboard's part: isolated/ClipboardTest.cpp.)
#include "SelectionTestSupport.h"

namespace {

// A block from rows of digits, one digit per cell's tile.
TileBlock blockOf(const std::vector<std::string>& rows)
{
    TileBlock block;
    block.width = uint32_t(rows[0].size());
    block.height = uint32_t(rows.size());
    for (const std::string& row : rows)
        for (char c : row) block.cells.push_back(TileInfo{uint32_t(c - '0'), -1, 0, false});
    return block;
}

}  // namespace

class BlockDropTest : public SelectionTest {
protected:
    wxString message() { return editor().statusBar->GetStatusText(EditorFrameGui::STATUS_MESSAGE); }
};

TEST_F(BlockDropTest, EmptyCellsOfAPastedBlockKeepWhatIsUnderThemUnlessShiftIsHeld)
{
    // Cells (2..3, 2..3) hold 5 6 / 6 7 before the drop.
    struct Case {
        uint32_t firstVisible;
        int modifiers;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {1, wxMOD_NONE, {5, 3, 4, 7}},   // tile 0 is never drawn: an empty cell
        {1, wxMOD_SHIFT, {0, 3, 4, 0}},  // Shift pastes the block whole
        {0, wxMOD_NONE, {0, 3, 4, 0}},   // tile 0 is drawn on this layer: not empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstVisible << " " << c.modifiers);
        layer->firstVisible = c.firstVisible;
        tool().floatBlock(blockOf({"03", "40"}), 2, 2);
        EXPECT_NE(message().Find("empty cells keep what is under them"), wxNOT_FOUND);
        EXPECT_NE(message().Find("Shift"), wxNOT_FOUND);
        click(at(2, 2), c.modifiers);
        EXPECT_FALSE(tool().floating());
        EXPECT_EQ(message(), "");  // the hint goes with the block
        EXPECT_EQ(tiles(CellRect{2, 2, 2, 2}), c.after);
        EXPECT_EQ(tool().selection(), (CellRect{2, 2, 2, 2}));
        // Undone, the selection goes too.
        menu(EditorFrameGui::ID_UNDO);
        EXPECT_EQ(tiles(CellRect{2, 2, 2, 2}), (std::vector<uint32_t>{5, 6, 6, 7}));
        EXPECT_TRUE(tool().selection().empty());
    }
}

TEST_F(BlockDropTest, AMovedBlockKeepsWhatIsUnderItsEmptyCellsAndItsUndoStartsAfresh)
{
    layer->matrix.at(0, 0).tile = 0;  // the block: 0 2 over 2 3
    drag(at(0, 0), at(1, 1));
    ASSERT_EQ(tool().selection(), (CellRect{0, 0, 2, 2}));
    press(at(0, 0));
    moveTo(at(4, 4));
    EXPECT_NE(message().Find("Hold Shift"), wxNOT_FOUND);
    release(at(4, 4));
    EXPECT_EQ(message(), "");
    EXPECT_EQ(tiles(CellRect{4, 4, 2, 2}), (std::vector<uint32_t>{2, 2, 2, 3}));  // (4, 4) kept its 2
    EXPECT_EQ(tiles(CellRect{0, 0, 2, 2}), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(tool().selection(), (CellRect{4, 4, 2, 2}));
    EXPECT_EQ(undoLabel(), "Undo move selection");

    // Undo clears the selection: a drag where it was selects instead of moving.
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_TRUE(tool().selection().empty());
    EXPECT_EQ(tiles(CellRect{0, 0, 2, 2}), (std::vector<uint32_t>{0, 2, 2, 3}));
    drag(at(4, 4), at(5, 4));
    EXPECT_EQ(tool().selection(), (CellRect{4, 4, 2, 1}));
    EXPECT_EQ(undoableSteps(), 0u);

    // With Shift at the drop the block lands whole.
    drag(at(0, 0), at(1, 1));
    press(at(0, 0));
    moveTo(at(4, 4));
    mouse(wxEVT_LEFT_UP, at(4, 4), false, wxMOD_SHIFT);
    EXPECT_EQ(tiles(CellRect{4, 4, 2, 2}), (std::vector<uint32_t>{0, 2, 2, 3}));
}

TEST_F(BlockDropTest, UndoOfADeletionKeepsTheSelection)
{
    // It still frames the tiles it framed (a cut's undo: ClipboardTest).
    drag(at(1, 1), at(2, 2));
    key(WXK_DELETE);
    menu(EditorFrameGui::ID_UNDO);
    EXPECT_EQ(tool().selection(), (CellRect{1, 1, 2, 2}));
}

TEST_F(BlockDropTest, EmptyCellsOfAStampKeepWhatIsUnderThemUnlessShiftIsHeld)
{
    layer->stamp = blockOf({"30"});
    editorSettings().setTileMode(EditorSettings::tilesComplex);
    chooseTool(EditorSettings::toolPencil);
    click(at(0, 0));
    EXPECT_EQ(tiles(CellRect{0, 0, 2, 1}), (std::vector<uint32_t>{3, 2}));
    click(at(0, 1), wxMOD_SHIFT);
    EXPECT_EQ(tiles(CellRect{0, 1, 2, 1}), (std::vector<uint32_t>{3, 0}));
}
