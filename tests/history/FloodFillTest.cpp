#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/FloodFillStep.h"
#include "history/PaintStep.h"
#include "history/UndoHistory.h"
#include "model/Layer.h"
#include "model/YarbMap.h"

namespace {

// A layer drawn from rows of digits (tile numbers); '#' is tile 9.
std::unique_ptr<Layer> layerFrom(const std::vector<std::string>& rows)
{
    auto layer = std::make_unique<Layer>(static_cast<uint32_t>(rows[0].size()), static_cast<uint32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            layer->matrix.at(x, y).tile = rows[y][x] == '#' ? 9 : static_cast<uint32_t>(rows[y][x] - '0');
    return layer;
}

std::vector<std::string> rowsOf(const Layer& layer)
{
    std::vector<std::string> rows;
    for (uint32_t y = 0; y < layer.matrix.height; ++y) {
        std::string row;
        for (uint32_t x = 0; x < layer.matrix.width; ++x) {
            const uint32_t t = layer.matrix.at(x, y).tile;
            row += t == 9 ? '#' : static_cast<char>('0' + t);
        }
        rows.push_back(row);
    }
    return rows;
}

TileInfo tileCell(uint32_t tile, int32_t pattern = -1)
{
    TileInfo c;
    c.tile = tile;
    c.pattern = pattern;
    return c;
}

}  // namespace

TEST(FloodFillStep, FillsTheFourConnectedRegionAndUndoRestoresIt)
{
    // 13 cells of tile 0 connected to (0, 0); the 0s at the right are only diagonally connected.
    auto layer = layerFrom({
        "0000#0",
        "0##0#0",
        "00#00#",
        "#0##0#",
        "11##0#",
    });
    layer->matrix.at(1, 2).uid = 33;   // fill matches tile and pattern only
    layer->matrix.at(3, 2).empty = true;
    uint32_t counter = 4;
    UndoHistory history;
    history.addAction(std::make_unique<FloodFillStep>(layer.get(), 0, 0, tileCell(2), counter));
    EXPECT_EQ(rowsOf(*layer), (std::vector<std::string>{
                                  "2222#0",
                                  "2##2#0",
                                  "22#22#",
                                  "#2##2#",
                                  "11##2#",
                              }));
    EXPECT_EQ(counter, 5u);
    int filled = 0;
    for (const TileInfo& c : layer->matrix.array) {
        if (c.tile == 2) {
            EXPECT_EQ(c, (TileInfo{2, -1, 4, false}));
            ++filled;
        }
    }
    EXPECT_EQ(filled, 13);

    history.undo();
    EXPECT_EQ(rowsOf(*layer)[0], "0000#0");
    // Every restored cell gets the start cell's old value, whatever uid or flag it had.
    for (const TileInfo& c : layer->matrix.array) {
        if (c.tile == 0) {
            EXPECT_EQ(c, TileInfo()) << "uid " << c.uid;
        }
    }
    history.redo();
    EXPECT_EQ(rowsOf(*layer)[2], "22#22#");
}

TEST(FloodFillStep, UndoOfOverlappingFillsRestoresOnlyItsOwnCells)
{
    auto layer = layerFrom({
        "000000",
        "000000",
    });
    uint32_t counter = 1;
    UndoHistory history;
    history.addAction(std::make_unique<FloodFillStep>(layer.get(), 0, 0, tileCell(1), counter));
    // Paint over two cells of the first fill, then fill those two again.
    history.addAction(std::make_unique<PaintStep>(layer.get(), 4, 0, tileCell(3)));
    history.addAction(std::make_unique<PaintStep>(layer.get(), 5, 0, tileCell(3)));
    history.addAction(std::make_unique<FloodFillStep>(layer.get(), 5, 0, tileCell(4), counter));
    EXPECT_EQ(rowsOf(*layer), (std::vector<std::string>{"111144", "111111"}));
    EXPECT_EQ(layer->matrix.at(4, 0).uid, 2u);
    history.undo();
    EXPECT_EQ(rowsOf(*layer), (std::vector<std::string>{"111133", "111111"}));
    history.undo();
    history.undo();
    history.undo();
    EXPECT_EQ(rowsOf(*layer), (std::vector<std::string>{"000000", "000000"}));
}

TEST(FloodFillStep, UnfillLeavesOverwrittenAndCutOffCells)
{
    auto layer = layerFrom({"00000"});
    uint32_t counter = 1;
    FloodFillStep fill(layer.get(), 0, 0, tileCell(1), counter);
    fill.apply();
    layer->matrix.at(2, 0) = tileCell(7);  // overwritten, and it cuts cells 3 and 4 off the start
    fill.revert();
    EXPECT_EQ(rowsOf(*layer)[0], "00711");
}

TEST(FloodFillStep, UidsComeFromTheDocumentAndNeverZero)
{
    YarbMap doc;
    Layer* layer = doc.layerList.addLayer();
    ASSERT_NE(layer, nullptr);
    // Two fills in a row on a new document give their cells the ids 1 and 2.
    FloodFillStep first(layer, 0, 0, tileCell(1), doc.uidCounter);
    FloodFillStep second(layer, 0, 0, tileCell(2), doc.uidCounter);
    EXPECT_EQ(first.newCell.uid, 1u);
    EXPECT_EQ(second.newCell.uid, 2u);
    EXPECT_EQ(doc.uidCounter, 3u);

    // Uid 0 marks cells no fill wrote: an old map's counter of 0 (or a wrap) skips it, so
    // undoing the fill cannot spread over untouched cells.
    uint32_t counter = 0;
    auto row = layerFrom({"0000#0000"});
    FloodFillStep fill(row.get(), 0, 0, tileCell(1), counter);
    EXPECT_EQ(fill.newCell.uid, 1u);
    EXPECT_EQ(counter, 2u);
    fill.apply();
    row->matrix.at(4, 0) = TileInfo();  // joins the filled cells to the untouched ones
    row->matrix.at(6, 0).tile = 3;
    fill.revert();
    EXPECT_EQ(rowsOf(*row)[0], "000000300");
}

TEST(FloodFillStep, EndsWhenTheWrittenCellsStillMatch)
{
    // The canvas never fills a region with its own tile, but a fill that does still ends: the
    // region takes the fill's uid and undo gives it back.
    auto layer = layerFrom({"0010", "0000"});
    uint32_t counter = 6;
    FloodFillStep same(layer.get(), 0, 0, tileCell(0), counter);
    same.apply();
    int marked = 0;
    for (const TileInfo& c : layer->matrix.array) marked += c.uid == 6;
    EXPECT_EQ(marked, 7);
    same.revert();
    for (const TileInfo& c : layer->matrix.array) EXPECT_EQ(c.uid, 0u);

    // The undo gave the counter back: the next fill draws the same uid again.
    EXPECT_EQ(counter, 6u);
    // An unfill whose old cell carries the fill's own uid ends as well.
    layer->matrix.at(0, 0).uid = 6;
    FloodFillStep collide(layer.get(), 0, 0, tileCell(5), counter);
    ASSERT_EQ(collide.newCell.uid, 6u);
    collide.apply();
    collide.revert();
    EXPECT_EQ(rowsOf(*layer), (std::vector<std::string>{"0010", "0000"}));
}

namespace {

// The simplest possible model of the history: a vector of applied steps, each a naive
// breadth-first fill or a single write, re-done and undone the way the history defines it.
struct ReferenceModel {
    struct Step {
        bool fill;
        int x, y;
        TileInfo oldCell, newCell;
    };
    int w, h;
    std::vector<TileInfo> grid;
    std::vector<Step> steps;
    size_t applied = 0;  // steps[0, applied) are done

