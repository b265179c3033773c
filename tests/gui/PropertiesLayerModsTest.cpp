/*
 * Drives the Apply button of the layer-modifications page, which shifts tiles and swaps one tile
 * number for another, on the current layer or on every layer. Each test sets the four spins and
 * the all-layers check through apply, queues the answer to the yes/no question, then reads the
 * cells, the question asked, the spins and the undo history. The fixture builds three 100 × 4
 * layers. On each one, row 0 holds tile x at column x, and cell (3, 1) holds tile 3 with pattern 5
 * and uid 9. Layers a and b share one tileset path and c has another.
 */
#include "PropertiesTest.h"

#include "history/PaintStep.h"

using Rows = std::vector<std::wstring>;

namespace {

// These are the warning lines and the closing line that the expected questions are built from.
// Each warning ends in a newline and the closing line starts with one, so concatenating them in
// order gives the whole question.
const wxString moving = "* Moving tiles could cause loss of data. Please check specially the borders of your map.\n";
const wxString replacing =
    "* Tile replacing will only take effect on layers of the exact same tileset path as the selected one.\n";
const wxString question = "\nAre you sure you want to apply the changes?";

}  // namespace

class PropertiesLayerModsTest : public PropertiesTest {
protected:
    // Page index passed to showPage.
    static constexpr size_t modsPage = 4;

    void SetUp() override
    {
        PropertiesTest::SetUp();
        tiles = tileset(L"tiles.png");
        otherTiles = tileset(L"other.png");
        a = addLayer(L"a", 100, 4, tiles);
        b = addLayer(L"b", 100, 4, tiles);
        c = addLayer(L"c", 100, 4, otherTiles);
        // Every layer gets the same pattern, so a move or a replacement shows on whichever layers
        // it reached.
        for (Layer* l : {a, b, c}) {
            for (uint32_t x = 0; x < l->matrix.width; ++x) l->matrix.at(x, 0).tile = x;
            TileInfo& three = l->matrix.at(3, 1);
            three.tile = 3;
            three.pattern = 5;
            three.uid = 9;
        }
        showPage(modsPage);
    }
    // Every call clicks Apply, so any answer the question needs must already be queued on the
    // prompter.
    void apply(int dx, int dy, int from, int to, bool all)
    {
        modsTab().lyrModMoveXSpin->SetValue(dx);
        modsTab().lyrModMoveYSpin->SetValue(dy);
        modsTab().lyrModReplaceSpin->SetValue(from);
        modsTab().lyrModReplaceWithSpin->SetValue(to);
        check(modsTab().lyrModAllLayersCheck, all);
        click(modsTab().lyrModApplyButton);
    }
    // A confirmed apply resets all four spins to zero, while a refused one leaves them as typed;
    // the tests use this to tell the two apart.
    std::vector<int> spins()
    {
        return {modsTab().lyrModMoveXSpin->GetValue(), modsTab().lyrModMoveYSpin->GetValue(),
                modsTab().lyrModReplaceSpin->GetValue(), modsTab().lyrModReplaceWithSpin->GetValue()};
    }

    std::wstring tiles, otherTiles;
    Layer* a = nullptr;
    Layer* b = nullptr;
    Layer* c = nullptr;
};

