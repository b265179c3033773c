/*
 * Checks the values a new map starts with, the names derived from map and layer names, and the
 * locale the test run uses.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "support/StateFixture.h"
#include "support/TestFiles.h"

class DocumentTest : public StateTest {};

TEST_F(DocumentTest, NewDocumentDefaults)
{
    YarbMap m;
    EXPECT_EQ(m.map.name, L"New map");
    EXPECT_EQ(m.map.identifierName, L"NewMap");
    EXPECT_EQ(m.map.baseWidth, 20);
    EXPECT_EQ(m.map.baseHeight, 10);
    EXPECT_EQ(m.map.screenPxWidth, 320u);
    EXPECT_EQ(m.map.screenPxHeight, 240u);
    EXPECT_EQ(m.map.bgColor, (Color8{255, 255, 255}));
    EXPECT_TRUE(m.layerList.layers.empty());
    EXPECT_EQ(m.layerList.owner, &m);
    EXPECT_TRUE(m.spriteTypeList.types.empty());
    EXPECT_EQ(m.importExport.baseClassName, L"MapBase");
    EXPECT_TRUE(m.importExport.useBaseClass);
    EXPECT_EQ(m.uidCounter, 1u);
    EXPECT_EQ(m.layerList.pxWidth, 32);
    EXPECT_EQ(m.spriteTypeList.stripWidth, 32);
}

TEST_F(DocumentTest, MapIdentifierAndCsvName)
{
    doc().map.name = L"level one";
    // "level one" gives "LevelOne": each word capitalised and the space dropped.
    doc().map.updateNames();
    EXPECT_EQ(doc().map.identifierName, L"LevelOne");
    Layer* l = doc().layerList.addLayer();
    l->rename(L"back ground");
    // The CSV name joins MapCSV_, the map identifier and the layer identifier.
    EXPECT_EQ(layerCsvFileName(doc(), *l), L"MapCSV_LevelOne_BackGround.txt");
}

// setlocale with nullptr only queries. Character type must be UTF-8 so non-ASCII letters change
// case, while numbers stay in the C locale.
TEST(Locale, CharacterTypeIsUtf8AndNumbersStayC)
{
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(makeConstantName(L"big ä"), L"BIG_Ä");
    EXPECT_EQ(makeIdentifierName(L"über alles"), L"ÜberAlles");
}
