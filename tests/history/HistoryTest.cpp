#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/EditorActionFloodFill.h"
#include "history/EditorActionPaint.h"
#include "history/EditorActionQueue.h"
#include "model/Layer.h"

namespace {

TileInfo tileCell(uint32_t tile)
{
    TileInfo c;
    c.tile = tile;
    return c;
}

// A history on a one-row layer; step letters: p<n> paints tile n into the next cell,
// f<n> fills the row from cell 0 with tile n, u undoes, r redoes.
struct Session {
    Layer layer{8, 1};
    EditorActionQueue history;
    uint32_t uidCounter = 1;
    int nextCell = 0;

    void run(const std::string& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            switch (steps[i]) {
            case 'p':
                history.addAction(std::make_unique<EditorActionPaint>(&layer, nextCell++ % 8, 0, tileCell(steps[++i] - '0')));
                break;
            case 'f':
                history.addAction(
                    std::make_unique<EditorActionFloodFill>(&layer, 0, 0, tileCell(steps[++i] - '0'), uidCounter));
                break;
            case 'u': history.undo(); break;
            case 'r': history.redo(); break;
            }
        }
    }
    std::string tiles() const
    {
        std::string s;
        for (const TileInfo& c : layer.matrix.array) s += static_cast<char>('0' + c.tile);
        return s;
    }
};

struct LabelCase {
    const char* steps;
    const char* tiles;
    size_t actions;
    bool canUndo;
    bool canRedo;
    const char* undoLabel;
    const char* redoLabel;
};

}  // namespace

TEST(EditorActionQueue, SequencesOfActionsUndoAndRedo)
{
    const LabelCase cases[] = {
        {"", "00000000", 0, false, false, "Can't undo", "Can't redo"},
        {"p1", "10000000", 1, true, false, "Undo draw tile", "Can't redo"},
        {"p1u", "00000000", 1, false, true, "Can't undo", "Redo draw tile"},
        {"p1ur", "10000000", 1, true, false, "Undo draw tile", "Can't redo"},
        // Paint A, paint B, undo twice, paint C: only C is left.
        {"p1p2uup3", "00300000", 1, true, false, "Undo draw tile", "Can't redo"},
        {"p1p2u", "10000000", 2, true, true, "Undo draw tile", "Redo draw tile"},
        {"f5", "55555555", 1, true, false, "Undo bucket", "Can't redo"},
        {"p1f5u", "10000000", 2, true, true, "Undo draw tile", "Redo bucket"},
        {"p1f5uu", "00000000", 2, false, true, "Can't undo", "Redo draw tile"},
        {"p1f5uurr", "50000000", 2, true, false, "Undo bucket", "Can't redo"},
        // Undo and redo with nothing to do change nothing.
        {"uurr", "00000000", 0, false, false, "Can't undo", "Can't redo"},
        {"p1rrr", "10000000", 1, true, false, "Undo draw tile", "Can't redo"},
        {"p1uuuu", "00000000", 1, false, true, "Can't undo", "Redo draw tile"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.steps);
        Session s;
        s.run(c.steps);
        EXPECT_EQ(s.tiles(), c.tiles);
        EXPECT_EQ(s.history.actions.size(), c.actions);
        EXPECT_EQ(s.history.canUndo(), c.canUndo);
        EXPECT_EQ(s.history.canRedo(), c.canRedo);
        EXPECT_EQ(s.history.undoLabel(), c.undoLabel);
        EXPECT_EQ(s.history.redoLabel(), c.redoLabel);
        EXPECT_EQ(s.history.memoryUsed, 52 * c.actions);
        // The invariant: done up to the position, undone after it.
        for (size_t i = 0; i < s.history.actions.size(); ++i) {
            const bool applied = s.history.position != EditorActionQueue::none && i <= s.history.position;
            EXPECT_EQ(s.history.actions[i]->done, applied) << "action " << i;
        }
    }
}

TEST(EditorActionQueue, KeepsTheLastHundredActions)
{
    Layer layer(200, 1);
    EditorActionQueue history;
    for (uint32_t x = 0; x < 101; ++x) history.addAction(std::make_unique<EditorActionPaint>(&layer, x, 0, tileCell(7)));
    EXPECT_EQ(history.actions.size(), 100u);
    EXPECT_EQ(history.memoryUsed, 5200u);
    EXPECT_EQ(history.peakMemory, 5200u);
    // The first paint fell out: 100 undos restore cells 1..100 only, then Undo is disabled.
    for (int i = 0; i < 100; ++i) history.undo();
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 7u);
    for (uint32_t x = 1; x <= 100; ++x) EXPECT_EQ(layer.matrix.at(x, 0).tile, 0u);
}

TEST(EditorActionQueue, ClearForgetsEverythingButThePeak)
{
    Session s;
    s.run("p1p2p3");
    s.history.clear();
    EXPECT_TRUE(s.history.actions.empty());
    EXPECT_EQ(s.history.memoryUsed, 0u);
    EXPECT_EQ(s.history.peakMemory, 156u);
    EXPECT_FALSE(s.history.canUndo());
    EXPECT_FALSE(s.history.canRedo());
    // After clearing, Undo undoes only the new action.
    s.run("p4uu");
    EXPECT_EQ(s.tiles(), "12300000");
    EXPECT_FALSE(s.history.canUndo());
}

TEST(EditorActionQueue, ActionsOutsideAResizedGridChangeNothing)
{
    Layer layer(4, 4);
    EditorActionQueue history;
    uint32_t counter = 1;
    history.addAction(std::make_unique<EditorActionPaint>(&layer, 3, 3, tileCell(2)));
    history.addAction(std::make_unique<EditorActionFloodFill>(&layer, 3, 0, tileCell(5), counter));
    layer.resize(0, 0, 2, 2);  // both start cells now lie outside the grid
    const std::vector<TileInfo> before = layer.matrix.array;
    history.undo();
    history.undo();
    history.redo();
    history.redo();
    EXPECT_EQ(layer.matrix.array, before);
    EXPECT_EQ(layer.matrix.array.size(), 4u);

    // Made outside the grid: the old cell is the default cell, and nothing is written.
    EditorActionPaint outside(&layer, -1, 7, tileCell(9));
    EXPECT_EQ(outside.oldCell, TileInfo());
    outside.redo();
    outside.undo();
    EXPECT_EQ(layer.matrix.array, before);
}
