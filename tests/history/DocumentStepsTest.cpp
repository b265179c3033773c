// Every change the windows make to a document is one step: undo gives back the saved map byte
// for byte, with the current layer and the selected sprite type, and redo the map after it.
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "history/DocumentEdits.h"
#include "history/FloodFillStep.h"
#include "history/PaintStep.h"
#include "history/UndoHistory.h"
#include "model/TileBrush.h"
#include "persistence/XmlArchive.h"
#include "support/EditedMap.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

namespace edits = documentEdits;

namespace {

TileInfo cell(uint32_t tile, int32_t pattern = -1)
{
    TileInfo c;
    c.tile = tile;
    c.pattern = pattern;
    return c;
}

// A map of three layers (the middle one current), two sprite types (Coin selected) with
// sprites of both on two layers, custom values, all in a folder of its own.
class DocumentSteps : public ::testing::Test {
protected:
    // One folder serves the whole test. SetUp rewrites its images each time it runs, and files
    // written earlier, such as the CSV and the types file, stay in it.
    TempDir dir;
    LogCapture log;
    Layer* back = nullptr;
    Layer* middle = nullptr;
    Layer* front = nullptr;
    SpriteType* enemy = nullptr;
    SpriteType* coin = nullptr;
    // Counts calls to saved(), so each snapshot goes to a new file name and never overwrites an
    // earlier one that is still being compared.
    int saves = 0;

    // Held by pointer so that calling SetUp again destroys the old document and starts a fresh
    // one. st() and doc() read through it at call time, so lambdas that call them see the newest
    // document.
    std::unique_ptr<EditedMap> edited;
    EditedMap& st() { return *edited; }
    YarbMap& doc() { return edited->map; }

    void SetUp() override
    {
        // Replaces any document left by an earlier case; the raw layer and type pointers below are
        // taken anew from it.
        edited = std::make_unique<EditedMap>();
        writeStripPng(dir.file(L"tiles.png"), 64, 16);
        writeStripPng(dir.file(L"other.png"), 128, 16);
        writeStripPng(dir.file(L"enemy.png"), 12, 10);
        MapSettings& map = doc().map;
        map.baseTileset.set(dir.file(L"tiles.png"));
        map.baseWidth = 6;
        map.baseHeight = 4;
        LayerList& list = doc().layerList;
        back = list.addLayer();
        back->rename(L"Back");
        middle = list.addLayer();
        middle->rename(L"Middle");
        front = list.addLayer();
        front->rename(L"Front");
        // Front gets a wider strip than the base tileset, so its tileset path differs from the
        // other layers' in the saved file.
        ASSERT_TRUE(front->tileset.loadFrom(dir.file(L"other.png")));
        for (Layer* l : {back, middle, front})
            for (size_t i = 0; i < l->matrix.array.size(); ++i) l->matrix.array[i] = cell(i % 3, i % 2 ? 0 : -1);
        front->hidden = true;
        back->isMain = true;

        enemy = doc().spriteTypeList.addType();
        enemy->name = L"Enemy";
        enemy->createCode = L"%OBJ% = new Enemy(%X%, %Y%);";
        ASSERT_TRUE(enemy->loadFrom(-1, dir.file(L"enemy.png")));
        coin = doc().spriteTypeList.addType();
        coin->name = L"Coin";
        // Back's sprites are Enemy at index 0 and Coin at index 1. The sprite cases below address
        // indices 0 and 1 on the first layer in the list.
        back->addSprite(enemy, 5, 5);
        back->addSprite(coin, 40, 8)->properties[L"value"] = L"10";
        middle->addSprite(enemy, 20, 20);
        middle->addSprite(coin, 2, 30);
        doc().customValues[L"Music"] = L"\"m1\"";
        doc().customCode = L"return 1;";
        // Checked later: a bucket that changes nothing must leave this counter at 7.
        doc().uidCounter = 7;

        st().currentLayer = middle;
        st().selectedSpriteType = coin;
        // Marked saved only after the current layer and selected type are set. The fresh document
        // therefore reads as unmodified, and undo back to it must clear the modified flag.
        st().markSaved();
    }

