// A map file holds what one document may hold: both readers take its cells and pixels from one
// budget, from what the file declares, and an image several layers name is read once.
#include "MapFileFixture.h"

#include "persistence/XmlArchive.h"
#include "persistence/YarbMapFile.h"

using xmlarchive::serialization::Engine;
using xmlarchive::serialization::loadXML;

namespace {

std::string be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
}

}  // namespace

TEST_F(MapFileTest, BothReadersRefuseMoreCellsThanOneMapHolds)
{
    for (const wchar_t* name : {L"first", L"second"}) {
        Layer* layer = doc().layerList.addLayer();
        layer->rename(name);
        layer->matrix = MapMatrix<TileInfo>(3, 3);
    }
    const std::wstring path = dir.file(L"big.yarb");
    ASSERT_TRUE(saveMap(doc(), path));
    // The second layer declares far more cells than its file holds: its count alone refuses it.
    std::string xml = readFileBytes(path);
    const size_t second = xml.find("<count>9</count>", xml.find("<count>9</count>") + 1);
    ASSERT_NE(second, std::string::npos);
    writeFileBytes(path, xml.replace(second, 16, "<count>70000000</count>"));
    for (const Engine engine : {Engine::fast, Engine::reference}) {
        YarbMap read;
        FileProblem problem;
        EXPECT_FALSE(loadXML("YarbMap", path, read, &problem, {}, engine));
        EXPECT_EQ(problem.kind, FileProblem::Kind::tooLarge);
        EXPECT_EQ(problem.reason(FileProblem::Content::map),
                  "Layer \"second\" of 70000000 cells is too large: the map's layers would hold 70000009 cells, "
                  "2891145 more than the 67108864 one map may hold.");
        EXPECT_TRUE(read.layerList.layers.empty());
    }
}

TEST_F(MapFileTest, AnImageIsReadOnceAndAllImagesShareOneBudget)
{
    writeImages();
    // A header of 2^27 - 28 pixels fits alone, but not after the strip of 64 x 16 pixels.
    const std::string wide = readFileBytes(dir.file(L"gfx/sky.png")).substr(0, 16) + be32(134217700) + be32(1);
    writeFileBytes(dir.file(L"gfx/wide.png"), wide + std::string(64, '\0'));
    for (int i = 0; i < 3; ++i) doc().layerList.addLayer()->tileset.loadFrom(dir.file(L"gfx/tiles.png"));
    doc().layerList.addLayer()->tileset.path.set(dir.file(L"gfx/wide.png"));
    SpriteType* type = doc().spriteTypeList.addType();
    ASSERT_TRUE(type->loadFrom(1, dir.file(L"gfx/tiles.png")));
    const std::wstring path = dir.file(L"shared.yarb");
    ASSERT_TRUE(saveMap(doc(), path));

    for (const Engine engine : {Engine::fast, Engine::reference}) {
        log.clear();
        YarbMap read;
        ASSERT_TRUE(loadXML("YarbMap", path, read, nullptr, {}, engine));
        std::vector<const Layer*> layers;
        for (const auto& l : read.layerList.layers) layers.push_back(l.get());
        ASSERT_EQ(layers.size(), 4u);
        EXPECT_TRUE(layers[0]->tileset.image.isOk());
        EXPECT_EQ(layers[1]->tileset.image.identity(), layers[0]->tileset.image.identity());
        EXPECT_EQ(layers[2]->tileset.image.identity(), layers[0]->tileset.image.identity());
        EXPECT_FALSE(layers[3]->tileset.image.isOk());
        EXPECT_EQ(layers[3]->tileset.path.path, dir.file(L"gfx/wide.png"));  // kept for saving again
        EXPECT_EQ(read.spriteTypeList.types.front().tileIndex, 1);
        EXPECT_EQ(log.errors(), std::vector<std::wstring>{
                                    L"The image " + dir.file(L"gfx/wide.png") +
                                    L" of 134217700 x 1 pixels is too large: the map's images would hold 134218724 "
                                    L"pixels, 996 more than the 134217728 one map may hold."});
    }
}
