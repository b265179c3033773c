#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/FloodFillStep.h"
#include "history/PaintStep.h"
#include "history/UndoHistory.h"
#include "model/DocumentChange.h"
#include "model/Layer.h"

namespace {

TileInfo tileCell(uint32_t tile)
{
    TileInfo c;
    c.tile = tile;
    return c;
}

// A history on a one-row layer; step letters: p<n> paints tile n into the next cell,
// f<n> fills the row from cell 0 with tile n, u undoes, r redoes, ( opens a group named
// "draw tiles", ) ends it, c cancels it, s marks the document saved, x clears the history.
struct Session {
    Layer layer{8, 1};
    UndoHistory history;
    std::vector<std::unique_ptr<UndoHistory::Group>> groups;  // the groups opened, innermost last
    uint32_t uidCounter = 1;
    int nextCell = 0;

    void run(const std::string& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            switch (steps[i]) {
            case 'p':
                history.addAction(std::make_unique<PaintStep>(&layer, nextCell++ % 8, 0, tileCell(steps[++i] - '0')));
                break;
            case 'f':
                history.addAction(
                    std::make_unique<FloodFillStep>(&layer, 0, 0, tileCell(steps[++i] - '0'), uidCounter));
                break;
            case 'u': history.undo(); break;
            case 'r': history.redo(); break;
            case '(': groups.push_back(std::make_unique<UndoHistory::Group>(history, "draw tiles")); break;
            case ')':
                groups.back()->commit();
                groups.pop_back();
                break;
            case 'c': groups.pop_back(); break;
            case 's': history.markClean(); break;
            case 'x': history.clear(); break;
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

TEST(UndoHistory, SequencesOfActionsUndoAndRedo)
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
        // Every step up to the position is in the row, none after it: undoing them all gives
        // the untouched row back.
        while (s.history.canUndo()) s.history.undo();
        EXPECT_EQ(s.tiles(), "00000000");
    }
}

TEST(UndoHistory, KeepsTheLastHundredActions)
{
    Layer layer(200, 1);
    UndoHistory history;
    for (uint32_t x = 0; x < 101; ++x) history.addAction(std::make_unique<PaintStep>(&layer, x, 0, tileCell(7)));
    EXPECT_EQ(history.actions.size(), 100u);
    EXPECT_EQ(history.memoryUsed, 5200u);
    EXPECT_EQ(history.peakMemory, 5200u);
    // The first paint fell out: 100 undos restore cells 1..100 only, then Undo is disabled.
    for (int i = 0; i < 100; ++i) history.undo();
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(layer.matrix.at(0, 0).tile, 7u);
    for (uint32_t x = 1; x <= 100; ++x) EXPECT_EQ(layer.matrix.at(x, 0).tile, 0u);
}

TEST(UndoHistory, ClearForgetsEverythingButThePeak)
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

TEST(UndoHistory, ActionsOutsideAResizedGridChangeNothing)
{
    Layer layer(4, 4);
    UndoHistory history;
    uint32_t counter = 1;
    history.addAction(std::make_unique<PaintStep>(&layer, 3, 3, tileCell(2)));
    history.addAction(std::make_unique<FloodFillStep>(&layer, 3, 0, tileCell(5), counter));
    layer.resize(0, 0, 2, 2);  // both start cells now lie outside the grid
    const std::vector<TileInfo> before = layer.matrix.array;
    history.undo();
    history.undo();
    history.redo();
    history.redo();
    EXPECT_EQ(layer.matrix.array, before);
    EXPECT_EQ(layer.matrix.array.size(), 4u);

    // Made outside the grid: the old cell is the default cell, and nothing is written.
    PaintStep outside(&layer, -1, 7, tileCell(9));
    EXPECT_EQ(outside.oldCell, TileInfo());
    outside.apply();
    outside.revert();
    EXPECT_EQ(layer.matrix.array, before);
}

TEST(UndoHistory, AGroupIsOneStep)
{
    struct GroupCase {
        const char* steps;
        const char* tiles;
        size_t steps_;
        const char* undoLabel;
        const char* redoLabel;
    };
    const GroupCase cases[] = {
        {"(p1p2p3)", "12300000", 1, "Undo draw tiles", "Can't redo"},
        {"(p1p2p3)u", "00000000", 1, "Can't undo", "Redo draw tiles"},
        {"(p1p2p3)ur", "12300000", 1, "Undo draw tiles", "Can't redo"},
        {"p9(p1p2)u", "90000000", 2, "Undo draw tile", "Redo draw tiles"},
        // Nested groups join the outer one.
        {"(p1(p2)p3)u", "00000000", 1, "Can't undo", "Redo draw tiles"},
        // A group that changed nothing is no step.
        {"p9()", "90000000", 1, "Undo draw tile", "Can't redo"},
        // Cancelling reverts what the group applied and keeps the steps before it.
        {"p9(p1p2c", "90000000", 1, "Undo draw tile", "Can't redo"},
        // Undo during a group ends the group first, then undoes it whole.
        {"p9(p1p2u", "90000000", 2, "Undo draw tile", "Redo draw tiles"},
        // The same cell painted twice in one stroke comes back to what it was before the stroke.
        {"(p1p1p1p1p1p1p1p1p2)u", "00000000", 1, "Can't undo", "Redo draw tiles"},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.steps);
        Session s;
        s.run(c.steps);
        EXPECT_EQ(s.tiles(), c.tiles);
        EXPECT_EQ(s.history.actions.size(), c.steps_);
        EXPECT_EQ(s.history.undoLabel(), c.undoLabel);
        EXPECT_EQ(s.history.redoLabel(), c.redoLabel);
        EXPECT_FALSE(s.history.inGroup());
    }
}

TEST(UndoHistory, AGroupClosedUnderItsObjectIsLeftAlone)
{
    // Undo ended the group; the stroke is redone, then its object goes without commit.
    Session s;
    s.run("p9(p1p2ur");
    s.groups.clear();
    EXPECT_EQ(s.tiles(), "91200000");
    EXPECT_EQ(s.history.undoLabel(), "Undo draw tiles");
    // Cleared with the group open, and a new group opened since: the old object ends neither.
    s.run("(p3x(p4");
    s.groups.front()->commit();
    s.groups.erase(s.groups.begin());
    EXPECT_TRUE(s.history.inGroup());
    s.run(")");
    EXPECT_EQ(s.history.undoLabel(), "Undo draw tiles");
    // A group that outlives its history does nothing when it goes.
    auto history = std::make_unique<UndoHistory>();
    UndoHistory::Group orphan(*history, "draw tiles");
    history.reset();
}

TEST(UndoHistory, TheSavedStepDecidesWhetherTheDocumentChanged)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},           // a new history: nothing changed yet
        {"p1", false},
        {"p1s", true},
        {"p1su", false},
        {"p1sur", true},
        {"p1p2sus", true},    // saved again after an undo
        {"p1p2suu", false},
        {"p1p2suur", false},
        {"p1p2suurr", true},
        {"p1sup2", false},    // the saved step was in the dropped redo tail: never again
        {"p1sup2u", false},
        {"p1sup2ur", false},
        {"p1sx", false},      // cleared: changed until the next save
        {"p1sxs", true},
        {"p1s(p2", false},    // an open stroke is a change
        {"p1s(p2c", true},    // a cancelled one is not
    };
    for (const auto& [steps, clean] : cases) {
        SCOPED_TRACE(steps);
        Session s;
        s.run(steps);
        EXPECT_EQ(s.history.isClean(), clean);
    }
}