    // The document as a map file holds it.
    std::string saved()
    {
        // Writes the whole document through the same XML archive as a save and returns its bytes.
        // Two snapshots are equal only if every saved field matches.
        const std::wstring path = dir.file(L"saved" + std::to_wstring(++saves) + L".yarb");
        EXPECT_TRUE(xmlarchive::serialization::saveXML("YarbMap", path, doc()));
        return readFileBytes(path);
    }

    std::wstring writeCsv(const std::string& text)
    {
        // The file's stem, space included, becomes the name of a layer imported from it.
        const std::wstring path = dir.file(L"level part.csv");
        writeFileBytes(path, text);
        return path;
    }

    // Sprite types as a file of them holds them: Coin with other code, and Door.
    std::wstring writeTypes()
    {
        SpriteTypeList types;
        SpriteType* c = types.addType();
        c->name = L"Coin";
        c->createCode = L"%OBJ% = new Gold(%X%, %Y%);";
        types.addType()->name = L"Door";
        const std::wstring path = dir.file(L"types.yarbst");
        // Saved relative to the test folder, the same base that loadXML is given when reading it
        // back.
        EXPECT_TRUE(xmlarchive::serialization::saveXML("YarbSpriteTypes", path, types, dir.path()));
        return path;
    }
};

// The label must equal the step's history label, since the test compares "Undo " plus it.
struct StepCase {
    const char* label;
    std::function<void(EditedMap&)> change;
};

// One generator, seeded once, serves every random brush in the run, so its state carries from one
// call to the next. Undo must still restore the bytes whatever it drew.
std::mt19937& generator()
{
    static std::mt19937 g(7);
    return g;
}

// Renders the editor's two choices by name, or "none" for a null pointer, so they can be compared
// as strings across undo and redo.
std::string describe(const EditedMap& st)
{
    std::string s = "current=";
    s += st.currentLayer ? wxString(st.currentLayer->name).utf8_string() : "none";
    s += " type=";
    s += st.selectedSpriteType ? wxString(st.selectedSpriteType->name).utf8_string() : "none";
    return s;
}

}  // namespace

