#pragma once
#include "palette/PaletteFrameGui.h"

// The palette: the tools and the tiles of the current layer's tileset.
class PaletteFrame : public PaletteFrameGui {
public:
    explicit PaletteFrame(wxWindow* parent);
    ~PaletteFrame() override;

    // Runs the update-UI pass over the window and repaints it.
    void updateAndRepaint();

protected:
    void OnClose(wxCloseEvent& event) override;
};