TEST(UndoHistory, OldestStepsGoPastTheMemoryLimitAndTakeTheSavedStateWithThem)
{
    // An action whose size is what it holds while undone, the way a removal keeps what it removed.
    struct Big : UndoStep {
        size_t heldWhileUndone;
        bool applied = false;
        explicit Big(size_t bytes) : heldWhileUndone(bytes) {}
        DocumentChange apply() override
        {
            applied = true;
            return DocumentChange();
        }
        DocumentChange revert() override
        {
            applied = false;
            return DocumentChange();
        }
        size_t memorySize() const override { return applied ? 10 : heldWhileUndone; }
        wxString name() const override { return "big"; }
    };
    UndoHistory history;
    history.memoryLimit = 100;
    history.addAction(std::make_unique<Big>(1000));
    history.markClean();
    history.addAction(std::make_unique<Big>(1000));
    EXPECT_EQ(history.memoryUsed, 20u);
    history.undo();  // the undone step now holds 1000 bytes, but is the newest and stays
    EXPECT_EQ(history.memoryUsed, 1010u);
    EXPECT_TRUE(history.isClean());
    history.redo();
    for (int i = 0; i < 9; ++i) history.addAction(std::make_unique<Big>(1000));
    EXPECT_EQ(history.actions.size(), 10u);  // 10 bytes each: 100 fit
    EXPECT_FALSE(history.isClean());
    history.addAction(std::make_unique<Big>(1000));
    EXPECT_EQ(history.actions.size(), 10u);
    EXPECT_EQ(history.memoryUsed, 100u);
    // The state after the first step is gone with it: undoing everything never gets back there.
    while (history.canUndo()) history.undo();
    EXPECT_FALSE(history.isClean());
}

TEST(UndoHistory, ChangesAreAnnouncedOncePerStepWithTheCellsTheyTouched)
{
    std::vector<DocumentChange> seen;
    DocumentChangeSink sink;
    sink.setListener([&](const DocumentChange& c) { seen.push_back(c); });
    Session s;
    s.history.announceTo(&sink);
    s.run("p1");
    ASSERT_EQ(seen.size(), 1u);  // the cell, and the history, in one announcement
    EXPECT_EQ(seen[0].kinds, unsigned(DocumentChange::cells | DocumentChange::history));
    EXPECT_EQ(seen[0].layer, &s.layer);
    EXPECT_EQ(seen[0].cellRect, (CellRect{0, 0, 1, 1}));

    seen.clear();
    s.run("(p2p3p4)u");
    ASSERT_FALSE(seen.empty());
    const DocumentChange undo = seen.back();
    EXPECT_EQ(undo.cellRect, (CellRect{1, 0, 3, 1}));  // the stroke's cells, united
    EXPECT_TRUE(undo.has(DocumentChange::history));

    seen.clear();
    s.run("f5");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].cellRect.empty());  // a fill names its whole layer
}