TEST_F(DocumentSteps, EachChangeIsOneStepThatUndoesAndRedoesTheSavedMapExactly)
{
    // Each change must make exactly one step and alter the saved bytes. Repeated labels cover
    // different calls that share one step name.
    const StepCase cases[] = {
        {"add layer", [](EditedMap& s) { edits::addLayer(s.editTarget()); }},
        {"remove layer", [](EditedMap& s) { edits::removeLayer(s.editTarget(), s.currentLayer); }},
        {"move layer up", [](EditedMap& s) { edits::moveLayer(s.editTarget(), s.currentLayer, true); }},
        {"move layer down", [](EditedMap& s) { edits::moveLayer(s.editTarget(), s.currentLayer, false); }},
        {"hide layer", [](EditedMap& s) { edits::setLayerHidden(s.editTarget(), s.currentLayer, true); }},
        {"show layer",
         [](EditedMap& s) {
             // The case must change the saved map, so the last layer in the list has to be a
             // hidden one.
             edits::setLayerHidden(s.editTarget(), s.map.layerList.layers.back().get(), false);
         }},
        {"hide other layers", [](EditedMap& s) { edits::hideOtherLayers(s.editTarget(), s.currentLayer); }},
        {"show all layers", [](EditedMap& s) { edits::showAllLayers(s.editTarget()); }},
        {"rename layer",
         [](EditedMap& s) {
             edits::LayerOptions o;
             // Copies every option from the layer, so the name is the only difference the step
             // carries.
             const Layer& l = *s.currentLayer;
             o.name = L"Middle ground";
             o.tilesetPath = l.tileset.path.path;
             o.firstCollidable = l.firstCollidable;
             o.firstVisible = l.firstVisible;
             o.width = static_cast<int32_t>(l.matrix.width);
             o.height = static_cast<int32_t>(l.matrix.height);
             edits::applyLayerOptions(s.editTarget(), s.currentLayer, o);
         }},
        {"layer options",
         [](EditedMap& s) {
             edits::LayerOptions o;
             o.name = L"Middle";
             // Takes the last layer's tileset and resizes 6x4 to 4x7, so one axis loses cells and
             // the other gains them in a single step.
             o.tilesetPath = s.map.layerList.layers.back()->tileset.path.path;
             o.firstCollidable = 3;
             o.firstVisible = 2;
             o.width = 4;  // crops two columns
             o.height = 7;
             o.makeMain = true;
             o.scrollFactorX = 50;
             o.scrollFactorY = 25;
             o.pxOffsetX = -40;
             o.pxOffsetY = 16;
             edits::applyLayerOptions(s.editTarget(), s.currentLayer, o);
         }},
        {"shift layer tiles",
         [](EditedMap& s) { edits::modifyLayerTiles(s.editTarget(), s.currentLayer, false, 2, -1, 0, 0); }},
        {"shift layer tiles",
         [](EditedMap& s) { edits::modifyLayerTiles(s.editTarget(), nullptr, true, -3, 1, 0, 0); }},
        {"replace tiles",
         [](EditedMap& s) { edits::modifyLayerTiles(s.editTarget(), s.currentLayer, true, 0, 0, 1, 9); }},
        {"shift and replace tiles",
         [](EditedMap& s) { edits::modifyLayerTiles(s.editTarget(), s.currentLayer, false, 1, 1, 2, 5); }},
        {"map settings",
         [](EditedMap& s) {
             MapSettings map = s.map.map;
             map.name = L"level two";
             map.baseWidth = 30;
             map.bgColor = Color8{1, 2, 3};
             ImportExport io = s.map.importExport;
             io.package = L"game.levels";
             io.useBaseClass = false;
             edits::applyMapSettings(s.editTarget(), map, io);
         }},
        {"add sprite",
         [](EditedMap& s) {
             Sprite sprite;
             sprite.type = s.selectedSpriteType;
             sprite.pxX = 33;
             sprite.properties[L"speed"] = L"2";
             edits::addSprite(s.editTarget(), s.currentLayer, sprite);
         }},
        {"remove sprite",
         [](EditedMap& s) { edits::removeSpriteAt(s.editTarget(), s.map.layerList.front(), 8, 8); }},
        {"paste sprites",
         [](EditedMap& s) {
             std::vector<Sprite> pasted(2);
             pasted[0].type = pasted[1].type = s.selectedSpriteType;
             pasted[1].pxY = 12;
             pasted[1].properties[L"value"] = L"5";
             edits::pasteSprites(s.editTarget(), s.currentLayer, pasted);
         }},
        {"move sprite",
         [](EditedMap& s) {
             // A drag shows the sprite at its new place before the step is made.
             Sprite& coinSprite = s.map.layerList.front()->spriteList.sprites.back();
             coinSprite.pxX = 64;
             // Each entry holds the sprite index, then its old and new place. Undo must bring back
             // 40 even though the sprite already stood at 64 when the step was made.
             edits::moveSprites(s.editTarget(), s.map.layerList.front(), {{1, 40, 8, 64, 8}});
         }},
        {"remove sprite",
         [](EditedMap& s) {
             // The list names index 1 twice; the removal must still be a single step.
             edits::removeSprites(s.editTarget(), s.map.layerList.front(), {1, 0, 1}, "remove sprite");
         }},
        {"sprite properties",
         [](EditedMap& s) {
             // Index 1 on the first layer is the Coin whose value SetUp set to 10.
             edits::setSpriteProperties(s.editTarget(), s.map.layerList.front(), 1,
                                        {{L"value", L"20"}, {L"shiny", L"true"}});
         }},
        {"add sprite type",
         [](EditedMap& s) {
             SpriteType t;
             t.name = L"Door";
             t.createCode = L"%OBJ% = new Door(%X%, %Y%);";
             edits::addSpriteType(s.editTarget(), t);
         }},
        {"modify sprite type",
         [](EditedMap& s) {
             SpriteType t = *s.selectedSpriteType;
             t.name = L"Gem";
             edits::modifySpriteType(s.editTarget(), s.selectedSpriteType, t);
         }},
        {"remove sprite type",
         [](EditedMap& s) { edits::removeSpriteType(s.editTarget(), &s.map.spriteTypeList.types.front()); }},
        {"custom values",
         [](EditedMap& s) {
             edits::setCustom(s.editTarget(), {{L"Level", L"2"}, {L"Music", L"\"m2\""}}, L"return 2;");
         }},
        {"bucket",
         [](EditedMap& s) {
             s.currentLayer->selectedTile = cell(3);
             // The fill starts at cell (0,0), which holds tile 0, and paints tile 3 over the
             // region it reaches.
             edits::fill(s.editTarget(), *s.currentLayer, 0, 0, tilesSimple, generator());
         }},
        {"bucket",
         [](EditedMap& s) {
             s.currentLayer->pickedTiles = {1, 2};
             // The random bucket draws from tiles 1 and 2 with the shared generator.
             edits::fill(s.editTarget(), *s.currentLayer, 0, 0, tilesRandom, generator());
         }},
        {"draw tiles",
         [](EditedMap& s) {
             s.currentLayer->selectedTile = cell(3);
             edits::Stroke stroke(s.editTarget(), "draw tiles");
             TileBrush brush(*s.currentLayer, tilesSimple, generator());
             // Cell (1,1) is painted twice. The stroke still records one step, opened by the first
             // paint and closed by finish.
             for (int64_t x : {0, 1, 1, 2}) stroke.paint(*s.currentLayer, x, 1, brush, false);
             stroke.finish();
         }},
        {"stamp",
         [](EditedMap& s) {
             s.currentLayer->stamp = TileBlock::copyOf(*s.currentLayer, CellRect{0, 0, 2, 2});
             edits::Stroke stroke(s.editTarget(), "stamp");
             TileBrush brush(*s.currentLayer, tilesComplex, generator());
             // Stamps lie at whole-stamp steps from the first.
             for (int64_t x : {1, 2, 3}) stroke.paint(*s.currentLayer, x, 1, brush, true);
             stroke.finish();
         }},
        {"delete tiles",
         [](EditedMap& s) { edits::clearCells(s.editTarget(), s.currentLayer, CellRect{1, 1, 9, 2}); }},
        {"cut", [](EditedMap& s) { edits::cutCells(s.editTarget(), s.currentLayer, CellRect{0, 0, 2, 1}); }},
        {"paste",
         [](EditedMap& s) {
             // Worked: the 2x2 block dropped at (5,3) on a 6x4 grid spans columns 5..6 and rows
             // 3..4. Only column 5 and row 3 fall inside, so exactly one cell lands.
             const CellRect landed = edits::pasteBlock(s.editTarget(), s.currentLayer, 5, 3,
                                                       TileBlock::copyOf(*s.currentLayer, CellRect{2, 0, 2, 2}), true);
             EXPECT_EQ(landed, (CellRect{5, 3, 1, 1}));
         }},
        {"move selection",
         [](EditedMap& s) {
             TileBlock block = TileBlock::copyOf(*s.currentLayer, CellRect{0, 0, 2, 2});
             edits::BlockMove move(s.editTarget(), s.currentLayer, CellRect{0, 0, 2, 2});
             // The mover lifted the cells when it was made and sets them down here; lifting and
             // landing together form a single step.
             move.land(3, 1, std::move(block), true);
         }},
    };
    // Each case starts from a fresh document via SetUp and ends with TearDown, since the framework
    // calls them only once around the whole body.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        const std::string before = saved();
        const std::string refsBefore = describe(st());
        c.change(st());
        ASSERT_TRUE(st().history.canUndo());
        EXPECT_EQ(st().history.actions.size(), 1u);
        EXPECT_EQ(st().history.undoLabel(), wxString("Undo ") + c.label);
        EXPECT_TRUE(st().isModified());
        const std::string after = saved();
        const std::string refsAfter = describe(st());
        EXPECT_NE(after, before);

        // Undo must bring back the exact bytes, the same choices and the unmodified flag. Redo
        // gives the after state again, and the second undo checks the step survives a full round
        // trip.
        st().history.undo();
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(describe(st()), refsBefore);
        EXPECT_FALSE(st().isModified());
        st().history.redo();
        EXPECT_EQ(saved(), after);
        EXPECT_EQ(describe(st()), refsAfter);
        EXPECT_TRUE(st().isModified());
        st().history.undo();
        EXPECT_EQ(saved(), before);
        TearDown();
    }
}

