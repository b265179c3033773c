#pragma once
#include "properties/PropertiesFrameGui.h"

// The properties window: a notebook of tabs that show and edit the document.
class PropertiesFrame : public PropertiesFrameGui {
public:
    explicit PropertiesFrame(wxWindow* parent);
    ~PropertiesFrame() override;

    // Fills one page from the document; an identifier without a page does nothing.
    void refreshPage(int pageId);
    // Every page but the sprites and custom pages, then the current layer and the layers.
    void refreshAll();
    // The layers page and the bounds, then the editor window's states and paint.
    void refreshLayers();
    // The current layer in the layer list, then the palette's and the editor's states and paint.
    void refreshCurrentLayer();

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnPageChanged(wxBookCtrlEvent& event) override;
};
