#pragma once
#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

#include "document/EditorSettings.h"
#include "editor/CanvasGrid.h"
#include "editor/CanvasTool.h"
#include "ui/CanvasBuffer.h"

class EditorCanvas;
class Layer;
class wxDC;
struct ScaledImage;
struct SpriteType;
class YarbMap;

// Draws the editor canvas: the layers bottom first with their tiles and sprites, the current
// layer's grid, what the tools draw over the layers, the current layer's outline and the cursor
// square, and the screen of the parallax camera.
class CanvasRenderer {
public:
    explicit CanvasRenderer(EditorCanvas& canvas) : canvas_(canvas) {}

    // Draws the update rectangle (client coordinates) into any device context.
    void render(wxDC& dc, const wxRect& update);

private:
    // What every part of one paint shares.
    struct Frame {
        CanvasSettings settings;
        const YarbMap* doc = nullptr;
        const Layer* current = nullptr;
        wxRect update;
        double zoom = 1;
        double ox = 0, oy = 0;      // device position of map pixel (0, 0)
        double parX = 0, parY = 0;  // how far the parallax camera moved the screen, at the zoom
    };
    struct SpriteDraw {
        const SpriteType* type = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        bool hasImage = false;
        const ScaledImage* scaled = nullptr;
    };

    void moveCamera(Frame& f) const;
    void placeSprites(const Frame& f);
    CanvasView overlayView(const Frame& f) const;
    // Sets up grid_ for the current layer in the update rectangle; false when no grid is drawn.
    bool setUpGrid(const Frame& f);
    void drawBand(wxDC& dc, const Frame& f, const wxRect& band, bool grid, const CanvasView& overlay);
    void drawTiles(const Frame& f, const Layer& layer, const wxRect& band);
    // Outlines the cells of the visible rows (device y in rowY, from firstRow) whose terrain tile
    // lies past the strip's end.
    void outlineSquare(int x, int y, int side, const wxColour& colour);
    void outlineMissingTerrainTiles(const Layer& layer, uint32_t firstColumn, const std::vector<int>& rowY, uint32_t firstRow,
                                    int side);
    // Columns have the same place in every row: columnX_ and xInside_ get the visible ones once,
    // from the first that can reach the band (returned); INT32_MIN marks those left of it.
    uint32_t findColumns(const Layer& layer, double lxT, double zoom, const wxRect& band);
    void drawSprites(wxDC& dc, const std::vector<SpriteDraw>& draws, const wxRect& band);
    void drawOverlay(const CanvasView& view);
    void drawCurrentLayer(wxDC& dc, const Frame& f);
    void drawCameraScreen(wxDC& dc, const Frame& f);

    EditorCanvas& canvas_;
    CanvasBuffer buffer_;
    CanvasGrid grid_;
    std::vector<std::vector<SpriteDraw>> layerSprites_;  // per layer, bottom first, for one paint
    std::vector<int> columnX_;                           // device x of the visible columns of a layer
    std::vector<char> xInside_;                          // whether those columns lie wholly inside
    std::vector<const ScaledImage*> tiles_;              // scaled tiles of a layer, looked up once per paint
    std::vector<int> rowY_;                              // device y of the visible rows of a layer in a band
    std::vector<int32_t> terrainRows_;                   // terrains of three rows of cells, for the outlines
};