TEST_F(PropertiesLayerModsTest, MovingWarnsAndMovesTheCurrentLayer)
{
    refreshWith(b);
    // The paint step shows that a refused move leaves the history alone and that an accepted move
    // becomes a separate step on top of it.
    document().history().addAction(std::make_unique<PaintStep>(b, 0, 0, TileInfo{}));
    prompter().answerNo();
    apply(60, 0, 0, 0, false);
    EXPECT_EQ(lastQuestion(), moving + "* X moving of 60 tiles seems too much.\n" + question);
    // Tile 60 is still at column 60.
    EXPECT_EQ(b->matrix.at(60, 0).tile, 60u);  // No: nothing moved
    EXPECT_EQ(spins(), (std::vector<int>{60, 0, 0, 0}));
    EXPECT_TRUE(document().history().canUndo());

    prompter().answerNo();
    apply(50, -51, 0, 0, false);
    // An X of 50 draws no line of its own; only the Y of -51 does.
    EXPECT_EQ(lastQuestion(), moving + "* Y moving of -51 tiles seems too much.\n" + question);
    prompter().answerYes();
    apply(5, 1, 0, 0, false);
    EXPECT_EQ(lastQuestion(), moving + question);
    EXPECT_EQ(b->matrix.width, 100u);  // the grid keeps its size
    // Row 0 shifted by (5, 1) puts tile 0 at (5, 1) and tile 94 at (99, 1).
    EXPECT_EQ(b->matrix.at(5, 1).tile, 0u);
    EXPECT_EQ(b->matrix.at(99, 1).tile, 94u);
    EXPECT_EQ(a->matrix.at(0, 0).tile, 0u);  // other layers stay
    EXPECT_EQ(spins(), (std::vector<int>{0, 0, 0, 0}));
    // The move is a step of its own: undone, the tiles are back where the paint step finds its cell.
    EXPECT_EQ(document().history().undoLabel(), "Undo shift layer tiles");
    document().history().undo();
    // After the undo, row 0 is numbered 0 to 99 again.
    EXPECT_EQ(b->matrix.at(99, 0).tile, 99u);
    EXPECT_EQ(b->matrix.at(5, 1).tile, 0u);
    EXPECT_EQ(document().history().undoLabel(), "Undo draw tile");
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PropertiesLayerModsTest, ReplacingOnTheCurrentLayerOnly)
{
    refreshWith(c);
    // On one layer the tileset path decides nothing: no question.
    apply(0, 0, 3, 7, false);
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    const TileInfo& cell = c->matrix.at(3, 1);
    EXPECT_EQ(cell.tile, 7u);
    EXPECT_EQ(cell.pattern, 5);  // only the tile number changes
    EXPECT_EQ(cell.uid, 9u);
    // Every cell holding 3 changes, so column 3 of row 0 becomes 7 as well as (3, 1).
    EXPECT_EQ(c->matrix.at(3, 0).tile, 7u);
    EXPECT_EQ(a->matrix.at(3, 1).tile, 3u);
    EXPECT_EQ(b->matrix.at(3, 1).tile, 3u);
    EXPECT_EQ(spins(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(PropertiesLayerModsTest, ReplacingOnAllLayersOfTheSameTilesetPath)
{
    refreshWith(a);
    prompter().answerNo();
    apply(0, 0, 3, 7, true);
    // A No leaves every layer as it was.
    EXPECT_EQ(a->matrix.at(3, 1).tile, 3u);

    prompter().answerYes();
    apply(0, 0, 3, 7, true);
    EXPECT_EQ(lastQuestion(), replacing + question);
    EXPECT_EQ(a->matrix.at(3, 1).tile, 7u);
    EXPECT_EQ(b->matrix.at(3, 1).tile, 7u);
    EXPECT_EQ(c->matrix.at(3, 1).tile, 3u);  // another tileset path
    // Unlike the spins, the all-layers check keeps its state after Apply.
    EXPECT_TRUE(modsTab().lyrModAllLayersCheck->GetValue());
}

TEST_F(PropertiesLayerModsTest, AllLayersWithoutACurrentLayer)
{
    refreshWith(nullptr);
    apply(2, 0, 0, 0, false);
    // Without the all-layers check and with no current layer, the apply stops at this warning,
    // before any question.
    EXPECT_EQ(log.warnings(), Rows{L"No layer selected!"});
    EXPECT_TRUE(prompter().yesNoQuestions.empty());

    log.clear();
    prompter().answerYes();
    apply(2, 0, 3, 7, true);
    EXPECT_EQ(lastQuestion(),
              moving + replacing + "* There is no selected layer, tile replacing wont do anything.\n" + question);
    // Each layer moved two columns right, so tile 0 from (0, 0) is now at (2, 0) and tile 3 from
    // (3, 1) is at (5, 1). Replacement needs a current layer's tileset path, so that 3 stays 3.
    for (Layer* l : {a, b, c}) {
        EXPECT_EQ(l->matrix.at(2, 0).tile, 0u);  // moved
        EXPECT_EQ(l->matrix.at(5, 1).tile, 3u);  // not replaced
    }
    EXPECT_TRUE(log.records.empty());
}

TEST_F(PropertiesLayerModsTest, AHiddenCurrentLayerIsWarnedAbout)
{
    b->hidden = true;
    refreshWith(b);
    prompter().answerNo();
    // Even with nothing to move and 0 replaced by 0, a hidden current layer is enough to raise a
    // question.
    apply(0, 0, 0, 0, false);
    EXPECT_EQ(lastQuestion(), "* The selected layer about to be modified is hidden. Is this correct?\n" + question);

    prompter().answerYes();
    apply(1, 0, 0, 0, true);  // all layers: the hidden current one is no concern
    EXPECT_EQ(lastQuestion(), moving + question);
}

TEST_F(PropertiesLayerModsTest, NothingToDoAsksNothing)
{
    refreshWith(a);
    // Moving by zero and replacing 4 with 4 changes nothing and asks nothing, yet the spins are
    // still reset.
    apply(0, 0, 4, 4, false);
    EXPECT_TRUE(prompter().yesNoQuestions.empty());
    EXPECT_EQ(spins(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(a->matrix.at(4, 0).tile, 4u);
}
