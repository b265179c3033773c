/*
 * Checks the document's layer list. This covers the defaults of a new layer, renaming and the
 * identifier and constant names derived from the name, and names that no other layer takes. It
 * also covers removing and reordering layers, the pixel bounds of the map and copying a layer.
 * Layers are reached through doc() of the state fixture. Warnings and errors are checked through
 * the captured log.
 */
#include <gtest/gtest.h>

#include "model/LayerNames.h"
#include "model/ProcessEnvironment.h"
#include "support/StateFixture.h"
#include "support/TestFiles.h"

class LayerListTest : public StateTest {
protected:
    LayerList& list() { return doc().layerList; }
    // Adds three layers and returns them in the order they were added.
    std::vector<Layer*> three()
    {
        std::vector<Layer*> v;
        for (int i = 0; i < 3; ++i) v.push_back(list().addLayer());
        return v;
    }
    // The current order of the list as plain pointers, for comparing with what three() returned.
    std::vector<Layer*> order()
    {
        std::vector<Layer*> v;
        for (auto& l : list().layers) v.push_back(l.get());
        return v;
    }
};

TEST_F(LayerListTest, NewLayerDefaultsAndDerivedNames)
{
    Layer* l = list().addLayer();
    EXPECT_EQ(l->name, L"New layer");
    EXPECT_EQ(l->identifierName, L"NewLayer");
    EXPECT_EQ(l->constantName, L"NEW_LAYER");
    EXPECT_EQ(l->matrix.width, 20u);
    EXPECT_EQ(l->matrix.height, 10u);
    EXPECT_EQ(l->firstVisible, 1u);
    EXPECT_EQ(l->firstCollidable, 1u);
    EXPECT_EQ(l->scrollFactorX, 100);
    // No base tileset is set in this test, so the new layer's tileset has no tiles.
    EXPECT_EQ(l->tileset.tileCount, 0);
}

TEST_F(LayerListTest, RenameRules)
{
    Layer* l = list().addLayer();
    l->selectedTile.tile = 4;
    // An empty name is refused with a warning, and the old name stays.
    EXPECT_FALSE(l->rename(L""));
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"The layer name can not be empty."});
    EXPECT_EQ(l->name, L"New layer");
    EXPECT_TRUE(l->rename(L"my  big layer"));
    EXPECT_EQ(l->identifierName, L"MyBigLayer");
    // The identifier drops the spaces and capitalises each word. The constant maps each space to
    // an underscore, so two spaces give two underscores.
    EXPECT_EQ(l->constantName, L"MY__BIG_LAYER");
    EXPECT_EQ(l->selectedTile.tile, 4u);  // rename keeps the brush
    // Unlike rename, updateNames resets the selected tile to its default.
    l->updateNames();
    EXPECT_EQ(l->selectedTile, TileInfo());
    // Tabs and newlines break words like spaces do, and a non-ASCII letter is capitalised too.
    EXPECT_EQ(makeIdentifierName(L"\tlevel\none éa"), L"LevelOneÉa");
}

// A name is taken when a layer has it or one that becomes the same member or constant.
TEST_F(LayerListTest, NewLayersGetNamesNoOtherLayerHas)
{
    EXPECT_EQ(list().addLayer()->name, L"New layer");
    EXPECT_EQ(list().addLayer()->name, L"New layer 2");
    // "new layer 3" differs from "New layer 3" only in case, yet it still takes number 3 because
    // the derived names would clash.
    list().addLayer()->rename(L"new layer 3");  // layerNewLayer3 as "New layer 3" would be
    EXPECT_EQ(list().addLayer()->name, L"New layer 4");

    Layer* back = list().addLayer();
    back->rename(L"back ground");
    // Passing the layer itself lets it keep its own name.
    EXPECT_EQ(list().uniqueName(L"back ground", back), L"back ground");  // its own name is free to it
    EXPECT_EQ(list().uniqueName(L"Back  ground"), L"Back  ground 2");    // layerBackGround
    EXPECT_EQ(list().uniqueName(L"back_ground"), L"back_ground 2");      // LAYER_BACK_GROUND
    EXPECT_EQ(list().uniqueName(L"front"), L"front");

    // Many layers of one name are named in one pass.
    LayerNames names(list());
    // The first call gets "x", the rest get "x 2" to "x 20000", so the next is "x 20001".
    for (int i = 0; i < 20000; ++i) names.take(L"x");
    EXPECT_EQ(names.take(L"x"), L"x 20001");
    // A taken name that already ends in a number gets " 2" appended rather than its number raised.
    EXPECT_EQ(names.take(L"x 20001"), L"x 20001 2");
}

