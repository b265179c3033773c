// The mouse tools of the editor canvas, driven by real mouse events sent to the canvas.
#include "CanvasTestSupport.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorFrame.h"
#include "properties/PropertiesFrame.h"

class CanvasMouseTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        canvas().settingsSource = [this] { return settings; };
        layer = &appendLayer(doc(), 10, 10, 16, 0);
        document().setCurrentLayer(layer);
        layer->selectedTile.tile = 3;
    }

    EditorCanvas& canvas() { return *editor().canvas; }
    wxString status() { return editor().statusBar->GetStatusText(EditorFrameGui::STATUS_POSITION); }
    void move(int x, int y, bool left = false, bool right = false)
    {
        sendMouse(canvas(), wxEVT_MOTION, x, y, left, right);
    }
    void leftDown(int x, int y) { sendMouse(canvas(), wxEVT_LEFT_DOWN, x, y, true); }
    void leftUp(int x, int y) { sendMouse(canvas(), wxEVT_LEFT_UP, x, y); }
    void leftClick(int x, int y)
    {
        leftDown(x, y);
        leftUp(x, y);
    }
    wxString undoLabel() { return editor().GetMenuBar()->FindItem(EditorFrameGui::ID_UNDO)->GetItemLabel(); }
    void rightClick(int x, int y) { sendMouse(canvas(), wxEVT_RIGHT_DOWN, x, y, false, true); }

    CanvasSettings settings;
    Layer* layer = nullptr;
};

TEST_F(CanvasMouseTest, MotionShowsThePositionAndTheTileInTheStatusLabel)
{
    editorSettings().editorZoom = 2.0f;
    layer->matrix.at(2, 1).tile = 7;
    move(70, 40);
    // The position text, then the number of the tile in that cell.
    EXPECT_EQ(status(), "Map Px[ 35; 20] | Layer Px[ 35; 20] Tile[ 2; 1] #7");
    EXPECT_EQ(canvas().tileCursorX, 2);
    EXPECT_EQ(canvas().tileCursorY, 1);
    // Painting there shows the new tile at once.
    leftClick(70, 40);
    EXPECT_EQ(status(), "Map Px[ 35; 20] | Layer Px[ 35; 20] Tile[ 2; 1] #3");

    // Off the grid (the layer is shifted right): no cell part.
    layer->pxOffsetX = 40;
    doc().layerList.updateBounds();
    editorSettings().editorZoom = 1.0f;
    move(5, 300);
    EXPECT_EQ(status(), "Map Px[  5;300] | Layer Px[-35;300]");

    // Over a hidden layer nothing changes.
    layer->hidden = true;
    move(100, 100);
    EXPECT_EQ(status(), "Map Px[  5;300] | Layer Px[-35;300]");
}

TEST_F(CanvasMouseTest, APencilStrokeIsOneStepPaintedAsTheMouseMoves)
{
    layer->matrix.at(2, 0).tile = 3;
    layer->matrix.at(3, 0).tile = 3;
    leftDown(5, 5);
    EXPECT_TRUE(canvas().HasCapture());
    for (int x = 6; x < 80; x += 4) {
        move(x, 5, true);  // through cells 0 to 4
        if (x == 22) {
            EXPECT_EQ(layer->matrix.at(1, 0).tile, 3u);  // painted before the button goes up
        }
    }
    leftUp(80, 5);
    EXPECT_FALSE(canvas().HasCapture());
    EXPECT_EQ(undoableSteps(), 1u);
    for (uint32_t c = 0; c < 5; ++c) EXPECT_EQ(layer->matrix.at(c, 0).tile, 3u) << c;
    EXPECT_EQ(layer->matrix.at(5, 0).tile, 0u);

    // Moving without a button paints nothing.
    move(100, 40);
    EXPECT_EQ(layer->matrix.at(6, 2).tile, 0u);
    EXPECT_EQ(undoableSteps(), 1u);

    // The Undo item names the stroke after one update-UI pass; undo takes it back whole.
    updateUI();
    EXPECT_EQ(undoLabel(), "Undo draw tiles\tCtrl+Z");
    sendMenu(editor(), EditorFrameGui::ID_UNDO);
    for (uint32_t c : {0u, 1u, 4u}) EXPECT_EQ(layer->matrix.at(c, 0).tile, 0u) << c;
    EXPECT_EQ(layer->matrix.at(2, 0).tile, 3u);

    // A single click is a stroke of its own; one that changes nothing adds no step.
    leftClick(5, 40);
    leftClick(2 * 16 + 5, 5);
    EXPECT_EQ(undoableSteps(), 1u);
    updateUI();
    EXPECT_EQ(undoLabel(), "Undo draw tiles\tCtrl+Z");
}

