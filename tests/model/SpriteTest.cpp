/*
 * Checks how sprites are hit and removed on a layer, and how removing a type removes its sprites
 * from every layer. Also checks the size of the type strip. Most cases use standalone layers; the
 * type-removal case uses the document's layer list.
 */
#include <gtest/gtest.h>

#include "support/StateFixture.h"
#include "support/TestFiles.h"

class SpriteTest : public StateTest {};

TEST_F(SpriteTest, RemoveSpriteAtInclusiveHitArea)
{
    TempDir dir;
    writeStripPng(dir.file(L"s.png"), 16, 16);
    SpriteType* t = doc().spriteTypeList.addType();
    ASSERT_TRUE(t->loadFrom(0, dir.file(L"s.png")));
    Layer l;
    EXPECT_FALSE(l.removeSpriteAt(0, 0));
    struct Probe {
        int x, y;
        bool hit;
    };
    // A 16 x 16 sprite at 10,10 is hit from 10 through 10 + 16 = 26 inclusive, so 27 and 9 miss.
    for (Probe p : {Probe{10, 10, true}, Probe{26, 26, true}, Probe{27, 26, false}, Probe{9, 10, false}}) {
        Layer one;
        one.addSprite(t, 10, 10);
        EXPECT_EQ(one.removeSpriteAt(p.x, p.y), p.hit) << p.x << "," << p.y;
    }
}

TEST_F(SpriteTest, OverlappingRemovesOlderAndNoImageIsOnePixel)
{
    SpriteType* t = doc().spriteTypeList.addType();
    Layer l;
    Sprite* first = l.addSprite(t, 5, 5);
    first->properties[L"a"] = L"1";
    l.addSprite(t, 5, 5);
    // Both sprites cover 6,6. The older one, which holds the property, is removed, and the newer
    // one stays.
    ASSERT_TRUE(l.removeSpriteAt(6, 6));
    ASSERT_EQ(l.spriteList.sprites.size(), 1u);
    EXPECT_TRUE(l.spriteList.sprites.front().properties.empty());
    // A type without an image covers 5 to 6 inclusive, so x 7 misses.
    EXPECT_FALSE(l.removeSpriteAt(7, 5));
}

TEST_F(SpriteTest, RemovingATypeRemovesItsSpritesEverywhere)
{
    SpriteTypeList& types = doc().spriteTypeList;
    SpriteType* a = types.addType();
    SpriteType* b = types.addType();
    Layer* l1 = doc().layerList.addLayer();
    Layer* l2 = doc().layerList.addLayer();
    l1->addSprite(a, 1, 0);
    l1->addSprite(b, 2, 0);
    l1->addSprite(a, 3, 0);
    l1->addSprite(b, 4, 0);
    l2->addSprite(a, 5, 0);
    // The sprites are removed from every layer before their type, so no sprite is left pointing at
    // a removed type.
    doc().layerList.removeSpritesOfType(a);
    types.removeType(a);
    ASSERT_EQ(types.types.size(), 1u);
    EXPECT_EQ(&types.types.front(), b);
    std::vector<int> xs;
    for (const Sprite& s : l1->spriteList.sprites) xs.push_back(s.pxX);
    EXPECT_EQ(xs, (std::vector<int>{2, 4}));
    EXPECT_TRUE(l2->spriteList.sprites.empty());
    types.removeType(a);  // unknown pointer: nothing happens
    EXPECT_EQ(types.types.size(), 1u);
}

TEST_F(SpriteTest, StripSize)
{
    SpriteTypeList list;
    EXPECT_EQ(list.stripWidth, 32);
    EXPECT_EQ(list.stripHeight, 32);
    list.addType()->image = Picture(16, 16);
    list.addType()->image = Picture(24, 40);
    // Both sides become 40, the largest side of any type's image.
    list.updateStripSize();
    EXPECT_EQ(list.stripWidth, 40);
    EXPECT_EQ(list.stripHeight, 40);
}
