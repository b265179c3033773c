#pragma once
#include <wx/frame.h>
#include <wx/listbook.h>

#include "document/DeferredChanges.h"

class CustomPage;
class EditorSettings;
class ImportExportPage;
class LayerModificationsPage;
class LayerOptionsPage;
class LayersPage;
class LayerVisibilityPage;
class MapPage;
class ScreenPage;
class SpritesPage;

// The properties window: a notebook of pages that show and edit the document and the canvas
// settings. The window hands the document's changes to the pages that show them.
class PropertiesFrame : public wxFrame {
public:
    // Identifiers of the notebook pages that show the document.
    enum {
        ID_PAGE_SCREEN = 1000,
        ID_PAGE_MAP = 1001,
        ID_PAGE_LAYERS = 1002,
        ID_PAGE_LAYER_OPTIONS = 1003,
        ID_PAGE_IMPORT_EXPORT = 1004,
        ID_PAGE_SPRITES = 1005,
        ID_PAGE_CUSTOM = 1006,
    };

    PropertiesFrame(wxWindow* parent, Document& document, EditorSettings& settings);
    ~PropertiesFrame() override;

    // Makes the notebook as wide as its widest page needs, so that no page scrolls sideways;
    // a page taller than the window scrolls vertically.
    void fitPages();

    // Every page but the sprites and custom pages, then the current layer and the layers.
    void refreshAll();
    // The layers page and the bounds.
    void refreshLayers();

    // The pages, their titles listed down the left side one per row: every page is one click
    // away at any width.
    wxListbook* notebook;
    ScreenPage* screenPage;
    MapPage* mapPage;
    LayersPage* layersPage;
    LayerOptionsPage* layerOptionsPage;
    LayerModificationsPage* layerModificationsPage;
    LayerVisibilityPage* layerVisibilityPage;
    ImportExportPage* importExportPage;
    SpritesPage* spritesPage;
    CustomPage* customPage;

private:
    void addPages(EditorSettings& settings);
    void refitPagesLater();
    bool refitPending_ = false;

    void OnClose(wxCloseEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    Document& document_;
    // Refills the pages that show what changed, once per event.
    void documentChanged(const DocumentChange& change);
    DeferredChanges changes_{document_, *this, [this](const DocumentChange& change) { documentChanged(change); }};
    // A new document: every page at once, so that nothing of the previous one is written back.
    Document::Subscription replaced_;
};