TEST_F(CanvasMouseTest, UndoDuringAStrokeEndsItAndTheRestOfTheDragPaintsNothing)
{
    leftDown(5, 5);
    move(21, 5, true);
    EXPECT_TRUE(document().history().inGroup());
    sendMenu(editor(), EditorFrameGui::ID_UNDO);
    EXPECT_FALSE(document().history().inGroup());
    EXPECT_EQ(layer->matrix.at(0, 0).tile, 0u);
    EXPECT_EQ(layer->matrix.at(1, 0).tile, 0u);
    EXPECT_TRUE(document().history().canRedo());

    move(37, 5, true);  // still dragging: the stroke is over
    leftUp(37, 5);
    EXPECT_EQ(layer->matrix.at(2, 0).tile, 0u);
    EXPECT_TRUE(document().history().canRedo());  // nothing new replaced the undone stroke

    leftDown(5, 21);  // the next press starts a new stroke
    move(21, 21, true);
    leftUp(21, 21);
    EXPECT_EQ(undoableSteps(), 1u);
    EXPECT_EQ(layer->matrix.at(1, 1).tile, 3u);
}

TEST_F(CanvasMouseTest, ALostCaptureOrAMissedReleaseEndsTheStroke)
{
    leftDown(5, 5);
    move(21, 5, true);
    wxMouseCaptureLostEvent lost(canvas().GetId());
    lost.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(document().history().inGroup());
    EXPECT_EQ(undoableSteps(), 1u);

    // The release happened outside the program: the next motion without the button ends it.
    leftDown(5, 21);
    move(21, 21, true);
    move(40, 21);
    EXPECT_FALSE(document().history().inGroup());
    EXPECT_FALSE(canvas().HasCapture());
    EXPECT_EQ(undoableSteps(), 2u);
}

TEST_F(CanvasMouseTest, ABucketDragGivesOneStepPerFill)
{
    editorSettings().setTool(EditorSettings::toolBucket);
    for (uint32_t r = 0; r < 10; ++r) layer->matrix.at(4, r).tile = 7;  // a wall between two regions
    leftDown(5, 5);
    move(4 * 16 + 5, 5, true);
    move(6 * 16 + 5, 5, true);
    leftUp(6 * 16 + 5, 5);
    EXPECT_EQ(undoableSteps(), 3u);
    updateUI();
    EXPECT_EQ(undoLabel(), "Undo bucket\tCtrl+Z");
}

TEST_F(CanvasMouseTest, TheBucketFillsFromACellThatDiffersFromTheBrush)
{
    editorSettings().setTool(EditorSettings::toolBucket);
    layer->matrix.at(5, 5).tile = 3;
    leftClick(5 * 16 + 2, 5 * 16 + 2);  // already the brush: nothing
    EXPECT_EQ(undoableSteps(), 0u);
    leftClick(2, 2);
    EXPECT_EQ(undoableSteps(), 1u);
    for (const TileInfo& cell : layer->matrix.array) EXPECT_EQ(cell.tile, 3u);
    EXPECT_NE(layer->matrix.at(0, 0).uid, 0u);
    EXPECT_EQ(layer->matrix.at(5, 5).uid, 0u);
}

