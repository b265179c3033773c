/*
 * Tests how a Document swaps in maps, keeps its undo history and modified state, and tells
 * subscribers what each change touched. It also tests how EditorSettings reports tool, tile-mode
 * and canvas choices. The fixture resets its document and subscribes one listener that records
 * every DocumentChange; openMapWithLayer installs a one-layer map and forgets what that announced.
 * Edits reach listeners through document.history(): adding a PaintStep, or undoing one, makes the
 * document notify. Tests merge the recorded changes because one edit may arrive as several. A
 * listener hears only while its Subscription object lives and has not been cancelled.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "history/DocumentEdits.h"
#include "history/PaintStep.h"
#include "history/UndoHistory.h"
#include "model/ProcessEnvironment.h"
#include "model/YarbMap.h"
#include "support/LogCapture.h"

namespace {

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.reset();
        // The subscription is kept in a member so the listener stays registered for the whole
        // test; letting the returned object go would end delivery, as
        // ASubscriptionGoneHearsNothing shows.
        heard = document.subscribe([this](const DocumentChange& c) { changes.push_back(c); });
    }
    void TearDown() override { document.reset(); }

    // A map of one 4 x 3 layer, current, put in place of the open one; what that announced is
    // forgotten.
    Layer& openMapWithLayer()
    {
        auto map = std::make_unique<YarbMap>();
        map->layerList.insertAt(0, std::make_unique<Layer>(4, 3));
        // The third argument is the map folder and the fourth marks the map as modified; a path
        // with false gives an unmodified document based in the path's folder.
        document.replace(std::move(map), L"/maps/level.yarb", std::wstring(), false);
        changes.clear();
        return *document.currentLayer();
    }

    // Declared first, the document is destroyed last, after the subscription that listens to it.
    Document document;
    Document::Subscription heard;
    std::vector<DocumentChange> changes;
    LogCapture log;
};

// Only the tile number is set; the other TileInfo fields keep whatever default construction gives
// them.
TileInfo tile(uint32_t n)
{
    TileInfo c;
    c.tile = n;
    return c;
}

}  // namespace

TEST_F(DocumentTest, ReplacingTheMapEmptiesTheHistoryAndMakesTheFirstLayerCurrent)
{
    Layer& first = openMapWithLayer();
    document.history().addAction(std::make_unique<PaintStep>(&first, 0, 0, tile(2)));
    // The paint leaves the document modified and undoable, so the checks below show replace
    // dropping that history rather than finding it already empty.
    ASSERT_TRUE(document.isModified());

    auto map = std::make_unique<YarbMap>();
    map->layerList.insertAt(0, std::make_unique<Layer>(2, 2));
    map->layerList.insertAt(1, std::make_unique<Layer>(3, 3));
    // front() is the layer at index 0, the one replace is expected to make current.
    Layer* top = map->layerList.front();
    changes.clear();
    // An empty path with a folder and true stands for a map with no file of its own that counts as
    // changed from the start.
    document.replace(std::move(map), std::wstring(), L"/tiled/", true);

    EXPECT_EQ(document.currentLayer(), top);
    EXPECT_EQ(document.selectedSpriteType(), nullptr);
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_TRUE(document.isModified()) << "a map read from another editor's file starts changed";
    EXPECT_EQ(document.path(), L"");
    EXPECT_EQ(document.mapFolder(), L"/tiled/");
    // Exactly one change comes from the replace, of kind document.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].has(DocumentChange::document));

    // A map without layers leaves no current layer; both the base directory and the proposed
    // export name come from the new path, so other.yarb gives /maps/ and other.tmx.
    document.replace(std::make_unique<YarbMap>(), L"/maps/other.yarb", std::wstring(), false);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.currentLayer(), nullptr);
    EXPECT_EQ(document.baseDirectory(), L"/maps/");
    EXPECT_EQ(document.proposedFileName(L"tmx"), L"other.tmx");
}

TEST_F(DocumentTest, ResetGivesAFreshMapBasedInTheWorkingDirectoryAndSaysNothing)
{
    openMapWithLayer();
    EXPECT_EQ(document.baseDirectory(), L"/maps/");
    // After a loaded map, reset notifies no one, clears the path and falls back to the working
    // directory.
    document.reset();
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(document.path().empty());
    EXPECT_EQ(document.baseDirectory(), workingDirectory());
    EXPECT_EQ(document.currentLayer(), nullptr);
    EXPECT_TRUE(document.map().layerList.layers.empty());
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.history().canUndo());

    // The first edit after reset is still heard, so the fresh map reaches the same subscribers.
    ASSERT_NE(documentEdits::addLayer(document.editTarget()), nullptr);
    EXPECT_FALSE(changes.empty()) << "the new map is heard";
}

TEST_F(DocumentTest, ListenersHearWhatAnEditAndItsUndoTouched)
{
    Layer& layer = openMapWithLayer();

    document.history().addAction(std::make_unique<PaintStep>(&layer, 2, 1, tile(3)));
    ASSERT_FALSE(changes.empty());
    DocumentChange edit;
    // One edit can be delivered as several changes, so they are merged before their kinds are
    // checked together.
    for (const DocumentChange& c : changes) edit.merge(c);
    EXPECT_TRUE(edit.has(DocumentChange::cells));
    EXPECT_TRUE(edit.has(DocumentChange::history));
    EXPECT_FALSE(edit.has(DocumentChange::undoRedo));
    EXPECT_EQ(edit.layer, &layer);
    // A paint at x 2, y 1 touches one cell: a 1 by 1 rect at (2, 1).
    EXPECT_EQ(edit.cellRect, (CellRect{2, 1, 1, 1}));

    changes.clear();
    document.history().undo();
    DocumentChange undo;
    for (const DocumentChange& c : changes) undo.merge(c);
    // Undo reports the cells again and adds undoRedo, which the edit itself lacked.
    EXPECT_TRUE(undo.has(DocumentChange::cells | DocumentChange::undoRedo));
    EXPECT_EQ(undo.layer, &layer);

    changes.clear();
    ASSERT_NE(documentEdits::addLayer(document.editTarget()), nullptr);
    DocumentChange add;
    for (const DocumentChange& c : changes) add.merge(c);
    EXPECT_TRUE(add.has(DocumentChange::layerList));
    // Adding a layer reports the layer list, not cells.
    EXPECT_FALSE(add.has(DocumentChange::cells));
}

TEST_F(DocumentTest, AGroupIsHeardOnceWhenItEnds)
{
    Layer& layer = openMapWithLayer();
    UndoHistory& history = document.history();
    {
        // Declared before the group, the batch is destroyed after it, so delivery waits until the
        // whole scope closes and then comes as one change.
        DocumentChangeBatch batch(document.map().changes);
        UndoHistory::Group group(history, "draw tiles");
        history.addAction(std::make_unique<PaintStep>(&layer, 0, 0, tile(1)));
        history.addAction(std::make_unique<PaintStep>(&layer, 3, 2, tile(1)));
        group.commit();
        EXPECT_TRUE(changes.empty());
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].has(DocumentChange::cells | DocumentChange::history));
    // The merged rect bounds both paints: cells (0,0) and (3,2) give x 0 to 3 and y 0 to 2, a 4 by
    // 3 rect covering the whole layer.
    EXPECT_EQ(changes[0].cellRect, (CellRect{0, 0, 4, 3}));
}

TEST_F(DocumentTest, ASubscriptionGoneHearsNothing)
{
    Layer& layer = openMapWithLayer();
    int second = 0, third = 0;
    // Held through a unique_ptr so the test can destroy it partway through with reset.
    auto secondHeard = std::make_unique<Document::Subscription>(
        document.subscribe([&](const DocumentChange&) { ++second; }));
    Document::Subscription thirdHeard;
    // A listener that lets another go while a change is delivered: that one hears no more.
    Document::Subscription first = document.subscribe([&](const DocumentChange&) { thirdHeard.cancel(); });
    // Assigned after the cancelling listener exists; the cancel inside that listener acts on this
    // very object.
    thirdHeard = document.subscribe([&](const DocumentChange&) { ++third; });

    DocumentChange settings;
    settings.kinds = DocumentChange::mapSettings;
    // notify delivers a hand-made change directly, with no edit or history step behind it.
    document.notify(settings);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 0);

    // Destroying the subscription object ends delivery, the same as cancel.
    secondHeard.reset();
    document.history().addAction(std::make_unique<PaintStep>(&layer, 0, 0, tile(1)));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(changes.empty()) << "the others still hear";
}

TEST(Documents, EachHearsOnlyItsOwnMapAndAMapNobodyOwnsTellsNoOne)
{
    Document first, second;
    int heardFirst = 0, heardSecond = 0;
    Document::Subscription a = first.subscribe([&](const DocumentChange&) { ++heardFirst; });
    Document::Subscription b = second.subscribe([&](const DocumentChange&) { ++heardSecond; });

    Layer* layer = documentEdits::addLayer(first.editTarget());
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(heardFirst, 0);
    EXPECT_EQ(heardSecond, 0);
    EXPECT_EQ(first.currentLayer(), layer);
    EXPECT_EQ(second.currentLayer(), nullptr);
    EXPECT_TRUE(second.map().layerList.layers.empty());

    heardFirst = 0;
    YarbMap loose;
    UndoHistory history;
    // The history announces to the loose map's own change list, which no Document subscribes to,
    // so neither the add nor its undo reaches a listener.
    history.announceTo(&loose.changes);
    DocumentChoices choices;
    // The edit target is built by hand from a map, a history and choices, the same type
    // editTarget() returns.
    documentEdits::addLayer({loose, history, choices});
    history.undo();
    // Undo removes the added layer, leaving the loose map empty.
    EXPECT_EQ(loose.layerList.size(), 0u);
    EXPECT_EQ(heardFirst + heardSecond, 0);
}

TEST(EditorSettings, ListenersHearEveryChoiceOfToolOrTileModeWhileSubscribed)
{
    EditorSettings settings;
    std::vector<unsigned> heard;
    {
        // Scoped so the subscription ends before setTool(toolSprite), which therefore goes
        // unheard.
        EditorSettings::Subscription s = settings.subscribe([&](const SettingsChange& c) { heard.push_back(c.kinds); });
        settings.setTool(EditorSettings::toolBucket);
        // Choosing the tool already chosen is still reported: the expected list holds tool twice.
        settings.setTool(EditorSettings::toolBucket);
        settings.setTileMode(EditorSettings::tilesPattern);
    }
    settings.setTool(EditorSettings::toolSprite);
    EXPECT_EQ(heard, (std::vector<unsigned>{SettingsChange::tool, SettingsChange::tool, SettingsChange::tileMode}));

    settings.reset();
    EXPECT_EQ(settings.tool(), EditorSettings::toolPencil);
    EXPECT_EQ(settings.tileMode(), EditorSettings::tilesSimple);
}

TEST(EditorSettings, CanvasSettingsAreHeardWhenTheyChangeAndAFreshStartHasTheDefaults)
{
    EditorSettings settings;
    std::vector<unsigned> heard;
    EditorSettings::Subscription s = settings.subscribe([&](const SettingsChange& c) { heard.push_back(c.kinds); });
    CanvasSettings canvas;
    canvas.parallaxTest = true;
    canvas.cameraX = 30;
    canvas.hideLayers = 0;
    settings.setCanvas(canvas);
    settings.setCanvas(canvas);  // the same again: nothing to show anew
    // Unlike a repeated tool choice, the repeated canvas adds nothing: one canvas entry in all.
    EXPECT_EQ(heard, (std::vector<unsigned>{SettingsChange::canvas}));
    EXPECT_EQ(settings.canvas(), canvas);

    // reset brings back the default canvas without notifying, so heard keeps its single entry.
    settings.reset();
    EXPECT_EQ(settings.canvas(), CanvasSettings());
    EXPECT_EQ(heard.size(), 1u);
}