TEST_F(LayerListTest, RemoveCurrentPicksFollowerOrFirst)
{
    auto v = three();
    Layer* current = v[1];
    // Removing the current layer moves current to the layer that followed it.
    list().removeLayer(v[1], current);
    EXPECT_EQ(current, v[2]);
    // v[2] is now last, so current wraps to the first layer. Removing the only layer leaves
    // current null.
    list().removeLayer(v[2], current);
    EXPECT_EQ(current, v[0]);
    list().removeLayer(v[0], current);
    EXPECT_EQ(current, nullptr);
    EXPECT_TRUE(list().layers.empty());
}

TEST_F(LayerListTest, RemoveLastCurrentWrapsToFirstAndOthersKeepCurrent)
{
    auto v = three();
    Layer* current = v[2];
    list().removeLayer(v[2], current);
    EXPECT_EQ(current, v[0]);
    // Removing a layer that is not current leaves current as it was.
    list().removeLayer(v[1], current);
    EXPECT_EQ(current, v[0]);
    Layer stranger;
    // A layer that is not in the list is ignored.
    list().removeLayer(&stranger, current);
    EXPECT_EQ(list().size(), 1u);
}

TEST_F(LayerListTest, MoveUpAndDown)
{
    auto v = three();
    // Moving the first layer up or the last layer down changes nothing.
    list().moveLayerUp(v[0]);
    list().moveLayerDown(v[2]);
    EXPECT_EQ(order(), v);
    list().moveLayerUp(v[2]);
    EXPECT_EQ(order(), (std::vector<Layer*>{v[0], v[2], v[1]}));
    list().moveLayerDown(v[0]);
    EXPECT_EQ(order(), (std::vector<Layer*>{v[2], v[0], v[1]}));
}

TEST_F(LayerListTest, Bounds)
{
    EXPECT_EQ(list().pxWidth, 32);
    EXPECT_EQ(list().pxHeight, 32);
    TempDir dir;
    writeStripPng(dir.file(L"t.png"), 32, 16);
    doc().map.baseWidth = 10;
    doc().map.baseHeight = 5;
    // With a base tileset set, a new layer loads it: 32 / 16 gives 2 tiles.
    doc().map.baseTileset.set(dir.file(L"t.png"));
    Layer* l = list().addLayer();
    EXPECT_EQ(l->tileset.tileCount, 2);
    // 10 x 5 tiles of 16 px span 160 x 80, and each bound is one more than that.
    EXPECT_EQ(list().pxWidth, 161);
    EXPECT_EQ(list().pxHeight, 81);
    l->pxOffsetX = -40;
    list().updateBounds();
    EXPECT_EQ(list().minPxX, -40);
    EXPECT_EQ(list().pxWidth, 161);  // right edge moves left by 40, min moves by 40: same span
    Layer* m = list().addLayer();
    m->pxOffsetX = 0;
    list().updateBounds();
    // One layer spans -40 to 120 and the other 0 to 160, so the bounds run from -40 to 160, which
    // gives 201.
    EXPECT_EQ(list().pxWidth, 201);
}

TEST_F(LayerListTest, AddLayerWithBadBaseTilesetStaysInList)
{
    doc().map.baseTileset.set(L"/nonexistent/t.png");
    // The failed tileset load is logged, but the layer is still added with an empty tileset.
    Layer* l = list().addLayer();
    EXPECT_EQ(list().size(), 1u);
    EXPECT_EQ(l->tileset.tileCount, 0);
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading tileset at path: /nonexistent/t.png"});
}

TEST_F(LayerListTest, CopyingALayerCopiesSprites)
{
    Layer* l = list().addLayer();
    l->addSprite(nullptr, 1, 2);
    // The copy holds its own sprite list with the sprite's position.
    Layer copy = *l;
    EXPECT_EQ(copy.spriteList.sprites.size(), 1u);
    EXPECT_EQ(copy.spriteList.sprites.front().pxY, 2);
}