    ReferenceModel(int w, int h) : w(w), h(h), grid(static_cast<size_t>(w * h)) {}
    TileInfo& at(int x, int y) { return grid[static_cast<size_t>(x + y * w)]; }

    template <typename Match>
    void flood(int sx, int sy, const TileInfo& value, Match match)
    {
        std::vector<bool> seen(grid.size(), false);
        std::vector<std::pair<int, int>> queue{{sx, sy}};
        for (size_t i = 0; i < queue.size(); ++i) {
            const auto [x, y] = queue[i];
            if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<size_t>(x + y * w)] || !match(at(x, y))) continue;
            seen[static_cast<size_t>(x + y * w)] = true;
            at(x, y) = value;
            queue.insert(queue.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
    }
    void redoStep(const Step& s)
    {
        if (!s.fill) {
            at(s.x, s.y) = s.newCell;
            return;
        }
        flood(s.x, s.y, s.newCell, [&](const TileInfo& c) { return c.tile == s.oldCell.tile && c.pattern == s.oldCell.pattern; });
    }
    void undoStep(const Step& s)
    {
        if (!s.fill) {
            at(s.x, s.y) = s.oldCell;
            return;
        }
        flood(s.x, s.y, s.oldCell, [&](const TileInfo& c) { return c.uid == s.newCell.uid; });
    }
    void add(Step s)
    {
        steps.resize(applied);
        if (steps.size() == 100) steps.erase(steps.begin());
        steps.push_back(s);
        applied = steps.size();
        redoStep(s);
    }
    void undo()
    {
        if (applied > 0) undoStep(steps[--applied]);
    }
    void redo()
    {
        if (applied < steps.size()) redoStep(steps[applied++]);
    }
};

}  // namespace

TEST(UndoHistory, RandomSequencesMatchAReferenceModel)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const int w = 13, h = 9;
        Layer layer(w, h);
        ReferenceModel ref(w, h);
        UndoHistory history;
        uint32_t counter = 1;
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto randomCell = [&] { return tileCell(static_cast<uint32_t>(pick(3)), pick(4) == 0 ? 0 : -1); };