TEST_F(CanvasMouseTest, ThePipetteCopiesTheWholeCellAndThePencilPaintsIt)
{
    TileInfo& source = layer->matrix.at(1, 2);
    source = TileInfo{6, 4, 77, true};
    std::vector<wxRect> refreshed;
    canvas().refreshRecord = &refreshed;
    rightClick(16 + 3, 32 + 3);
    canvas().refreshRecord = nullptr;
    EXPECT_EQ(layer->selectedTile, (TileInfo{6, 4, 77, true}));
    // The brush is not drawn on the canvas: only the cursor's square is repainted.
    EXPECT_EQ(refreshed, std::vector<wxRect>{wxRect(15, 31, 18, 18)});
    EXPECT_EQ(undoableSteps(), 0u);
    leftClick(3, 3);
    EXPECT_EQ(layer->matrix.at(0, 0), (TileInfo{6, 4, 77, true}));

    // With the bucket chosen the right button still picks, and a drag picks every cell entered.
    editorSettings().setTool(EditorSettings::toolBucket);
    layer->matrix.at(4, 4).tile = 5;
    move(4 * 16 + 1, 4 * 16 + 1, false, true);
    EXPECT_EQ(layer->selectedTile.tile, 5u);
}

TEST_F(CanvasMouseTest, WhileTestingParallaxThePencilAndPipetteWarnButSpritesAreAdded)
{
    settings.parallaxTest = true;
    leftClick(5, 5);
    move(7, 5, true);
    rightClick(5, 5);
    EXPECT_EQ(undoableSteps(), 0u);
    EXPECT_EQ(layer->selectedTile.tile, 3u);
    const std::wstring paint =
        L"You can't paint while testing parallaxing. Disable it at the Screen tab in the Properties window.";
    const std::wstring pipette =
        L"You can't pipette while testing parallaxing. Disable it at the Screen tab in the Properties window.";
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{paint, paint, pipette}));

    editorSettings().setTool(EditorSettings::toolSprite);
    document().setSelectedSpriteType(doc().spriteTypeList.addType());
    leftClick(30, 30);
    EXPECT_EQ(layer->spriteList.sprites.size(), 1u);
}

TEST_F(CanvasMouseTest, SpritesAreCentredOnTheClickOrOnTheCellUnderIt)
{
    SpriteType& type = *doc().spriteTypeList.addType();
    type.image = Picture(10, 10);
    document().setSelectedSpriteType(&type);
    editorSettings().setTool(EditorSettings::toolSprite);
    editorSettings().defaultSpriteProperties = {{L"health", L"3"}};

    leftClick(30, 30);
    settings.alignToGrid = true;
    leftClick(17, 30);
    leftClick(31, 16);
    ASSERT_EQ(layer->spriteList.sprites.size(), 3u);
    auto it = layer->spriteList.sprites.begin();
    EXPECT_EQ(std::make_pair(it->pxX, it->pxY), std::make_pair(25, 25));
    EXPECT_EQ(it->type, &type);
    EXPECT_EQ(it->properties, (PropertyMap{{L"health", L"3"}}));
    ++it;
    EXPECT_EQ(std::make_pair(it->pxX, it->pxY), std::make_pair(19, 19));
    ++it;
    EXPECT_EQ(std::make_pair(it->pxX, it->pxY), std::make_pair(19, 19));
    EXPECT_TRUE(log.warnings().empty());

    // Left of the layer the cell number is negative: still the centre of that cell.
    layer->pxOffsetX = 32;
    doc().layerList.updateBounds();
    leftClick(20, 40);  // map pixel 20, cell -1 of a layer starting at 32
    EXPECT_EQ(layer->spriteList.sprites.back().pxX, 32 - 8 - 5);
}

TEST_F(CanvasMouseTest, ARightClickRemovesTheOlderOfTwoOverlappingSprites)
{
    SpriteType& type = *doc().spriteTypeList.addType();
    type.image = Picture(16, 16);
    editorSettings().setTool(EditorSettings::toolSprite);
    layer->addSprite(&type, 10, 10);
    layer->addSprite(&type, 20, 20);
    rightClick(24, 24);
    ASSERT_EQ(layer->spriteList.sprites.size(), 1u);
    EXPECT_EQ(layer->spriteList.sprites.front().pxX, 20);
    rightClick(5, 5);
    EXPECT_EQ(layer->spriteList.sprites.size(), 1u);
}

