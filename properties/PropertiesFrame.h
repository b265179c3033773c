#pragma once
#include <optional>

#include "document/DeferredChanges.h"
#include "document/EditorSettings.h"
#include "properties/PropertiesFrameGui.h"

class wxClipboard;

// The properties window: a notebook of tabs that show and edit the document.
class PropertiesFrame : public PropertiesFrameGui {
public:
    PropertiesFrame(wxWindow* parent, Document& document, EditorSettings& settings);
    ~PropertiesFrame() override;

    // Fills one page from the document; an identifier without a page does nothing.
    void refreshPage(int pageId);
    // Every page but the sprites and custom pages, then the current layer and the layers.
    void refreshAll();
    // The layers page and the bounds.
    void refreshLayers();
    // The current layer in the layer list.
    void refreshCurrentLayer();

    // The suggested layer width (or height) in tiles for parallax scrolling of the current
    // layer against the main layer; none without both, when they are the same layer, or when
    // either tileset has no tiles.
    std::optional<int> parallaxSuggestion(bool horizontal) const;

    // The sprite type list of the "Sprites" page from the document, the selected sprite type
    // selected without a selection event.
    void rebuildSpriteTypeList();
    // Tests put a clipboard that refuses to open here; null means the system clipboard.
    void setClipboard(wxClipboard* clipboard) { clipboard_ = clipboard; }

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnPageChanged(wxBookCtrlEvent& event) override;

    void OnScreenSpin(wxSpinEvent& event) override;
    void OnParallaxScroll(wxScrollEvent& event) override;
    void OnParallaxRadio(wxCommandEvent& event) override;
    void OnParallaxSliderUpdateUI(wxUpdateUIEvent& event) override;

    void OnMapApplyChanges(wxCommandEvent& event) override;
    void OnMapBoundsUpdateUI(wxUpdateUIEvent& event) override;

    void OnLyrSelected(wxListEvent& event) override;
    void OnLyrToggleHide(wxCommandEvent& event) override;
    void OnLyrHideRest(wxCommandEvent& event) override;
    void OnLyrShowAll(wxCommandEvent& event) override;
    // "Show all" needs a layer; it stays enabled while none is hidden, so the tab order holds.
    void OnLyrShowAllUpdateUI(wxUpdateUIEvent& event) override;
    void OnLyrAdd(wxCommandEvent& event) override;
    void OnLyrRemove(wxCommandEvent& event) override;
    void OnLyrMoveUp(wxCommandEvent& event) override;
    void OnLyrMoveDown(wxCommandEvent& event) override;
    void OnLyrCommandUpdateUI(wxUpdateUIEvent& event) override;

    void OnLyrOptApplyChanges(wxCommandEvent& event) override;
    void OnLyrOptSuggestionUpdateUI(wxUpdateUIEvent& event) override;
    void OnLyrModApplyChanges(wxCommandEvent& event) override;
    void OnLyrVisibilityRadio(wxCommandEvent& event) override;

    // PropertiesFrameExport.cpp
    void OnExportDirChanged(wxFileDirPickerEvent& event) override;
    void OnPackageChanged(wxCommandEvent& event) override;
    void OnUseBaseClass(wxCommandEvent& event) override;
    void OnMapExportAll(wxCommandEvent& event) override;
    void OnMapExportCSV(wxCommandEvent& event) override;
    void OnGenerateLayerCode(wxCommandEvent& event) override;
    void OnImportCSV(wxCommandEvent& event) override;
    void OnImportCSVAsNew(wxCommandEvent& event) override;
    void OnExportCSV(wxCommandEvent& event) override;
    void OnCurrentLayerCsvUpdateUI(wxUpdateUIEvent& event) override;

    // PropertiesFrameSprites.cpp
    void OnSpriteTypeSelected(wxListEvent& event) override;
    void OnSpriteTypeAdd(wxCommandEvent& event) override;
    void OnSpriteTypeModify(wxCommandEvent& event) override;
    void OnSpriteTypeRemove(wxCommandEvent& event) override;
    void OnSpritePropChanged(wxGridEvent& event) override;
    void OnSpritePropClearValues(wxCommandEvent& event) override;
    void OnSpritePropClearAll(wxCommandEvent& event) override;
    void OnAlignToGrid(wxCommandEvent& event) override;
    void OnExportSpriteTypesList(wxCommandEvent& event) override;
    void OnImportSpriteTypesList(wxCommandEvent& event) override;

    // PropertiesFrameCustom.cpp
    void OnCustomValueChanged(wxGridEvent& event) override;
    void OnCustomValuesKillFocus(wxFocusEvent& event) override;
    void OnCustomCodeKillFocus(wxFocusEvent& event) override;

private:
    Document& document_;
    EditorSettings& settings_;
    // Refills the pages that show what changed, once per event.
    void documentChanged(const DocumentChange& change);
    DeferredChanges changes_{document_, *this, [this](const DocumentChange& change) { documentChanged(change); }};
    // A new document: every page at once, so that nothing of the previous one is written back.
    Document::Subscription replaced_;
    // The canvas settings changed here or elsewhere: the controls show them.
    EditorSettings::Subscription canvasShown_;
    void showCanvasSettings();

    void fillScreenPage();
    void fillMapPage();
    void fillLayersPage();
    void fillLayerOptionsPage();
    void fillImportExportPage();
    void fillSpritesPage();
    void fillCustomPage();
    // Bold row for the current layer, normal rows for the others; the "Hide" toggle follows it.
    void presentCurrentLayer();
    // Shows the collected warnings and asks whether to go on (No is the default).
    bool confirmWarnings(const wxString& warnings);
    static void repaintEditor();
    void storeCustomCode();
    wxClipboard& clipboard();

    wxClipboard* clipboard_ = nullptr;
};