        for (int step = 0; step < 3000; ++step) {
            const int what = pick(10);
            const int x = pick(w), y = pick(h);
            if (what < 4) {
                const TileInfo cell = randomCell();
                auto action = std::make_unique<PaintStep>(&layer, x, y, cell);
                ref.add({false, x, y, ref.at(x, y), cell});
                history.addAction(std::move(action));
            } else if (what < 6) {
                TileInfo cell = randomCell();
                // Like the canvas: a fill always changes the start cell's tile or pattern.
                if (cell.tile == layer.matrix.at(x, y).tile && cell.pattern == layer.matrix.at(x, y).pattern)
                    cell.tile = (cell.tile + 1) % 3;
                auto action = std::make_unique<FloodFillStep>(&layer, x, y, cell, counter);
                ref.add({true, x, y, ref.at(x, y), action->newCell});
                history.addAction(std::move(action));
            } else if (what < 8) {
                history.undo();
                ref.undo();
            } else {
                history.redo();
                ref.redo();
            }
            ASSERT_EQ(layer.matrix.array, ref.grid) << "step " << step;
            ASSERT_EQ(history.canUndo(), ref.applied > 0);
            ASSERT_EQ(history.canRedo(), ref.applied < ref.steps.size());
        }
    }
}

TEST(FloodFillStep, IrregularRegionsOfABigGridMatchTheReference)
{
    std::mt19937 rng(99);
    const int w = 203, h = 151;
    Layer layer(w, h);
    ReferenceModel ref(w, h);
    for (int i = 0; i < w * h; ++i) {
        const uint32_t t = rng() % 100 < 55 ? 0 : 1;  // near the percolation threshold: ragged regions
        layer.matrix.array[static_cast<size_t>(i)].tile = t;
        ref.grid[static_cast<size_t>(i)].tile = t;
    }
    uint32_t counter = 1;
    for (int n = 0; n < 40; ++n) {
        const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
        TileInfo cell = tileCell(2 + n % 3);
        if (cell.tile == layer.matrix.at(x, y).tile) cell.tile = 1;
        FloodFillStep fill(&layer, x, y, cell, counter);
        ref.add({true, x, y, ref.at(x, y), fill.newCell});
        fill.apply();
        ASSERT_EQ(layer.matrix.array, ref.grid) << "fill " << n;
        if (n % 2) {
            fill.revert();
            ref.undo();
            ASSERT_EQ(layer.matrix.array, ref.grid) << "undo " << n;
            ref.steps.pop_back();
        }
    }
}