TEST_F(CanvasMouseTest, TheSpriteToolRefusesWithoutTypeLayerOrOnAHiddenLayer)
{
    editorSettings().setTool(EditorSettings::toolSprite);
    leftClick(5, 5);
    document().setSelectedSpriteType(doc().spriteTypeList.addType());
    document().setCurrentLayer(nullptr);
    leftClick(5, 5);
    rightClick(5, 5);
    document().setCurrentLayer(layer);
    layer->hidden = true;
    leftClick(5, 5);
    rightClick(5, 5);
    EXPECT_EQ(log.warnings(), (std::vector<std::wstring>{L"No Selected Sprite", L"No Selected Layer", L"No Selected Layer",
                                                         L"Can't add sprites to a hidden layer",
                                                         L"Can't remove sprites from a hidden layer"}));
    EXPECT_TRUE(layer->spriteList.sprites.empty());

    // The selection tool selects a cell and changes nothing (SelectionToolTest).
    layer->hidden = false;
    editorSettings().setTool(EditorSettings::toolSelection);
    leftClick(5, 5);
    rightClick(5, 5);
    EXPECT_EQ(undoableSteps(), 0u);
    EXPECT_EQ(canvas().selectionTool().selection(), (CellRect{0, 0, 1, 1}));
    EXPECT_TRUE(layer->spriteList.sprites.empty());
}

TEST_F(CanvasMouseTest, MovingRefreshesOnlyTheSquaresOfTheCellsLeftAndEntered)
{
    std::vector<wxRect> refreshed;
    canvas().refreshRecord = &refreshed;
    editorSettings().editorZoom = 2.0f;
    move(5, 5);  // from (-1, -1), off the grid: only the new square
    EXPECT_EQ(refreshed, (std::vector<wxRect>{wxRect(-1, -1, 34, 34)}));
    refreshed.clear();
    move(6, 6);  // same cell, no button: nothing
    EXPECT_TRUE(refreshed.empty());
    move(40, 70);
    EXPECT_EQ(refreshed, (std::vector<wxRect>{wxRect(-1, -1, 34, 34), wxRect(31, 63, 34, 34)}));
    refreshed.clear();

    // Left of and above the layer: huge cell numbers, no square, no overflow.
    layer->pxOffsetX = layer->pxOffsetY = 100;
    doc().layerList.updateBounds();
    move(1, 1);  // only the square of the cell left, (1, 2), now 100 pixels further
    EXPECT_EQ(refreshed, (std::vector<wxRect>{wxRect(231, 263, 34, 34)}));
    EXPECT_FALSE(layer->matrix.contains(canvas().tileCursorX, canvas().tileCursorY));
    canvas().refreshRecord = nullptr;
}

TEST_F(CanvasMouseTest, UndoAndRedoRepaintOnlyTheCellsTheyChange)
{
    editorSettings().editorZoom = 2.0f;
    leftClick(40, 70);  // cell (1, 2)
    std::vector<wxRect> refreshed;
    canvas().refreshRecord = &refreshed;
    for (int id : {EditorFrameGui::ID_UNDO, EditorFrameGui::ID_REDO}) {
        refreshed.clear();
        sendMenu(editor(), id);
        EXPECT_EQ(refreshed, (std::vector<wxRect>{wxRect(31, 63, 34, 34)}));
    }
    EXPECT_EQ(layer->matrix.at(1, 2).tile, 3u);
    canvas().refreshRecord = nullptr;
}

TEST_F(CanvasMouseTest, TheSettingsComeFromTheEditorSettings)
{
    canvas().settingsSource = nullptr;
    CanvasSettings settings;
    settings.parallaxTest = true;
    editorSettings().setCanvas(settings);
    leftClick(5, 5);
    EXPECT_EQ(undoableSteps(), 0u);
    EXPECT_EQ(log.warnings().size(), 1u);
    settings.parallaxTest = false;
    editorSettings().setCanvas(settings);
    leftClick(5, 5);
    EXPECT_EQ(undoableSteps(), 1u);

    SpriteType& type = *doc().spriteTypeList.addType();
    type.image = Picture(10, 10);
    document().setSelectedSpriteType(&type);
    editorSettings().setTool(EditorSettings::toolSprite);
    settings.alignToGrid = true;
    editorSettings().setCanvas(settings);
    leftClick(17, 30);
    ASSERT_EQ(layer->spriteList.sprites.size(), 1u);
    EXPECT_EQ(layer->spriteList.sprites.front().pxX, 19);
}