TEST_F(DocumentSteps, CellEditsThatEndEarlyOrChangeNothingLeaveNoStep)
{
    const std::string before = saved();
    // A bucket over what it would write takes no fill uid.
    middle->selectedTile = middle->matrix.at(0, 0);
    // The selected tile equals the one at (0,0), so the fill would rewrite its region unchanged
    // and returns false.
    EXPECT_FALSE(edits::fill(st().editTarget(), *middle, 0, 0, tilesSimple, generator()));
    middle->pickedTiles = {middle->matrix.at(0, 0).tile};
    // A random pick made only of the tile already there is the same no-op.
    EXPECT_FALSE(edits::fill(st().editTarget(), *middle, 0, 0, tilesRandom, generator()));
    EXPECT_EQ(doc().uidCounter, 7u);
    // A move given up before it lands puts the lifted cells back.
    {
        // Constructing the mover lifts the cells at once, so the map differs while it lives.
        // Leaving the scope without land() puts them back.
        edits::BlockMove move(st().editTarget(), middle, CellRect{0, 0, 3, 2});
        EXPECT_NE(saved(), before);
    }
    EXPECT_EQ(saved(), before);
    // Neither the no-op fills nor the abandoned move left anything to undo.
    EXPECT_FALSE(st().history.canUndo());

    // Undo in the middle of a stroke ends it: it paints no more, and finishing changes nothing.
    middle->selectedTile = cell(2, 5);
    TileBrush brush(*middle, tilesSimple, generator());
    edits::Stroke stroke(st().editTarget(), "draw tiles");
    stroke.paint(*middle, 0, 0, brush, false);
    // The first paint already made a step, so undo takes it back and closes the stroke.
    st().history.undo();
    EXPECT_FALSE(stroke.open());
    stroke.paint(*middle, 1, 0, brush, false);
    stroke.finish();
    EXPECT_EQ(saved(), before);
    // The undone paint waits as the redo step, and the later paint and finish added nothing.
    EXPECT_EQ(st().history.redoLabel(), "Redo draw tiles");
    EXPECT_EQ(st().history.actions.size(), 1u);
}

