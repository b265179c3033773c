#pragma once
#include <wx/tglbtn.h>

#include "document/DeferredChanges.h"
#include "document/EditorSettings.h"
#include "palette/PaletteFrameGui.h"

class PaletteCanvas;

// The palette: the tools and the tiles of the current layer's tileset.
class PaletteFrame : public PaletteFrameGui {
public:
    enum {
        ID_TOOL_PENCIL = 2000,
        ID_TOOL_SELECTION = 2001,
        ID_TOOL_BUCKET = 2002,
        ID_TOOL_SPRITE = 2003,
        ID_TOOL_TERRAIN = 2004
    };

    PaletteCanvas* canvas;
    // The tool row, in its order: pencil, bucket, selection, sprite, terrain.
    wxBitmapToggleButton* toolButtons[5];

    PaletteFrame(wxWindow* parent, Document& document, EditorSettings& settings);
    ~PaletteFrame() override;

    // Runs the update-UI pass over the window and repaints it.
    void updateAndRepaint();
    // Shows the current layer's tileset and brush as they are now (the strip's size included).
    void refreshTiles();
    // Makes the canvas at least one row of the current layer's tiles high at 100 % (32 pixels
    // without a layer).
    void fitTileRow();
    // The zoom levels are the zoom choice's items; each change keeps the point under `anchor`
    // (canvas client pixels) where it is.
    void zoomTo(int index, wxPoint anchor);
    void zoomBy(int steps, wxPoint anchor);

    // Whether the next click on the strip makes a new terrain ("New terrain from block").
    bool pickingTerrainBlock() const;
    // Adds a terrain of the chosen layout whose block starts at `firstTile` to the current layer
    // and chooses it; a block running past the strip's end is refused (reported).
    bool pickTerrainBlock(uint32_t firstTile);

    // The tool a button id stands for (any id but those of bucket, selection, sprite, terrain: pencil).
    static EditorSettings::Tool toolForButton(int id);
    // Chooses a tool as its button would.
    void selectTool(EditorSettings::Tool tool);

protected:
    Document& document_;
    EditorSettings& settings_;
    // The tileset and the brush follow the current layer and every change but painted cells.
    DeferredChanges changes_{document_, *this, [this](const DocumentChange& change) {
                                 if (change.kinds & ~DocumentChange::cells) {
                                     refreshTiles();
                                     showTerrains();
                                 }
                             }};
    // The tool buttons and the "Palette tiles" choice show the settings.
    void settingsChanged(const SettingsChange& change);
    // The terrain panel shows the terrain tool's settings and the current layer's terrains.
    void showTerrains();
    EditorSettings::Subscription settingsChanges_;

    void OnClose(wxCloseEvent& event) override;
    void OnZoomChoice(wxCommandEvent& event) override;
    void OnTileModeChoice(wxCommandEvent& event) override;
    void OnTerrainChoice(wxCommandEvent& event) override;
    void OnTerrainModeChoice(wxCommandEvent& event) override;
    void OnNewTerrainToggle(wxCommandEvent& event) override;
    void OnToolButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
};