TEST_F(DocumentSteps, BlocksThatLandDropTheSelectionOnUndo)
{
    edits::cutCells(st().editTarget(), middle, CellRect{0, 0, 2, 1});
    edits::pasteBlock(st().editTarget(), middle, 1, 1, TileBlock::copyOf(*back, CellRect{0, 0, 2, 2}), false);
    // The temporary mover lifts and lands in one expression, adding a single step.
    edits::BlockMove(st().editTarget(), middle, CellRect{0, 0, 2, 2}).land(2, 2, TileBlock::copyOf(*back, CellRect{0, 0, 2, 2}), false);
    edits::clearCells(st().editTarget(), middle, CellRect{0, 0, 6, 4});
    // Cut, paste and a landed move drop the selection on undo; clearing cells does not.
    const bool drops[] = {true, true, true, false};
    ASSERT_EQ(st().history.actions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(st().history.actions[i]->dropsSelection, drops[i]) << i;
}

TEST_F(DocumentSteps, ImportsAreStepsThatUndoToTheSameObjects)
{
    const std::wstring csv = writeCsv("1,2,3\r\n0,1,2\r\n3,2,1\r\n");  // tiles every strip has
    const std::wstring types = writeTypes();
    struct Case {
        const char* label;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"import CSV", [&] { ASSERT_TRUE(edits::importCsvIntoLayer(st().editTarget(), st().currentLayer, csv)); }},
        {"import CSV",
         [&] {
             // The new layer takes the CSV file's stem as its name and becomes the current layer.
             Layer* added = edits::importCsvAsNewLayer(st().editTarget(), csv);
             ASSERT_NE(added, nullptr);
             EXPECT_EQ(added->name, L"level part");
             EXPECT_EQ(st().currentLayer, added);
         }},
        {"import sprite types",
         [&] {
             SpriteTypeList imported;
             ASSERT_TRUE(xmlarchive::serialization::loadXML("YarbSpriteTypes", types, imported, dir.path()));
             ASSERT_TRUE(edits::importSpriteTypes(st().editTarget(), imported));
             EXPECT_EQ(st().selectedSpriteType, nullptr);
             EXPECT_EQ(back->spriteList.sprites.size(), 1u);  // the Enemy went, Coin now the imported one
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp reassigns back, enemy and coin, so the lambdas and checks below use this case's
        // objects.
        SetUp();
        const std::string before = saved();
        Layer* const current = st().currentLayer;
        // Captured after SetUp, so it points into this case's document.
        SpriteType* const enemyBefore = enemy;
        c.change();
        EXPECT_EQ(st().history.undoLabel(), wxString("Undo ") + c.label);
        const std::string after = saved();
        EXPECT_NE(after, before);
        st().history.undo();
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(st().currentLayer, current);
        // Each import ends with Coin selected again after undo, including the types import that
        // cleared the choice.
        EXPECT_EQ(st().selectedSpriteType, coin);
        // The very objects come back: sprites still point into the list.
        EXPECT_EQ(&doc().spriteTypeList.types.front(), enemyBefore);
        EXPECT_EQ(back->spriteList.sprites.front().type, enemyBefore);
        st().history.redo();
        EXPECT_EQ(saved(), after);
        TearDown();
    }
}

TEST_F(DocumentSteps, ChangesThatSaveTheSameMapMakeNoStep)
{
    Layer* top = doc().layerList.front();
    // The top layer cannot move up and the bottom one cannot move down. Each call returns false
    // and adds no step.
    EXPECT_FALSE(edits::moveLayer(st().editTarget(), top, true));
    EXPECT_FALSE(edits::moveLayer(st().editTarget(), doc().layerList.layers.back().get(), false));
    // Front is already hidden.
    EXPECT_FALSE(edits::setLayerHidden(st().editTarget(), front, true));
    EXPECT_FALSE(edits::applyMapSettings(st().editTarget(), doc().map, doc().importExport));
    EXPECT_FALSE(edits::setCustom(st().editTarget(), doc().customValues, doc().customCode));
    // No shift, and the replacement maps a tile to itself, so no cell changes.
    EXPECT_FALSE(edits::modifyLayerTiles(st().editTarget(), middle, false, 0, 0, 4, 4));
    EXPECT_FALSE(
        edits::modifyLayerTiles(st().editTarget(), nullptr, true, 0, 0, 1, 2));  // no layer to take the tileset of
    // No sprite lies at (500,500).
    EXPECT_FALSE(edits::removeSpriteAt(st().editTarget(), middle, 500, 500));
    EXPECT_FALSE(edits::removeSprites(st().editTarget(), middle, {}, "remove sprite"));
    // Index 7 is past the layer's two sprites.
    EXPECT_FALSE(edits::removeSprites(st().editTarget(), middle, {7}, "remove sprite"));
    EXPECT_FALSE(edits::pasteSprites(st().editTarget(), middle, {}));
    EXPECT_FALSE(edits::moveSprites(st().editTarget(), middle, {}));
    // Sets the Coin's properties to a copy of its own.
    EXPECT_FALSE(
        edits::setSpriteProperties(st().editTarget(), middle, 1, middle->spriteList.sprites.back().properties));
    SpriteType same = *coin;
    EXPECT_FALSE(edits::modifySpriteType(st().editTarget(), coin, same));
    edits::LayerOptions o;
    o.name = middle->name;
    o.tilesetPath = middle->tileset.path.path;
    o.firstCollidable = middle->firstCollidable;
    o.firstVisible = middle->firstVisible;
    // 6x4 is the layer's present size, so with the other options copied nothing changes.
    o.width = 6;
    o.height = 4;
    EXPECT_FALSE(edits::applyLayerOptions(st().editTarget(), middle, o));
    // The same types again: nothing is replaced, the sprites keep theirs, which only take the
    // images read again (their files may have changed).
    SpriteTypeList again;
    again.types = doc().spriteTypeList.types;
    // Only the image differs. That is not counted as a change, so no step results, yet the Enemy
    // type still takes the new 3x2 image.
    again.types.front().image = Picture(3, 2);
    EXPECT_FALSE(edits::importSpriteTypes(st().editTarget(), again));
    EXPECT_EQ(middle->spriteList.sprites.front().type, enemy);
    EXPECT_EQ(sizeOf(enemy->image), wxSize(3, 2));

    // None of the calls above left a step or marked the document modified.
    EXPECT_FALSE(st().history.canUndo());
    EXPECT_FALSE(st().isModified());
}

TEST_F(DocumentSteps, RemovedLayerComesBackForTheStepsBeforeIt)
{
    // The paint step is pushed straight onto the history and points at middle. The layer must stay
    // alive for as long as this step can run.
    st().history.addAction(std::make_unique<PaintStep>(middle, 1, 1, cell(3)));
    const std::string painted = saved();
    ASSERT_TRUE(edits::removeLayer(st().editTarget(), middle));
    // With middle gone, front becomes the current layer.
    EXPECT_EQ(st().currentLayer, front);
    EXPECT_EQ(st().history.actions.size(), 2u);  // removing a layer keeps the history
    st().history.undo();
    EXPECT_EQ(saved(), painted);
    EXPECT_EQ(st().currentLayer, middle);
    st().history.undo();
    // Worked: SetUp gave (1,1) tile 1, since index 1*6+1 = 7 and 7 % 3 = 1, whichever axis comes
    // first.
    EXPECT_EQ(middle->matrix.at(1, 1).tile, 1u);

    // Dropping the oldest steps past the limit takes the paint step before the removal that
    // owns its layer: nothing is left that points to the layer.
    st().history.redo();
    st().history.redo();
    // A limit of one step makes the next step push out both older ones.
    st().history.maxActions = 1;
    edits::addLayer(st().editTarget());
    EXPECT_EQ(st().history.actions.size(), 1u);
    st().history.undo();
    // Only the new layer step was kept, so after undoing it nothing is left.
    EXPECT_FALSE(st().history.canUndo());
}

TEST_F(DocumentSteps, ChoicesPointOnlyIntoTheDocument)
{
    // A step that adds or removes nothing leaves the choices made since alone.
    edits::setCustom(st().editTarget(), {}, L"");
    st().currentLayer = back;
    st().selectedSpriteType = enemy;
    st().history.undo();
    EXPECT_EQ(st().currentLayer, back);
    EXPECT_EQ(st().selectedSpriteType, enemy);

    // Removing a layer that is not current, then choosing it after the undo: the redo takes it
    // away again and the choices are those the removal left.
    edits::removeLayer(st().editTarget(), front);
    edits::removeSpriteType(st().editTarget(), enemy);
    st().history.undo();
    st().history.undo();
    st().currentLayer = front;
    st().selectedSpriteType = enemy;
    // Each redo sets the choices the removal left: back stays current, and removing the selected
    // Enemy clears the type.
    st().history.redo();
    st().history.redo();
    EXPECT_EQ(st().currentLayer, back);
    EXPECT_EQ(st().selectedSpriteType, nullptr);
    // indexOf returns the list size when the layer is no longer in the list.
    EXPECT_EQ(doc().layerList.indexOf(front), doc().layerList.size());
}

TEST_F(DocumentSteps, ScreenSizeStepsInARowAreOneUnlessTheMapWasSavedBetween)
{
    const std::string before = saved();
    // Three widths tagged screenSize in a row merge into one step, and its undo returns to the
    // original width.
    for (uint32_t w : {321u, 322u, 323u}) {
        MapSettings map = doc().map;
        map.screenPxWidth = w;
        edits::applyMapSettings(st().editTarget(), map, doc().importExport, edits::screenSize);
    }
    EXPECT_EQ(st().history.actions.size(), 1u);
    EXPECT_EQ(doc().map.screenPxWidth, 323u);
    st().history.undo();
    EXPECT_EQ(saved(), before);
    st().history.redo();

    // Saved at 323: the next change stays a step of its own, so undo comes back to the saved map.
    st().markSaved();
    MapSettings map = doc().map;
    map.screenPxWidth = 400;
    edits::applyMapSettings(st().editTarget(), map, doc().importExport, edits::screenSize);
    EXPECT_EQ(st().history.actions.size(), 2u);
    st().history.undo();
    EXPECT_FALSE(st().isModified());

    // Typed back to what it was: the merged step goes.
    st().history.redo();
    ImportExport io = doc().importExport;
    io.package = L"a";
    // Two package edits tagged exportPackage merge. Setting the package back to empty cancels the
    // merged change, so its step goes and the screen-size step is on top again.
    edits::applyMapSettings(st().editTarget(), doc().map, io, edits::exportPackage);
    io.package.clear();
    edits::applyMapSettings(st().editTarget(), doc().map, io, edits::exportPackage);
    EXPECT_EQ(st().history.actions.size(), 2u);
    EXPECT_EQ(st().history.undoLabel(), "Undo map settings");
}

TEST_F(DocumentSteps, StepsKeepingAGridCountItsBytesAndOldOnesGo)
{
    // Set directly on the document, outside the history, before any step is made.
    doc().map.baseWidth = 1000;
    doc().map.baseHeight = 1000;
    // The new layer takes the 1000x1000 base size, as the final width check shows.
    Layer* big = edits::addLayer(st().editTarget());
    UndoHistory& history = st().history;
    // 40 MiB is 41,943,040 bytes.
    history.memoryLimit = size_t(40) << 20;
    for (int i = 0; i < 10; ++i) {
        edits::LayerOptions o;
        o.name = big->name;
        o.tilesetPath = big->tileset.path.path;
        // Even i sets 1001 columns and odd i sets 1000, so every step resizes the grid; the last
        // one, i = 9, ends at 1000.
        o.width = 1001 - (i % 2);
        o.height = 1000;
        edits::applyLayerOptions(st().editTarget(), big, o);
        // The history drops its oldest steps as needed, so usage never passes the limit after a
        // step.
        EXPECT_LE(history.memoryUsed, history.memoryLimit);
    }
    // A grid of a million cells is 16 MB: two such steps fit under 40 MiB, three do not.
    EXPECT_EQ(history.actions.size(), 2u);
    // Worked: at 16,000,000 bytes a grid, two steps hold 32,000,000 bytes. That is above 30 MiB
    // (31,457,280) and under 40 MiB, while three would hold 48,000,000.
    EXPECT_GE(history.memoryUsed, size_t(30) << 20);
    history.undo();
    history.undo();
    EXPECT_FALSE(history.canUndo());
    // Undoing i = 9 gives 1001 columns, and undoing i = 8 gives 1000 again.
    EXPECT_EQ(big->matrix.width, 1000u);
    EXPECT_TRUE(st().isModified());  // the saved state went with the dropped steps
}
